#include "app/GameScriptProbes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "additions/ZQAchievements.h"
#include "body/Body.h"
#include "body/FieldTable.h"
#include "body/Limb.h"
#include "body/WoundView.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/AltHoverScript.h"
#include "items/GunScript.h"
#include "items/Heater.h"
#include "items/InvButton.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "minigames/CargoMinigame.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameBase.h"
#include "multiplayer/online/ZQExplorationClient.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "player/Climbable.h"
#include "player/GlobalDark.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/frontend/ZQWorldLoadingRecovery.h"
#include "core/ConsoleScript.h"
#include "core/Locale.h"
#include "core/SettingsMenu.h"
#include "core/UIUtil.h"
#include "core/ZQPrefs.h"
#include "creatures/BlueHeart.h"
#include "creatures/BoughtItem.h"
#include "creatures/EndLabScript.h"
#include "creatures/GuardScript.h"
#include "creatures/GuardSpawner.h"
#include "creatures/Talker.h"
#include "creatures/TraderScript.h"
#include "player/DeathScreen.h"
#include "run/PreRunScript.h"
#include "player/PlayerCamera.h"
#include "player/ScreenEffects.h"
#include "run/CutsceneScreen.h"
#include "run/MP3Menu.h"
#include "run/MusicManager.h"
#include "run/ScrollableText.h"
#include "run/SaveSystem.h"
#include "substances/Recipes.h"
#include "tutorial/TutorialCourse.h"
#include "tutorial/TutorialHandler.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/LayerFinishPanel.h"
#include "world/LifepodController.h"
#include "world/LifepodShower.h"
#include "world/WorldGeneration.h"

namespace app {
namespace {

using Why = std::optional<std::string>;
constexpr int kDigBox = 12;  // cells each way from the marked place
constexpr float kSettledSpeed = 0.05f;  // units a second: at rest
constexpr float kSettledSpin = 5;       // degrees a second
constexpr float kRadialOpenScale = 0.99f;

Body* PlayerBody() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

std::optional<eng::Vector2> PlayerPos() {
  Body* b = PlayerBody();
  if (!b || !b->gameObject()) return std::nullopt;
  if (b->rb) return b->rb->position();
  eng::Vector3 p = b->gameObject()->transform().position();
  return eng::Vector2{p.x, p.y};
}

bool Number(const std::string& s, float& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

std::string Show(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// "<", "<=", ">", ">=", "==", "!=" between a value and the script's number.
Why Compare(const std::string& what, float value, const std::string& op, const std::string& rhs) {
  float want = 0;
  if (!Number(rhs, want)) return "\"" + rhs + "\" is not a number";
  bool ok = op == "<"    ? value < want
            : op == "<=" ? value <= want
            : op == ">"  ? value > want
            : op == ">=" ? value >= want
            : op == "==" ? value == want
            : op == "!=" ? value != want
                         : false;
  if (op != "<" && op != "<=" && op != ">" && op != ">=" && op != "==" && op != "!=")
    return "\"" + op + "\" is not a comparison";
  if (ok) return std::nullopt;
  return what + " is " + Show(value);
}

template <class T>
std::optional<float> FieldValue(const T& object, const std::string& name) {
  for (const auto& entry : FieldTable<T>()) {
    if (name != entry.name) continue;
    return std::visit([&](auto member) { return static_cast<float>(object.*member); }, entry.ref.member);
  }
  return std::nullopt;
}

Limb* FindLimb(const std::string& name) {
  Body* b = PlayerBody();
  if (!b) return nullptr;
  if (Limb* l = b->LimbByName(name)) return l;
  for (Limb* l : b->limbs)
    if (l && (l->fullName == name || l->shortName == name)) return l;
  return nullptr;
}

// Carried: in a hand or the mouth, worn on a limb, or stored in a carried container.
bool Carried(const Item* item, bool* stored = nullptr) {
  Body* b = PlayerBody();
  if (!b || !item || !item->gameObject()) return false;
  bool inContainer = false;
  for (eng::GameObject* p = item->gameObject()->parent(); p; p = p->parent()) {
    if (auto* slot = p->GetComponent<InventorySlot>()) {
      if (stored) *stored = inContainer;
      return slot->body == b;
    }
    for (Limb* l : b->limbs)
      if (l && l->gameObject() == p) {
        if (stored) *stored = inContainer;
        return true;
      }
    if (p->GetComponent<Item>()) inContainer = true;
  }
  return false;
}

// The loose item bought from a trader nearest a point, if one lies in the world.
const Item* LooseBought(eng::Vector2 at) {
  const Item* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  for (Item* it : Item::allItems) {
    if (!it || !it->gameObject() || it->pendingDestroy() || !it->gameObject()->activeInHierarchy()) continue;
    if (!it->GetComponent<BoughtItem>() || Carried(it)) continue;
    const eng::Vector3 p = it->gameObject()->transform().position();
    const float d = eng::Vector2::Distance({p.x, p.y}, at);
    if (d < bestDist) bestDist = d, best = it;
  }
  return best;
}

std::vector<Item*> ItemsWithId(const std::string& id) {
  std::vector<Item*> out;
  for (Item* it : Item::allItems)
    if (it && it->gameObject() && !it->pendingDestroy() && it->id == id) out.push_back(it);
  return out;
}

// The loose items within reach of sight, for the reason of a failed search.
std::string LooseNearby(eng::Vector2 at) {
  std::string out;
  for (Item* it : Item::allItems) {
    if (!it || !it->gameObject() || it->pendingDestroy() || Carried(it)) continue;
    eng::Vector3 p = it->gameObject()->transform().position();
    if (eng::Vector2::Distance({p.x, p.y}, at) <= 12) out += (out.empty() ? "" : ", ") + it->id;
  }
  return out.empty() ? "none" : out;
}

// --- Materials a recipe lacks (the crafting course's walks) ---
// Where the nearest loose item that would fill an ingredient the recipe still lacks lies,
// from the player; nothing when the recipe lacks nothing (or lacks only what lies nowhere).
struct WantedMaterial {
  bool lacking = false;  // the recipe cannot be made from what is at hand
  std::optional<eng::Vector2> offset;  // the nearest such item, relative to the player
  std::string id;
};

WantedMaterial FindWantedMaterial(const Recipe& r, eng::Vector2 from) {
  WantedMaterial out;
  if (!r.GetItemsForRecipe().empty()) return out;
  out.lacking = true;
  const std::vector<Item*> found = r.GetItemsForRecipeThorough();
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < found.size() && i < r.items.size(); ++i) {
    if (found[i]) continue;
    for (Item* it : Item::allItems) {
      if (!it || !it->gameObject() || it->pendingDestroy() || !it->gameObject()->activeInHierarchy()) continue;
      if (Carried(it) || !r.items[i].GetMatchingItem({it}, found)) continue;
      const eng::Vector3 p = it->gameObject()->transform().position();
      const eng::Vector2 d{p.x - from.x, p.y - from.y};
      const float dist = d.x * d.x + d.y * d.y;
      if (dist < best) best = dist, out.offset = d, out.id = it->id;
    }
  }
  return out;
}

int OpenCellsAround(eng::Vector2 at) {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !w->worldExists()) return 0;
  eng::Vector2Int c = w->WorldToBlockPos(at);
  int open = 0;
  for (int x = c.x - kDigBox; x <= c.x + kDigBox; ++x)
    for (int y = c.y - kDigBox; y <= c.y + kDigBox; ++y)
      if (w->GetBlock(eng::Vector2Int{x, y}) == 0) ++open;
  return open;
}

std::optional<eng::Vector2> OnScreen(eng::Vector2 world, std::string* why) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) {
    *why = "there is no camera";
    return std::nullopt;
  }
  eng::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
  return eng::Vector2{s.x, s.y};
}

// Whether a right click at this world point reaches the object itself, as the player's
// pointer decides: an item or a body there is taken first, and the hover names one of the
// colliders under it (which one, where two overlap, depends on the physics world's order).
bool PointerReaches(const eng::Component* c, eng::Vector2 at) {
  if (eng::Physics2D::OverlapPoint(at, eng::LayerMask::GetMask({"Item"})) ||
      eng::Physics2D::OverlapPoint(at, eng::LayerMask::GetMask({"Body", "Limb"})))
    return false;
  eng::Collider2D* hit = eng::Physics2D::OverlapPoint(at, eng::LayerMask::GetMask({"Item", "Ground", "Descriptor", "Limb"}));
  if (!hit) return false;
  const auto* be = hit->GetComponentInParent<BuildingEntity>();
  return be && be->gameObject() == c->gameObject();
}

// A point of the object's picture that the pointer reaches: the middle, else the nearest
// one to it (a trader seated in front of its pod's console, an item lying before it);
// the middle when none does.
eng::Vector2 ReachablePoint(const eng::Component* c, eng::Rect r) {
  const eng::Vector2 mid{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  constexpr int kSteps = 8;
  std::optional<eng::Vector2> best;
  float bestDist = std::numeric_limits<float>::max();
  for (int i = 1; i < kSteps; ++i)
    for (int j = 1; j < kSteps; ++j) {
      const eng::Vector2 at{r.x + r.width * i / kSteps, r.y + r.height * j / kSteps};
      const float d = eng::Vector2::Distance(at, mid);
      if (d < bestDist && PointerReaches(c, at)) bestDist = d, best = at;
    }
  return PointerReaches(c, mid) || !best ? mid : *best;
}

std::optional<eng::Vector2> CentreOf(eng::GameObject* go, std::string* why) {
  auto* rt = go ? go->GetComponent<eng::ui::RectTransform>() : nullptr;
  if (!rt || !go->activeInHierarchy()) {
    *why = "it is not shown";
    return std::nullopt;
  }
  eng::Rect r = rt->worldRect();
  // A thing partly off the screen is aimed at in its part on the screen, as a player would.
  float sw = static_cast<float>(eng::Screen::width()), sh = static_cast<float>(eng::Screen::height());
  float x0 = std::max(r.x, 0.0f), y0 = std::max(r.y, 0.0f);
  float x1 = std::min(r.x + r.width, sw), y1 = std::min(r.y + r.height, sh);
  if (sw > 0 && sh > 0 && x1 > x0 && y1 > y0) return eng::Vector2{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
  return eng::Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A shown object by name, or by a path of names ending in it ("Panel/Button"):
// several objects may share a name, their parents tell them apart.
eng::GameObject* ShownByPath(const std::string& path) {
  std::vector<std::string> names;
  for (size_t from = 0;;) {
    const size_t slash = path.find('/', from);
    names.push_back(path.substr(from, slash - from));
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  for (eng::GameObject* go : eng::GameObject::FindAll(names.back())) {
    if (!go->activeInHierarchy()) continue;
    eng::Transform* up = go->transform().parent();
    bool match = true;
    for (size_t i = names.size() - 1; match && i-- > 0; up = up ? up->parent() : nullptr)
      match = up && up->gameObject()->name() == names[i];
    if (match) return go;
  }
  return nullptr;
}

// The first run of text the last frame drew on the screen that holds the words, as the
// player reads it (rich-text tags are not drawn; a tooltip is). Drawn order, so a
// widget's own label comes before a tooltip repeating it.
const eng::DrawnText* ShownText(const std::string& words) {
  const eng::RenderSystem* rs = eng::RenderSystem::current();
  if (!rs) return nullptr;
  for (const eng::DrawnText& t : rs->drawnTexts())
    if (t.text.find(words) != std::string::npos) return &t;
  return nullptr;
}

// A creature a fist or a weapon can strike: an animal that is not a trader and can be hit, alive.
bool Creature(const BuildingEntity* b) {
  return b && b->animal && !b->cantHit && b->gameObject()->activeInHierarchy() && !b->pendingDestroy() &&
         b->health() >= BuildingEntity::kBreakBelow && !b->GetComponent<TraderScript>();
}

// The nearest living trader, or creature, to the player.
const eng::Component* Nearest(const std::string& kind, eng::Vector2 from) {
  const eng::Component* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  auto consider = [&](const eng::Component* c) {
    const eng::Vector3 p = c->transform().position();
    const float d = eng::Vector2::Distance({p.x, p.y}, from);
    if (d < bestDist) bestDist = d, best = c;
  };
  if (kind == "trader") {
    for (TraderScript* t : eng::Engine::FindObjectsOfType<TraderScript>())
      if (t->gameObject()->activeInHierarchy() && !t->pendingDestroy() && t->alive()) consider(t);
  } else {
    for (BuildingEntity* b : eng::Engine::FindObjectsOfType<BuildingEntity>())
      if (Creature(b)) consider(b);
  }
  return best;
}

// The stock row of the open trade panel that the credit pays for, first in the list: its buy button.
eng::GameObject* AffordableBuyButton(std::string* why) {
  PlayerCamera* cam = PlayerCamera::main;
  TraderScript* t = cam && cam->TradeMenuOpen() ? cam->currentTrader.get() : nullptr;
  if (!t || !cam->traderInventory) {
    *why = "the trade panel is not open";
    return nullptr;
  }
  std::vector<const TraderScript::TraderItem*> shown;
  for (const TraderScript::TraderItem& item : t->items)
    if (std::find(t->collapsedCategories.begin(), t->collapsedCategories.end(), item.preference) ==
        t->collapsedCategories.end())
      shown.push_back(&item);
  size_t row = 0;
  for (const auto& child : cam->traderInventory->gameObject()->children()) {
    if (!child || child->pendingDestroy() || child->name() != "TraderItemPanel") continue;
    if (row >= shown.size()) break;
    const TraderScript::TraderItem& item = *shown[row++];
    if (t->ItemPrice(item) > t->valueGiven || !eng::Templates::Exists(item.id)) continue;
    for (auto& part : child->children())
      if (part && part->name() == "Buy") return part.get();
  }
  *why = "nothing in the stock costs " + std::to_string(t->valueGiven) + " or less";
  return nullptr;
}

// Whether a stock row's button stands inside the view of the list that scrolls the rows.
bool InStockView(eng::GameObject* button) {
  PlayerCamera* cam = PlayerCamera::main;
  eng::Transform* list = cam && cam->traderInventory ? cam->traderInventory->transform().parent() : nullptr;
  auto* view = list ? list->gameObject()->GetComponent<eng::ui::RectTransform>() : nullptr;
  auto* rt = button->GetComponent<eng::ui::RectTransform>();
  if (!view || !rt) return false;
  const eng::Rect v = view->worldRect(), b = rt->worldRect();
  return b.x >= v.x - 0.5f && b.y >= v.y - 0.5f && b.x + b.width <= v.x + v.width + 0.5f &&
         b.y + b.height <= v.y + v.height + 0.5f;
}

}  // namespace

namespace {
// "wearing ITEM" / "not wearing ITEM": whether the body wears one of that id (on the limb the
// item is worn on), so a drag onto the body is held until it has taken. nullopt: not this probe.
std::optional<Why> TestWorn(const Body* body, const std::vector<std::string>& w) {
  const bool negated = !w.empty() && w[0] == "not";
  const size_t at = negated ? 1 : 0;
  if (w.size() <= at || w[at] != "wearing") return std::nullopt;
  if (w.size() != at + 2) return Why{"use: [not] wearing ITEM"};
  const std::string& id = w[at + 1];
  if (!Item::TryGetItem(id)) return Why{"there is no item " + id};
  if (!body) return Why{"there is no player"};
  const bool worn = body->HasWearable(id);
  if (worn != negated) return Why{};
  return Why{worn ? "the body wears a " + id : "the body wears no " + id};
}

// "inside ITEM CONTAINER" / "not inside ...": whether an ITEM lies in a container item of that
// id (in its contents, however deep), so a drag into or out of a bag is held until it has taken.
std::optional<Why> TestInside(const std::vector<std::string>& w) {
  const bool negated = !w.empty() && w[0] == "not";
  const size_t at = negated ? 1 : 0;
  if (w.size() <= at || w[at] != "inside") return std::nullopt;
  if (w.size() != at + 3) return Why{"use: [not] inside ITEM CONTAINER"};
  for (size_t i = at + 1; i < w.size(); ++i)
    if (!Item::TryGetItem(w[i])) return Why{"there is no item " + w[i]};
  bool inside = false;
  for (Item* it : ItemsWithId(w[at + 1]))
    for (eng::GameObject* p = it->gameObject()->parent(); p && !inside; p = p->parent())
      if (const Item* holder = p->GetComponent<Item>(); holder && holder->id == w[at + 2] && !holder->pendingDestroy())
        inside = true;
  if (inside != negated) return Why{};
  return Why{"a " + w[at + 1] + (inside ? " is" : " is not") + " inside a " + w[at + 2]};
}
}  // namespace

namespace {
// The stage of the running cargo operation, -1 without one.
float CargoStage() {
  MinigameBase* host = MinigameBase::main;
  const auto* cargo = host && host->running() ? dynamic_cast<const CargoMinigame*>(host->currentMinigame.get()) : nullptr;
  return cargo ? static_cast<float>(cargo->stage) : -1.0f;
}
}  // namespace

void GameScriptProbes::Observe() {
  // Bought items go into the player's hands while the trade panel is open.
  if (const PlayerCamera* cam = PlayerCamera::main; cam && cam->TradeMenuOpen())
    for (Item* it : Item::allItems)
      if (it && it->gameObject() && !it->pendingDestroy() && it->GetComponent<BoughtItem>() && Carried(it))
        bought_.insert(it->instanceId());
  if (const WorldGeneration* world = WorldGeneration::world; world && world->worldExists())
    if (auto p = PlayerPos()) {
      if (world->biomeDepth != peakLayer_) peakLayer_ = world->biomeDepth, peak_ = -std::numeric_limits<float>::infinity();
      // Not while the layer is made: the body waits where its template put it (the origin) until it is placed.
      if (!world->generatingWorld) peak_ = std::max(peak_, p->y);
    }
  if (!marked_) return;
  if (auto p = PlayerPos()) highestSinceMark_ = std::max(highestSinceMark_, p->y);
}

std::optional<std::string> GameScriptProbes::Test(const std::vector<std::string>& w) {
  const std::string& what = w[0];
  const size_t n = w.size();
  auto usage = [&](const char* form) -> Why { return std::string("use: ") + form; };
  if (what == "scene") {
    if (n != 2) return usage("scene NAME");
    eng::Scene* s = eng::Engine::current().activeScene();
    std::string name = s ? s->name() : "(none)";
    // The launch's intro covers the first scene until it ends: nothing of the scene can be used before.
    if (ZQPostSplashIntro::IsPlaying) return std::string("the intro is playing");
    if (name == w[1]) return std::nullopt;
    return "the scene is " + name;
  }
  if (what == "world-ready") {
    WorldGeneration* world = WorldGeneration::world;
    if (!world || !world->worldExists() || world->generatingWorld) return "the layer is not generated yet";
    if (!PlayerBody()) return "there is no player";
    if (auto* overlay = ZQWorldLoadingRecovery::instance; overlay && (overlay->showOverlay || overlay->overlayAlpha > 0.01f))
      return "the loading overlay is shown";
    if (GlobalDark::main && (GlobalDark::main->IsDarkening() || GlobalDark::main->darkProgress > 0.05f))
      return "the screen is still dark";
    for (ScreenEffects* fx : eng::Engine::FindObjectsOfType<ScreenEffects>())
      if (fx->Compute(720).bright < 0.9f) return "the arrival fade-in is not over";
    if (const PlayerCamera* cam = PlayerCamera::main; cam && cam->blindingImage &&
        cam->blindingImage->gameObject()->activeInHierarchy() && cam->blindingImage->color.a > 0.05f)
      return "the screen is still white";
    return std::nullopt;
  }
  Body* body = PlayerBody();
  if (auto worn = TestWorn(body, w)) return *worn;
  if (auto inside = TestInside(w)) return *inside;
  if (what == "save") {
    if (n != 2 || (w[1] != "exists" && w[1] != "missing")) return usage("save exists|missing");
    bool has = SaveSystem::HasSave();
    if (has == (w[1] == "exists")) return std::nullopt;
    return has ? "a save exists" : "there is no save";
  }
  // "missing" holds while it is not held: a run played with cheats earns none.
  if (what == "achievement") {
    if (n < 2 || n > 3 || (n == 3 && w[2] != "held" && w[2] != "missing")) return usage("achievement ID [held|missing]");
    const bool held = ZQAchievements::Has(w[1]);
    if (held == (n == 2 || w[2] == "held")) return std::nullopt;
    return "the achievement " + w[1] + (held ? " is held" : " is not held");
  }
  // The menu's marks of the endings reached and its characters a won run unlocked.
  if (what == "menu") {
    const PreRunScript* menu = PreRunScript::instance;
    static const char* const kEndings[3] = {"biopod", "escape", "merc"};
    if (n == 4 && w[1] == "ending" && (w[3] == "shown" || w[3] == "hidden")) {
      if (!menu) return std::string("the menu is not open");
      for (size_t i = 0; i < 3; ++i)
        if (w[2] == kEndings[i]) {
          const bool shown = menu->completionImages[i];
          if (shown == (w[3] == "shown")) return std::nullopt;
          return "the menu's " + w[2] + " mark is " + (shown ? "shown" : "hidden");
        }
    }
    if (n == 4 && w[1] == "character" && (w[3] == "unlocked" || w[3] == "locked")) {
      float k = 0;
      if (!menu) return std::string("the menu is not open");
      if (!Number(w[2], k)) return "\"" + w[2] + "\" is not a number";
      const bool unlocked = PreRunScript::CharacterUnlocked(static_cast<int>(k));
      if (unlocked == (w[3] == "unlocked")) return std::nullopt;
      return "character " + w[2] + " is " + (unlocked ? "unlocked" : "locked");
    }
    return usage("menu ending biopod|escape|merc shown|hidden, or menu character N unlocked|locked");
  }
  // The end screen's receipt (its lines joined by line breaks) holds the words.
  if (what == "receipt") {
    if (n < 2) return usage("receipt WORDS");
    std::string words = w[1];
    for (size_t i = 2; i < n; ++i) words += " " + w[i];
    if (!DeathScreen::main || !DeathScreen::main->endScreenShown) return std::string("no end screen is shown");
    const std::string paper = DeathScreen::main->EndPaperText();
    if (paper.find(words) != std::string::npos) return std::nullopt;
    std::string shown = paper;
    std::replace(shown.begin(), shown.end(), '\n', '|');
    return "the receipt reads \"" + shown + "\"";
  }
  // The story panel shows in the menu as well as in a run.
  if (what == "panel" && n == 3 && w[1] == "story" && (w[2] == "open" || w[2] == "closed")) {
    const bool open = ScrollableText::textExists();
    if (open == (w[2] == "open")) return std::nullopt;
    return std::string("the story panel is ") + (open ? "open" : "closed");
  }
  // Which story the panel shows: the text of that locale key (a cutscene shows two in turn).
  if (what == "story") {
    if (n != 2) return usage("story KEY");
    const ScrollableText* panel = ScrollableText::Current();
    if (!panel) return std::string("the story panel is closed");
    std::string want = Locale::GetOther(w[1]);
    for (size_t at = want.find("<>"); at != std::string::npos; at = want.find("<>", at + 2)) want.replace(at, 2, "  ");
    if (panel->desiredText == want) return std::nullopt;
    return "the story panel shows \"" + panel->desiredText.substr(0, 40) + "\"";
  }
  // The world's cutscene: begun (the ascent layer's top started its routine), running (the
  // body's steps stand still), and its full-screen picture, which waits for the attack key.
  if (what == "cutscene") {
    const WorldGeneration* world = WorldGeneration::world;
    if (n == 2 && (w[1] == "begun" || w[1] == "running" || w[1] == "idle")) {
      if (!world) return std::string("there is no world");
      if (w[1] == "begun")
        return world->cutsceneCoroutine ? Why{} : Why{"the ascent's top has started no cutscene"};
      if (world->cutsceneActive == (w[1] == "running")) return std::nullopt;
      return std::string(world->cutsceneActive ? "a cutscene runs" : "no cutscene runs");
    }
    if (n == 3 && w[1] == "picture" && (w[2] == "shown" || w[2] == "hidden")) {
      const CutsceneScreen* screen = CutsceneScreen::main;
      const bool shown = screen && ((screen->underShown && screen->underPicture) || (screen->overShown && screen->overPicture));
      if (shown == (w[2] == "shown")) return std::nullopt;
      return std::string("the cutscene picture is ") + (shown ? "shown" : "hidden");
    }
    return usage("cutscene begun|running|idle, or cutscene picture shown|hidden");
  }
  if (what == "pref") {
    if (n != 4) return usage("pref KEY OP NUMBER");
    return Compare(w[1], static_cast<float>(ZQPrefs::GetInt(w[1])), w[2], w[3]);
  }
  // The menu's course picker: open, and showing the course of that key (what "Start
  // training" would start), so a script clicks its arrows until the course comes up.
  if (what == "picker") {
    if (n != 2) return usage("picker COURSEKEY");
    const ZQModernPreGenUI* menu = ZQModernPreGenUI::currentMenu;
    if (!menu || menu->modal != ZQModernPreGenUI::Modal::TutorialConfirm) return "the course picker is not open";
    const auto& rows = TutorialHandler::availableCourses();
    const int i = menu->selectedTutorialCourse;
    const std::string shown = i >= 0 && i < static_cast<int>(rows.size()) ? rows[size_t(i)].key : "none";
    if (shown == w[1]) return std::nullopt;
    return "the course picker shows " + shown;
  }
  if (what == "course") {
    if (n != 2) return usage("course NAME|none");
    TutorialHandler* t = TutorialHandler::main;
    const std::string name = t && t->activeCourse ? t->activeCourse->LocaleName() : "none";
    if (name == w[1]) return std::nullopt;
    return "the running course is " + name;
  }
  // The multiplayer session: a line of its chat log, the other players' puppets shown.
  if (what == "chat") {
    if (n < 2) return usage("chat WORDS");
    std::string words = w[1];
    for (size_t i = 2; i < n; ++i) words += " " + w[i];
    for (const std::string& line : ZQMultiplayerExtensions::ChatLines())
      if (line.find(words) != std::string::npos) return std::nullopt;
    return "no chat line has \"" + words + "\"";
  }
  if (what == "puppets") {
    if (n != 3) return usage("puppets OP N");
    ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
    return Compare("the number of puppets", rt ? static_cast<float>(rt->RemotePlayerCount()) : 0.0f, w[1], w[2]);
  }
  if (what == "name-tag") {
    // A name tag over another player's puppet reads exactly these words.
    if (n < 2) return usage("name-tag WORDS");
    std::string words = w[1];
    for (size_t i = 2; i < n; ++i) words += " " + w[i];
    ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
    std::string seen;
    if (rt)
      for (const auto& t : rt->LayOutOverheadTexts())
        if (t.kind == ZQMultiplayerRuntime::OverheadText::Kind::Name) {
          if (t.text == words) return std::nullopt;
          seen += (seen.empty() ? "" : ", ") + ("\"" + t.text + "\"");
        }
    return "no name tag reads \"" + words + "\"" + (seen.empty() ? std::string(" (none shown)") : " (shown: " + seen + ")");
  }
  if (what == "role") {
    // This game's part in a multiplayer session: hosting it, a client of a host or of the relay, or none.
    if (n != 2 || (w[1] != "host" && w[1] != "client" && w[1] != "none")) return usage("role host|client|none");
    const ZQMultiplayerRole role = ZQMultiplayerState::Role;
    const std::string now = role == ZQMultiplayerRole::Host ? "host" : role == ZQMultiplayerRole::Client ? "client" : "none";
    return now == w[1] ? Why{} : Why{"the role is " + now};
  }
  if (what == "team-mates" && n == 4 && (w[1] == "dead" || w[1] == "alive")) {
    // Other players of the session by their death state, as the revive overlay sees it.
    ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
    float count = 0;
    if (rt)
      for (int32_t id : rt->GetConnectedPlayerIds())
        if (id > 0 && id != rt->LocalNetworkPlayerId() && rt->IsPlayerDeadPublic(id) == (w[1] == "dead")) ++count;
    return Compare("the " + w[1] + " team-mates", count, w[2], w[3]);
  }
  if (what == "proxies") {
    // Other players' items shown here: all, those held at a puppet, or those loose.
    if (n != 4 || (w[1] != "all" && w[1] != "held" && w[1] != "loose")) return usage("proxies all|held|loose OP N");
    float count = 0;
    std::string seen;
    for (auto& [id, r] : ZQMultiplayerItemActionSync::remote) {
      eng::GameObject* go = r.gameObject.get();
      if (!go || !go->activeSelf()) continue;
      const bool loose = r.body && r.body->simulated();
      seen += (seen.empty() ? " (" : ", ") + r.itemId + " " + id + (loose ? " loose" : " held");
      if (w[1] == "all" || loose == (w[1] == "loose")) ++count;
    }
    Why why = Compare("the " + w[1] + " item proxies", count, w[2], w[3]);
    if (why && !seen.empty()) *why += seen + ")";
    return why;
  }
  // The exploration client: its session, the layer prepared, the runs it uploaded.
  if (what == "exploration") {
    ZQExplorationClient* c = ZQExplorationClient::instance;
    if (n == 2 && w[1] == "active") return ZQExplorationClient::Active ? Why{} : Why{"no exploration session"};
    if (n == 2 && w[1] == "prepared") {
      if (!ZQExplorationClient::Active || !c) return std::string("no exploration session");
      return c->layerReady ? Why{} : Why{"the layer is not prepared"};
    }
    if (n == 4 && w[1] == "uploads") return Compare("the uploads", c ? static_cast<float>(c->saveRevision) : 0.0f, w[2], w[3]);
    if (n == 4 && w[1] == "loads")
      return Compare("the applied downloads", c ? static_cast<float>(c->appliedLoads) : 0.0f, w[2], w[3]);
    return usage("exploration active|prepared|uploads OP N|loads OP N");
  }
  if (!body) return "there is no player";
  if (what == "alive") return body->alive() ? Why{} : Why{"the player is dead"};
  if (what == "dead") return body->alive() ? Why{"the player is alive"} : Why{};
  if (what == "crouching") return body->crouching ? Why{} : Why{"the player does not crouch"};
  if (what == "speed") {
    // The game's time speed: 1, 5 or 20 (the engine's time scale).
    float want = 0;
    if (n != 2 || !Number(w[1], want)) return usage("speed N");
    float now = eng::Time::timeScale();
    return std::abs(now - want) < 1e-3 ? Why{} : Why{"the time speed is " + std::to_string(now)};
  }
  if (what == "cargo") return body->hasCargo ? Why{} : Why{"the body carries no cargo"};
  if (what == "labels") {
    // The alternate view's item labels shown this frame.
    if (n != 3) return usage("labels OP N");
    const auto overlays = eng::Engine::FindObjectsOfType<AltHoverScript>();
    const size_t shown = overlays.empty() ? 0 : overlays.front()->activeLabels.size();
    return Compare("the shown labels", static_cast<float>(shown), w[1], w[2]);
  }
  if (what == "block") {
    // The block id in the cell at a world position (0 for air).
    float x = 0, y = 0;
    if (n != 5 || !Number(w[1], x) || !Number(w[2], y)) return usage("block X Y OP ID");
    WorldGeneration* world = WorldGeneration::world;
    if (!world) return std::string("there is no world");
    return Compare("the block at " + w[1] + " " + w[2], world->GetBlock(eng::Vector2{x, y}), w[3], w[4]);
  }
  if (what == "claw") {
    // Where the tutorial's claw is, measured as the courses measure it from the body: its
    // distance, or how far right of it the body stands (dx).
    if (n != 4 || (w[1] != "distance" && w[1] != "dx")) return usage("claw distance|dx OP N");
    TutorialHandler* t = TutorialHandler::main;
    if (!t) return std::string("there is no claw");
    const eng::Vector2 at = TutorialCourse::BodyPosition();
    if (w[1] == "distance") return Compare("the claw's distance", t->ClawDistance(at), w[2], w[3]);
    return Compare("the body's distance right of the claw", at.x - t->handPosCurrent.x, w[2], w[3]);
  }
  if (what == "blow") {
    // Whether a bare-handed blow struck now, aimed where the body looks, lands on the block in the
    // cell at X Y: the same ray from the chest as the blow's, and the same things that stop it
    // (a pointer over the interface, a fading mind, the reach); the reason names what is in the way.
    float x = 0, y = 0;
    if (n != 3 || !Number(w[1], x) || !Number(w[2], y)) return usage("blow X Y");
    WorldGeneration* world = WorldGeneration::world;
    Limb* torso = body->limb(1);
    if (!world || !torso) return std::string("there is no world");
    if (UIUtil::IsPointerOverUIElement(UIUtil::GetEventSystemRaycastResults())) {
      std::string over;
      for (const auto& h : UIUtil::GetEventSystemRaycastResults())
        if (h.gameObject) over += (over.empty() ? "" : ", ") + h.gameObject->name();
      return "the pointer is over the interface (" + over + ")";
    }
    if (!(body->consciousness > 30)) return "the player is too dazed to strike (" + Show(body->consciousness) + ")";
    const eng::Vector2 from(torso->transform().position());
    eng::Vector2 a = body->targetLookPos - from;
    a = a.magnitude() > 0.00001f ? a.normalized() : eng::Vector2{body->isRight ? 1.0f : -1.0f, 0};
    const std::string aim = " (the chest at " + Show(from.x) + " " + Show(from.y) + ", aimed at " +
                            Show(body->targetLookPos.x) + " " + Show(body->targetLookPos.y) + ")";
    const eng::Vector2Int want = world->WorldToBlockPos(eng::Vector2{x, y});
    const uint32_t layers = ~(1u << eng::LayerMask::NameToLayer("Ignore Raycast"));
    for (const auto& hit : eng::Physics2D::RaycastAll(from, a, 4.5f, layers)) {
      eng::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
      if (!go || go->GetComponentInParent<Body>() == body) continue;
      if (go->CompareTag(WorldGeneration::kChunkTag)) {
        const eng::Vector2 at = world->StruckBlockPoint(hit.point, hit.normal, a);
        const eng::Vector2Int cell = world->WorldToBlockPos(at);
        if (cell.x == want.x && cell.y == want.y) return std::nullopt;
        return "the blow lands on the block at " + Show(at.x) + " " + Show(at.y) + aim;
      }
      BuildingEntity* be = go->GetComponent<BuildingEntity>();
      if (!be || be->cantHit || be->animal) continue;
      return "the blow lands on " + go->name() + " at " + Show(hit.point.x) + " " + Show(hit.point.y) + aim;
    }
    return "the blow reaches nothing" + aim;
  }
  if (what == "grounded") {
    // The body stands on something (not climbing, falling or in a jump).
    if (n != 1) return usage("grounded");
    return body->grounded ? Why{} : Why{"the body stands on nothing" + std::string(body->climbing() ? " (it climbs)" : "")};
  }
  if (what == "ground") {
    // Whether a block fills the cell DX right of and DY above the body's feet (or any cell of
    // that column from DY up to DY2), wherever the layer lies: a walk stops before an edge, a
    // dig knows where rock is left and where a low roof starts.
    float dx = 0, dy = 0, dy2 = 0;
    if ((n != 3 && n != 4) || !Number(w[1], dx) || !Number(w[2], dy) || (n == 4 && !Number(w[3], dy2)))
      return usage("ground DX DY [DY2]");
    if (n == 3) dy2 = dy;
    if (dy2 < dy) return usage("ground DX DY [DY2] (DY2 not below DY)");
    WorldGeneration* world = WorldGeneration::world;
    const auto p = PlayerPos();
    if (!world || !p) return std::string("there is no world");
    const eng::Vector2 feet{p->x + dx, p->y - 0.5f * body->origColSize.y};
    for (float k = dy;; k = std::min(k + 1, dy2)) {
      if (world->GetBlock(eng::Vector2{feet.x, feet.y + k}) != 0) return std::nullopt;
      if (k >= dy2) break;
    }
    return "no block at " + Show(feet.x) + " " + Show(feet.y + dy) + (n == 4 ? " to " + Show(feet.y + dy2) : "") +
           " (the feet at " + Show(p->x) + " " + Show(feet.y) + ")";
  }
  if (what == "anchor" && n == 2) {
    // "anchor ID": the foot of the nearest world object of that id (the middle of its
    // picture's bottom edge), so that cells dug round it fall where it stands, wherever the
    // body stopped.
    const auto p = PlayerPos();
    if (!p) return std::string("the player has no position");
    std::optional<eng::Vector2> best;
    float bestDist = 0;
    for (BuildingEntity* b : eng::Engine::FindObjectsOfType<BuildingEntity>()) {
      if (b->id != w[1] || !b->gameObject()->activeInHierarchy()) continue;
      const eng::Vector3 at = b->transform().position();
      eng::Vector2 foot{at.x, at.y};
      if (const auto* sr = b->GetComponent<eng::SpriteRenderer>(); sr && sr->sprite) {
        const eng::Rect r = sr->worldBounds();
        foot = {r.x + r.width * 0.5f, r.y};
      }
      const float d = eng::Vector2::Distance({at.x, at.y}, *p);
      if (!best || d < bestDist) {
        best = foot;
        bestDist = d;
      }
    }
    if (!best) return "there is no " + w[1] + " in the world";
    anchored_ = true;
    anchorPos_ = *best;
    return std::nullopt;
  }
  if (what == "anchor") {
    // Remembers the player's place: a shaft dug cell by cell aims at it while the body slides.
    if (n != 1) return usage("anchor [ID]");
    const auto p = PlayerPos();
    if (!p) return std::string("the player has no position");
    anchored_ = true;
    anchorPos_ = *p;
    return std::nullopt;
  }
  if (what == "rock") {
    // Whether a block fills the cell DX right of and DY above the anchor (or a cell of that
    // column from DY up to DY2).
    float dx = 0, dy = 0, dy2 = 0;
    if ((n != 3 && n != 4) || !Number(w[1], dx) || !Number(w[2], dy) || (n == 4 && !Number(w[3], dy2)))
      return usage("rock DX DY [DY2]");
    if (n == 3) dy2 = dy;
    if (dy2 < dy) return usage("rock DX DY [DY2] (DY2 not below DY)");
    if (!anchored_) return std::string("nothing was anchored");
    WorldGeneration* world = WorldGeneration::world;
    if (!world) return std::string("there is no world");
    const eng::Vector2 at{anchorPos_.x + dx, anchorPos_.y};
    for (float k = dy;; k = std::min(k + 1, dy2)) {
      if (world->GetBlock(eng::Vector2{at.x, at.y + k}) != 0) return std::nullopt;
      if (k >= dy2) break;
    }
    return "no block at " + Show(at.x) + " " + Show(at.y + dy) + (n == 4 ? " to " + Show(at.y + dy2) : "");
  }
  if (what == "near") {
    // How far the nearest world object, or loose item, of that id lies from the player (dx: how far right of it).
    if (n != 4 && n != 5) return usage("near ID [dx] OP NUMBER");
    const bool dx = n == 5;
    if (dx && w[2] != "dx") return usage("near ID [dx] OP NUMBER");
    const auto p = PlayerPos();
    if (!p) return std::string("the player has no position");
    std::optional<eng::Vector2> best;
    for (BuildingEntity* b : eng::Engine::FindObjectsOfType<BuildingEntity>()) {
      if (b->id != w[1] || !b->gameObject()->activeInHierarchy()) continue;
      const eng::Vector3 at = b->transform().position();
      const eng::Vector2 d{at.x - p->x, at.y - p->y};
      if (!best || d.x * d.x + d.y * d.y < best->x * best->x + best->y * best->y) best = d;
    }
    for (Item* it : ItemsWithId(w[1])) {  // or a loose item of that id
      if (!it->gameObject()->activeInHierarchy() || Carried(it)) continue;
      const eng::Vector3 at = it->gameObject()->transform().position();
      const eng::Vector2 d{at.x - p->x, at.y - p->y};
      if (!best || d.x * d.x + d.y * d.y < best->x * best->x + best->y * best->y) best = d;
    }
    if (!best) return "there is no " + w[1] + " in the world";
    const float v = dx ? best->x : std::sqrt(best->x * best->x + best->y * best->y);
    return Compare("the " + w[1] + (dx ? "'s dx" : "'s distance"), v, w[n - 2], w[n - 1]);
  }
  if (what == "nearest") {
    // The nearest living trader or creature seen from the player: how far right (dx), up (dy) and away;
    // "reached N": within N, or straight above or below the body, where a walk brings it no nearer.
    const bool reached = n == 4 && w[2] == "reached";
    if ((n != 5 && !reached) || (w[1] != "trader" && w[1] != "creature") ||
        (!reached && w[2] != "dx" && w[2] != "dy" && w[2] != "distance"))
      return usage("nearest trader|creature dx|dy|distance OP NUMBER, or nearest trader|creature reached NUMBER");
    const auto p = PlayerPos();
    if (!p) return std::string("the player has no position");
    const eng::Component* c = Nearest(w[1], *p);
    if (!c) return "there is no living " + w[1] + " on the layer";
    const eng::Vector3 at = c->transform().position();
    const float dx = at.x - p->x, dy = at.y - p->y;
    if (reached) {
      float within = 0;
      if (!Number(w[3], within)) return usage("nearest trader|creature reached NUMBER");
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < within || std::fabs(dx) < 0.75f) return std::nullopt;
      return "the nearest " + w[1] + " is " + std::to_string(d) + " away, " + std::to_string(dx) + " to the side";
    }
    const float v = w[2] == "dx" ? dx : w[2] == "dy" ? dy : std::sqrt(dx * dx + dy * dy);
    return Compare("the nearest " + w[1] + "'s " + w[2], v, w[3], w[4]);
  }
  if (what == "creature") {
    // "creature mark" remembers the nearest living creature, "creature forget" no longer;
    // the rest ask about the one remembered.
    if (n == 2 && w[1] == "mark") {
      const auto p = PlayerPos();
      const eng::Component* c = p ? Nearest("creature", *p) : nullptr;
      if (!c) return std::string("there is no living creature on the layer");
      creature_ = const_cast<BuildingEntity*>(static_cast<const BuildingEntity*>(c));
      creatureHealthAtMark_ = creature_->health();
      creatureMarked_ = true;
      return std::nullopt;
    }
    if (n == 2 && w[1] == "forget") {
      creature_.reset();
      creatureMarked_ = false;
      return std::nullopt;
    }
    const BuildingEntity* c = creature_.get();
    const bool dead = !c || c->pendingDestroy() || c->health() < BuildingEntity::kBreakBelow;
    if (n == 2 && (w[1] == "dead" || w[1] == "alive")) {
      if (!creatureMarked_) return std::string("no creature was marked");
      if (dead == (w[1] == "dead")) return std::nullopt;
      return dead ? "the creature is dead" : "the creature lives, health " + Show(c->health());
    }
    if (n == 4 && (w[1] == "health" || w[1] == "lost" || w[1] == "distance" || w[1] == "dx")) {
      if (!creatureMarked_) return std::string("no creature was marked");
      const auto p = PlayerPos();
      if (!p) return std::string("the player has no position");
      if (dead && (w[1] == "distance" || w[1] == "dx")) return std::string("the creature is dead");
      const eng::Vector3 at = dead ? eng::Vector3{} : c->transform().position();
      const float v = w[1] == "health" ? (dead ? 0.0f : c->health())
                      : w[1] == "lost" ? creatureHealthAtMark_ - (dead ? 0.0f : c->health())
                      : w[1] == "dx"   ? at.x - p->x
                                       : std::hypot(at.x - p->x, at.y - p->y);
      return Compare("the creature's " + w[1], v, w[2], w[3]);
    }
    return usage("creature mark|forget|dead|alive, or creature health|lost|distance|dx OP NUMBER");
  }
  if (what == "bought" && n == 2 && w[1] == "loose") {
    // A purchase the body could not take (the line to it crossed the ground) lies where the trader made it.
    return LooseBought(PlayerPos().value_or(eng::Vector2{})) ? Why{} : Why{"no bought item lies in the world"};
  }
  if (what == "count" || what == "bought") {
    // Carried items of an id, or the items bought from a trader that the player has carried
    // (a bought one may be worn out or given away since).
    if ((what == "count" && n != 4) || (what == "bought" && n != 3))
      return usage("count ITEM OP N, bought OP N, or bought loose");
    float count = 0;
    std::string carried;
    for (Item* it : Item::allItems) {
      if (!it || !it->gameObject() || it->pendingDestroy() || !Carried(it)) continue;
      carried += (carried.empty() ? "" : ", ") + it->id;
        if (what == "count" && it->id == w[1]) ++count;
      if (it->GetComponent<BoughtItem>()) bought_.insert(it->instanceId());
    }
    if (what == "bought") count = static_cast<float>(bought_.size());
    const Why why = what == "count" ? Compare("the carried " + w[1], count, w[2], w[3])
                                    : Compare("the carried bought items", count, w[1], w[2]);
    return why ? Why{*why + " (carried: " + (carried.empty() ? "nothing" : carried) + ")"} : why;
  }
  if (what == "climb") {
    // The climbable path (rope, vine, vein) that leads up from where the player stands: its
    // top above the player, its bottom within a hop. dx: how far right of the player it
    // hangs; top: how far above the player it ends; on: 1 while the body climbs; left: how
    // much of the path being climbed lies still above the body.
    Body* body = PlayerBody();
    const auto p = PlayerPos();
    if (!body || !p) return std::string("the player has no position");
    const Climbable* held = body->currentClimbable.get();
    if (n == 2 && w[1] == "skip") {
      // Gives up on the path held (or else the goal): a path whose end offers no way on is
      // not chosen again, so the walk goes to the next one.
      const Climbable* c = held ? held : static_cast<const Climbable*>(climbTarget_);
      if (!c) return std::string("no climbable path is held or chosen");
      climbSkipped_.insert(c->instanceId());
      climbTarget_ = nullptr;
      return std::nullopt;
    }
    if (n != 4 || (w[1] != "dx" && w[1] != "top" && w[1] != "on" && w[1] != "left"))
      return usage("climb dx|top|on|left OP N, or climb skip");
    if (w[1] == "on") {
      const Why why = Compare("climbing", held ? 1.0f : 0.0f, w[2], w[3]);
      if (!why || !held) return why;
      return *why + " (" + Show(body->climbableProgress) + " of " + Show(held->totalLength) + " along its path)";
    }
    if (w[1] == "left") {
      if (!held) return std::string("the body climbs nothing");
      return Compare("the path left above", held->totalLength - body->climbableProgress, w[2], w[3]);
    }
    // The path chosen stays the goal while it still leads up from about here, so that a
    // step up or down on the way (or a blast's hole) does not turn the walk round.
    std::optional<eng::Vector2> best;
    const Climbable* chosen = nullptr;
    for (int pass = 0; pass < 2 && !best; ++pass) {
      for (Climbable* c : Climbable::allClimbables()) {
        if (!c || !c->gameObject() || !c->gameObject()->activeInHierarchy() || c->points.size() < 2) continue;
        if (pass == 0 && c != climbTarget_) continue;
        if (climbSkipped_.count(c->instanceId())) continue;
        float top = c->points[0].y, bottom = top;
        for (const eng::Vector2& q : c->points) top = std::max(top, q.y), bottom = std::min(bottom, q.y);
        // A hop reaches a path starting up to 4 above; a kept goal stays one until it is passed
        // or out of reach (a body that fell from it to the ground below has to find another).
        if (top < p->y + 3 || bottom > p->y + 4) continue;
        const float x = c->GetGrabInfo({c->points[0].x, p->y}).point.x;
        const eng::Vector2 d{x - p->x, top - p->y};
        if (!best || std::fabs(d.x) < std::fabs(best->x)) best = d, chosen = c;
      }
    }
    climbTarget_ = chosen;
    if (!best) return std::string("no climbable path leads up from here");
    return Compare(std::string("the climbable path's ") + w[1], w[1] == "dx" ? best->x : best->y, w[2], w[3]);
  }
  if (what == "population") {
    // What the layer's population placed, and the places still waiting for their template.
    if (n != 4 || (w[1] != "placed" && w[1] != "waiting")) return usage("population placed|waiting OP N");
    WorldGeneration* world = WorldGeneration::world;
    if (!world) return std::string("there is no world");
    float placed = 0, waiting = 0;
    std::string missing;
    for (const WorldGeneration::EntitySite& site : world->entitySiteList) {
      if (site.placed) {
        ++placed;
      } else {
        ++waiting;
        if (missing.find(site.templ) == std::string::npos) missing += (missing.empty() ? "" : ", ") + site.templ;
      }
    }
    const Why why = Compare("the population's " + w[1], w[1] == "placed" ? placed : waiting, w[2], w[3]);
    return why && !missing.empty() ? Why{*why + " (waiting: " + missing + ")"} : why;
  }
  if (what == "liquid") {
    // The liquid kind in the fluid grid's cell at a world position (0 for none).
    float x = 0, y = 0;
    if (n != 5 || !Number(w[1], x) || !Number(w[2], y)) return usage("liquid X Y OP KIND");
    FluidManager* fluids = FluidManager::main;
    if (!fluids || !fluids->gridExists()) return std::string("there is no fluid grid");
    return Compare("the liquid at " + w[1] + " " + w[2], fluids->GetLiquid(eng::Vector2{x, y}), w[3], w[4]);
  }
  if (what == "standing") {
    // How many world objects of that id still stand (a plant until it is harvested).
    if (n != 4) return usage("standing ID OP N");
    float count = 0;
    for (BuildingEntity* b : eng::Engine::FindObjectsOfType<BuildingEntity>())
      if (b->id == w[1] && b->gameObject()->activeInHierarchy()) ++count;
    return Compare("the standing " + w[1], count, w[2], w[3]);
  }
  if (what == "craftable") {
    if (n != 2) return usage("craftable ITEM");
    bool known = false;
    for (const Recipe& r : Recipes::recipes) {
      if (r.result.id != w[1]) continue;
      known = true;
      if (!r.GetItemsForRecipe().empty()) return std::nullopt;
      // Which ingredients are missing, so a failed run says what was out of reach.
      const std::vector<Item*> found = r.GetItemsForRecipeThorough();
      std::string missing;
      for (size_t i = 0; i < found.size() && i < r.items.size(); ++i) {
        if (found[i]) continue;
        const RecipeItem& ing = r.items[i];
        missing += (missing.empty() ? "" : ", ") + (ing.specific ? ing.specificId : ing.quality.id);
        for (Item* it : ItemsWithId(ing.specific ? ing.specificId : ing.quality.id)) {
          if (Carried(it)) continue;
          const eng::Vector3 p = it->gameObject()->transform().position();
          char at[64];
          std::snprintf(at, sizeof at, " at %.1f %.1f (%.2f)", p.x, p.y, it->condition);
          missing += at;
        }
      }
      if (missing.empty()) continue;
      if (const auto p = PlayerPos()) {
        char at[64];
        std::snprintf(at, sizeof at, "; the player at %.1f %.1f", p->x, p->y);
        missing += at;
      }
      return "not everything for " + w[1] + " is at hand (missing: " + missing + ")";
    }
    return known ? "not everything for " + w[1] + " is at hand" : "no recipe makes " + w[1];
  }
  if (what == "wanted") {
    // How far right (dx), up (dy) and away the nearest loose item lies that the recipe for
    // ITEM still lacks: 0 once it lacks nothing, so a walk toward it also ends when the
    // recipe can be made.
    if (n != 5 || (w[2] != "dx" && w[2] != "dy" && w[2] != "distance")) return usage("wanted ITEM dx|dy|distance OP NUMBER");
    const Recipe* recipe = nullptr;
    for (const Recipe& r : Recipes::recipes)
      if (r.result.id == w[1]) recipe = &r;
    if (!recipe) return "no recipe makes " + w[1];
    const auto p = PlayerPos();
    if (!p) return std::string("the player has no position");
    const WantedMaterial m = FindWantedMaterial(*recipe, *p);
    if (m.lacking && !m.offset) return "nothing loose would complete " + w[1];
    const eng::Vector2 d = m.offset.value_or(eng::Vector2{});
    const float v = w[2] == "dx" ? d.x : w[2] == "dy" ? d.y : std::sqrt(d.x * d.x + d.y * d.y);
    return Compare("the wanted " + (m.id.empty() ? std::string("material") : m.id) + "'s " + w[2], v, w[3], w[4]);
  }
  if (what == "mark") {
    auto p = PlayerPos();
    if (!p) return "the player has no position";
    marked_ = true;
    markPos_ = *p;
    highestSinceMark_ = p->y;
    openCellsAtMark_ = OpenCellsAround(*p);
    bodyAtMark_.clear();
    for (const auto& entry : FieldTable<Body>())
      if (auto v = FieldValue(*body, entry.name)) bodyAtMark_.emplace_back(entry.name, *v);
    return std::nullopt;
  }
  if (what == "player") {
    // On its feet, not lying as a ragdoll (knocked down, or after a cutscene's fall): keys walk it.
    if (n == 2 && w[1] == "standing") return body->standing ? Why{} : Why{"the player lies on the ground"};
    if (n != 4 || (w[1] != "x" && w[1] != "y" && w[1] != "speed" && w[1] != "peak"))
      return usage("player x|y|speed|peak OP NUMBER|standing");
    auto p = PlayerPos();
    if (!p) return "the player has no position";
    // The highest the player has been on this layer (a climb's best, whatever fall followed).
    if (w[1] == "peak") {
      const WorldGeneration* world = WorldGeneration::world;
      if (!world || world->biomeDepth != peakLayer_ || std::isinf(peak_))
        return std::string("the player's climb on this layer was not followed");
      return Compare("the highest the player reached on the layer, y", peak_, w[2], w[3]);
    }
    // How fast the body moves, in units a second: near 0 once it has landed after a fall.
    if (w[1] == "speed") return Compare("the player's speed", body->rb ? body->rb->velocity().magnitude() : 0.0f, w[2], w[3]);
    return Compare("the player's " + w[1], w[1] == "x" ? p->x : p->y, w[2], w[3]);
  }
  if (what == "moved" || what == "rose" || what == "sank" || what == "dug") {
    if (n != 2) return usage("moved|rose|sank|dug AMOUNT");
    if (!marked_) return "nothing was marked";
    float amount = 0;
    if (!Number(w[1], amount)) return "\"" + w[1] + "\" is not a number";
    auto p = PlayerPos();
    if (!p) return "the player has no position";
    if (what == "moved") {
      float dx = p->x - markPos_.x;
      bool ok = amount >= 0 ? dx >= amount : dx <= amount;
      return ok ? Why{} : Why{"the player moved " + Show(dx) + " units"};
    }
    if (what == "rose") {
      float dy = highestSinceMark_ - markPos_.y;
      return dy >= amount ? Why{} : Why{"the player rose at most " + Show(dy) + " units"};
    }
    if (what == "sank") {
      // How far below the marked place the player is now (a climber let down its path).
      const float dy = markPos_.y - p->y;
      return dy >= amount ? Why{} : Why{"the player is " + Show(dy) + " units below the mark"};
    }
    int opened = OpenCellsAround(markPos_) - openCellsAtMark_;
    return float(opened) >= amount ? Why{} : Why{std::to_string(opened) + " blocks were broken"};
  }
  if (what == "carrying" || what == "stored" || what == "holding" || what == "loose") {
    if (n != 2) return usage("carrying|stored|holding|loose ITEM");
    if (what == "holding") return body->HoldingItem(w[1]) ? Why{} : Why{"no " + w[1] + " in a hand"};
    for (Item* it : ItemsWithId(w[1])) {
      bool stored = false;
      bool carried = Carried(it, &stored);
      if (what == "loose" && !carried) return std::nullopt;
      if (what == "carrying" && carried) return std::nullopt;
      if (what == "stored" && carried && stored) return std::nullopt;
    }
    if (what == "loose") return "no " + w[1] + " lies in the world (near the player: " + LooseNearby(PlayerPos().value_or(eng::Vector2{})) + ")";
    return "no " + w[1] + (what == "stored" ? " in a container" : " carried");
  }
  if (what == "settled") {
    // The loose one nearest the player (the one `mouse at item` aims at) has come to rest, so a
    // drag aimed at it now still finds it there, however long a frame lasts.
    if (n != 2) return usage("settled ITEM");
    const eng::Vector2 at = PlayerPos().value_or(eng::Vector2{});
    Item* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (Item* it : ItemsWithId(w[1])) {
      if (!it->gameObject()->activeInHierarchy() || Carried(it)) continue;
      const eng::Vector3 p = it->gameObject()->transform().position();
      const float d = eng::Vector2::Distance({p.x, p.y}, at);
      if (d < bestDist) bestDist = d, best = it;
    }
    if (!best) return "no " + w[1] + " lies in the world (near the player: " + LooseNearby(at) + ")";
    const eng::Rigidbody2D* rb = best->GetComponent<eng::Rigidbody2D>();
    if (!rb || !rb->simulated() || rb->bodyType() != eng::RigidbodyType2D::Dynamic)
      return "the " + w[1] + " is not lying free";
    const float speed = rb->velocity().magnitude();
    if (speed < kSettledSpeed && std::fabs(rb->angularVelocity()) < kSettledSpin) return std::nullopt;
    return "the " + w[1] + " still moves (" + Show(speed) + " a second)";
  }
  if (what == "body") {
    if (n != 4) return usage("body FIELD OP NUMBER");
    auto v = FieldValue(*body, w[1]);
    if (!v) return "the body has no field " + w[1];
    return Compare(w[1], *v, w[2], w[3]);
  }
  if (what == "changed") {
    if (n != 5 || w[1] != "body") return usage("changed body FIELD OP NUMBER");
    if (!marked_) return "nothing was marked";
    auto v = FieldValue(*body, w[2]);
    if (!v) return "the body has no field " + w[2];
    for (const auto& [name, before] : bodyAtMark_)
      if (name == w[2]) return Compare("the change of " + w[2], *v - before, w[3], w[4]);
    return "the body has no field " + w[2];
  }
  if (what == "condition") {
    if (n != 4) return usage("condition ITEM OP NUMBER");
    std::optional<std::string> last = "no " + w[1] + " carried";
    for (Item* it : ItemsWithId(w[1])) {
      if (!Carried(it)) continue;
      last = Compare(w[1] + " condition", it->condition, w[2], w[3]);
      if (!last) return std::nullopt;
    }
    return last;
  }
  if (what == "gun") {
    if (n != 5) return usage("gun ITEM roundsInMag|roundInChamber|hasMag|racked|safe OP NUMBER");
    std::optional<std::string> last = "no " + w[1] + " carried";
    for (Item* it : ItemsWithId(w[1])) {
      const GunScript* g = it->GetComponent<GunScript>();
      if (!g || !Carried(it)) continue;
      std::optional<float> v;
      if (w[2] == "roundsInMag") v = static_cast<float>(g->roundsInMag);
      else if (w[2] == "roundInChamber") v = static_cast<float>(g->roundInChamber);
      else if (w[2] == "hasMag") v = g->hasMag ? 1.0f : 0.0f;
      else if (w[2] == "racked") v = g->racked ? 1.0f : 0.0f;
      else if (w[2] == "safe") v = g->safe ? 1.0f : 0.0f;
      if (!v) return "a gun has no field " + w[2];
      last = Compare(w[1] + " " + w[2], *v, w[3], w[4]);
      if (!last) return std::nullopt;
    }
    return last;
  }
  if (what == "exit") {
    // How far the body stands above the layer's bottom exit line (below 0 once past it): the
    // layer-end panel, once shown, goes on to the next layer only for a body below the line.
    if (n != 4 || w[1] != "dy") return usage("exit dy OP NUMBER");
    const WorldGeneration* world = WorldGeneration::world;
    const auto p = PlayerPos();
    if (!world || !p) return std::string("there is no layer or no player");
    return Compare("the player's height above the layer's exit", p->y - world->BottomExitY(), w[2], w[3]);
  }
  if (what == "layer") {
    float want = 0;
    if (n != 2 || !Number(w[1], want)) return usage("layer NUMBER");
    WorldGeneration* world = WorldGeneration::world;
    if (!world) return "there is no layer";
    return world->biomeDepth == int(want) ? Why{} : Why{"the layer is " + std::to_string(world->biomeDepth)};
  }
  if (what == "limb") {
    if (n != 5) return usage("limb NAME FIELD|bleeding OP NUMBER");
    Limb* l = FindLimb(w[1]);
    if (!l) return "there is no limb " + w[1];
    std::optional<float> v = w[2] == "bleeding" ? std::optional<float>(l->totalBleedAmount()) : FieldValue(*l, w[2]);
    if (!v) return "a limb has no field " + w[2];
    return Compare(w[1] + " " + w[2], *v, w[3], w[4]);
  }
  if (what == "music") {
    MusicManager* m = MusicManager::main;
    if (!m) return "there is no music player";
    if (n == 5 && w[1] == "drone") {
      float index = -1;
      if (!Number(w[2], index) || index < 0 || index >= static_cast<float>(m->droneSources.size()))
        return "there is no drone " + w[2];
      return Compare("drone " + w[2], m->droneSources[static_cast<size_t>(index)]->volume, w[3], w[4]);
    }
    if (n != 4) return usage("music playing|volume|drones OP NUMBER, or music drone N OP NUMBER");
    const std::optional<float> v = w[1] == "playing" ? std::optional<float>(m->source->isPlaying() ? 1.0f : 0.0f)
                                   : w[1] == "volume" ? std::optional<float>(m->source->volume)
                                   : w[1] == "drones" ? std::optional<float>(m->maxDroneAmount)
                                                      : std::nullopt;
    if (!v) return "the music has no field " + w[1];
    return Compare("music " + w[1], *v, w[2], w[3]);
  }
  if (what == "panel") {
    if (n != 3 || (w[2] != "open" && w[2] != "closed"))
      return usage(
          "panel health|inventory|pause|end|console|layerend|story|trade|customizer|musicmenu|settings open|closed");
    PlayerCamera* cam = PlayerCamera::main;
    bool open = w[1] == "health" ? cam->HealthPanelOpen()
                // Open once grown to its full size, where its slots will stay; closed at once.
                : w[1] == "inventory" ? cam->radialOpen && (w[2] == "closed" || cam->RadialScale() > kRadialOpenScale)
                : w[1] == "trade" ? cam->TradeMenuOpen()
                : w[1] == "customizer" ? cam->ItemCustomizerOpen()
                : w[1] == "pause" ? cam->PauseMenuOpen()
                : w[1] == "end" ? DeathScreen::main && DeathScreen::main->endScreenShown
                : w[1] == "console" ? ConsoleScript::instance && ConsoleScript::instance->active
                : w[1] == "layerend" ? LayerFinishPanel::IsShown()
                : w[1] == "musicmenu" ? eng::Engine::FindObjectOfType<MP3Menu>() != nullptr
                : w[1] == "settings" ? ZQSevenSettingsCompatMenu::IsOpen() || SettingsMenu::instance != nullptr
                : false;
    if (w[1] != "health" && w[1] != "inventory" && w[1] != "pause" && w[1] != "end" && w[1] != "console" &&
        w[1] != "layerend" && w[1] != "trade" && w[1] != "customizer" && w[1] != "musicmenu" && w[1] != "settings")
      return "there is no panel " + w[1];
    if (open == (w[2] == "open")) return std::nullopt;
    return "the " + w[1] + " panel is " + (open ? "open" : "closed");
  }
  if (what == "trade") {
    // The open panel has a row the credit pays for (the one `mouse at trade buy` aims at);
    // "shown": and that row's button stands inside the stock list's view, not scrolled out of it.
    if ((n != 2 && n != 3) || w[1] != "buy" || (n == 3 && w[2] != "shown")) return usage("trade buy [shown]");
    std::string why;
    eng::GameObject* buy = AffordableBuyButton(&why);
    if (!buy) return Why{why};
    if (n == 3 && !InStockView(buy)) return Why{"the row the credit pays for lies outside the stock list's view"};
    return Why{};
  }
  if (what == "trader") {
    if (n != 4) return usage("trader reputation|credit|given|stock|haggles OP NUMBER");
    PlayerCamera* cam = PlayerCamera::main;
    TraderScript* t = cam && cam->lastTrader ? cam->lastTrader.get() : nullptr;
    if (!t) return "no trader has been met";
    const std::optional<float> field = w[1] == "reputation" ? std::optional<float>(t->reputation)
                                       : w[1] == "credit"   ? std::optional<float>(float(t->valueGiven))
                                       : w[1] == "given"    ? std::optional<float>(float(t->totalValueGiven))
                                       : w[1] == "stock"    ? std::optional<float>(float(t->items.size()))
                                       : w[1] == "haggles"  ? std::optional<float>(t->haggleAmount)
                                                            : std::nullopt;
    if (!field) return "a trader has no field " + w[1];
    return Compare("trader " + w[1], *field, w[2], w[3]);
  }
  if (what == "label") {
    if (n < 3) return usage("label ITEM WORDS");
    std::string words = w[2];
    for (size_t i = 3; i < n; ++i) words += " " + w[i];
    std::string seen = "no " + w[1] + " carried";
    for (Item* it : ItemsWithId(w[1])) {
      if (!Carried(it)) continue;
      if (it->label == words) return std::nullopt;
      seen = "the " + w[1] + " is labelled \"" + it->label + "\"";
    }
    return seen;
  }
  if (what == "text") {
    if (n < 2) return usage("text WORDS");
    std::string words = w[1];
    for (size_t i = 2; i < n; ++i) words += " " + w[i];
    if (ShownText(words)) return std::nullopt;
    return "no shown text has \"" + words + "\"";
  }
  if (what == "apart") {
    // Two texts drawn on the screen whose boxes lie apart: "apart Store all / x1".
    const auto bar = std::find(w.begin(), w.end(), "/");
    if (bar == w.begin() + 1 || bar == w.end() || bar + 1 == w.end()) return usage("apart WORDS / WORDS");
    auto join = [](auto from, auto to) {
      std::string out;
      for (auto it = from; it != to; ++it) out += (out.empty() ? "" : " ") + *it;
      return out;
    };
    const std::string a = join(w.begin() + 1, bar), b = join(bar + 1, w.end());
    const eng::DrawnText* ta = ShownText(a);
    const eng::DrawnText* tb = ShownText(b);
    if (!ta || !tb) return "no shown text has \"" + (ta ? b : a) + "\"";
    // Texts nearer than a few pixels run into each other and read as one line.
    constexpr float kReadingGap = 4;
    const eng::Rect grown{ta->box.x - kReadingGap, ta->box.y - kReadingGap, ta->box.width + 2 * kReadingGap,
                          ta->box.height + 2 * kReadingGap};
    if (grown.Overlaps(tb->box)) return "\"" + ta->text + "\" overlaps or touches \"" + tb->text + "\"";
    return std::nullopt;
  }
  if (what == "alert") {
    if (n < 2) return usage("alert WORDS");
    std::string words = w[1];
    for (size_t i = 2; i < n; ++i) words += " " + w[i];
    PlayerCamera* cam = PlayerCamera::main;
    eng::ui::Text* label = cam ? cam->alertLabel : nullptr;
    if (!label || !label->gameObject()->activeInHierarchy() || label->color.a < 0.05f) return "no alert is shown";
    if (label->text().find(words) == std::string::npos) return "the alert shows \"" + label->text() + "\"";
    return std::nullopt;
  }
  if (what == "heart") {
    // The blue heart of layer 9 seen from the player: how far right (dx), up (dy) and away it is.
    if (n != 4 || (w[1] != "dx" && w[1] != "dy" && w[1] != "distance")) return usage("heart dx|dy|distance OP NUMBER");
    const BlueHeart* heart = BlueHeart::main;
    if (!heart || !heart->gameObject()) return std::string("there is no blue heart");
    const auto p = PlayerPos();
    if (!p) return std::string("the player has no position");
    const eng::Vector3 h = heart->transform().position();
    const float dx = h.x - p->x, dy = h.y - p->y;
    const float v = w[1] == "dx" ? dx : w[1] == "dy" ? dy : std::sqrt(dx * dx + dy * dy);
    return Compare("the heart's " + w[1], v, w[2], w[3]);
  }
  if (what == "lab" && n >= 3 && w[1] == "scientist") {
    // The scientist's speech bubble holds the words.
    const EndLabScript* lab = EndLabScript::instance;
    if (!lab) return std::string("there is no end lab");
    std::string words = w[2];
    for (size_t i = 3; i < n; ++i) words += " " + w[i];
    const std::string said = lab->scientistTalker ? lab->scientistTalker->visibleText() : std::string();
    if (said.find(words) != std::string::npos) return std::nullopt;
    return "the scientist says \"" + said + "\"";
  }
  if (what == "lab") {
    if (n != 4) return usage("lab escape|surgery|items|timer|stage|guards OP NUMBER, or lab scientist WORDS");
    const EndLabScript* lab = EndLabScript::instance;
    if (!lab) return "there is no end lab";
    const PlayerCamera* cam = PlayerCamera::main;
    const std::optional<float> v = w[1] == "escape"    ? std::optional<float>(lab->doingEscape ? 1.0f : 0.0f)
                                   : w[1] == "surgery" ? std::optional<float>(lab->canStartSurgery ? 1.0f : 0.0f)
                                   : w[1] == "items"   ? std::optional<float>(cam && !cam->blockItemUsage ? 1.0f : 0.0f)
                                   : w[1] == "timer"   ? std::optional<float>(lab->timeLeft)
                                   : w[1] == "stage"   ? std::optional<float>(CargoStage())
                                   : w[1] == "guards"  ? std::optional<float>(lab->endGuardSpawner ? lab->endGuardSpawner->guardsToSpawn : 0)
                                                       : std::nullopt;
    if (!v) return "the lab has no " + w[1];
    return Compare("the lab's " + w[1], *v, w[2], w[3]);
  }
  if (what == "lifepod") {
    if (n != 4) return usage("lifepod heat|heater|shower OP NUMBER");
    // The pod console nearest to the player.
    const LifepodController* pod = nullptr;
    float best = std::numeric_limits<float>::max();
    const eng::Vector2 at = PlayerPos().value_or(eng::Vector2{});
    for (LifepodController* c : eng::Engine::FindObjectsOfType<LifepodController>()) {
      const eng::Vector3 p = c->transform().position();
      const float d = eng::Vector2::Distance({p.x, p.y}, at);
      if (d < best) {
        best = d;
        pod = c;
      }
    }
    if (!pod) return "there is no life pod console";
    const std::optional<float> v =
        w[1] == "heat"     ? std::optional<float>(static_cast<float>(pod->heatState))
        : w[1] == "heater" ? std::optional<float>(pod->heater && pod->heater->enabled() ? 1.0f : 0.0f)
        : w[1] == "shower" ? std::optional<float>(pod->shower && pod->shower->activated ? 1.0f : 0.0f)
                           : std::nullopt;
    if (!v) return "the pod console has no " + w[1];
    return Compare("the pod's " + w[1], *v, w[2], w[3]);
  }
  if (what == "ghost") {
    if (n != 2 || (w[1] != "shown" && w[1] != "hidden")) return usage("ghost shown|hidden");
    const PlayerCamera* cam = PlayerCamera::main;
    const bool shown = cam && cam->placeSquare && cam->placeSquare->enabled();
    return shown == (w[1] == "shown") ? Why{} : Why{shown ? "the placement ghost shows" : "no placement ghost shows"};
  }
  if (what == "minigame" && n == 7 && w[1] == "part" && w[3] == "near") {
    // Child N of the running minigame's screen lies within D window units of X Y: a dragged
    // part has followed the hand there, however long the frames last.
    float part = 0, x = 0, y = 0, d = 0;
    if (!Number(w[2], part) || !Number(w[4], x) || !Number(w[5], y) || !Number(w[6], d))
      return usage("minigame part N near X Y D");
    MinigameBase* host = MinigameBase::main;
    if (!host || !host->running()) return std::string("no minigame runs");
    eng::GameObject* root = host->spawnedMiniGame.get();
    const auto* rt = root && part >= 0 && int(part) < root->transform().childCount()
                         ? root->transform().GetChild(int(part))->gameObject()->GetComponent<eng::ui::RectTransform>()
                         : nullptr;
    if (!rt) return "the minigame's screen has no part " + w[2];
    const eng::Vector2 at = rt->anchoredPosition();
    const float away = eng::Vector2::Distance(at, {x, y});
    if (away <= d) return std::nullopt;
    return "part " + w[2] + " lies at " + Show(at.x) + " " + Show(at.y) + ", " + Show(away) + " away";
  }
  if (what == "minigame" && n >= 5 && w[1] == "hand" && w[2] == "near") {
    // The minigame's hand has come within D screen pixels of a pointer target (the rest of
    // the words, such as "ui Charge"): a press now lands on it, however long the frames last.
    float d = 0;
    if (!Number(w.back(), d)) return usage("minigame hand near TARGET D");
    MinigameBase* host = MinigameBase::main;
    if (!host || !host->running()) return std::string("no minigame runs");
    std::string why;
    const std::vector<std::string> target(w.begin() + 3, w.end() - 1);
    const auto at = Aim(target, &why);
    if (!at) return why;
    const eng::Vector2 hand = host->WindowToScreen(host->handPos);
    const float away = eng::Vector2::Distance(hand, *at);
    if (away <= d) return std::nullopt;
    return "the hand is " + Show(away) + " pixels from it";
  }
  if (what == "minigame") {
    if (n != 2) return usage("minigame NAME|none|part N near X Y D|hand near TARGET D");
    MinigameBase* host = MinigameBase::main;
    std::string name = host && host->running() ? host->currentMinigame->Name() : "none";
    return name == w[1] ? Why{} : Why{"the minigame is " + name};
  }
  return "there is no test \"" + what + "\"";
}

namespace {
// The position of the first other player of the session, where this game shows them.
std::optional<eng::Vector2> PuppetPos() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (rt)
    for (int32_t id : rt->GetConnectedPlayerIds()) {
      eng::Vector3 at;
      if (id > 0 && id != rt->LocalNetworkPlayerId() && rt->TryGetPlayerWorldPosition(id, at))
        return eng::Vector2{at.x, at.y};
    }
  return std::nullopt;
}

// Where a body stands nearest to `near`: on rock or earth a bare hand can
// break (light rock to granite), three cells wide and deep, under room of four
// cells of air without liquid; the point is a cell above the ground, so the body lands.
std::optional<eng::Vector2> GroundNear(eng::Vector2 near) {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !w->worldExists()) return std::nullopt;
  auto block = [&](int x, int y) { return w->GetBlock(eng::Vector2Int{x, y}); };
  const FluidManager* fluids = FluidManager::main && FluidManager::main->gridExists() ? FluidManager::main : nullptr;
  auto soft = [&](int x, int y) {
    switch (block(x, y)) {
      case 1: case 2: case 13: case 15: case 16: case 17: case 18: case 19: case 30: case 38:  // rock and earth
        return true;
      default:
        return false;
    }
  };
  auto stand = [&](int x, int y) {
    for (int i = -1; i <= 1; ++i) {
      for (int j = 1; j <= 3; ++j)
        if (!soft(x + i, y - j)) return false;
      for (int j = 0; j < 4; ++j)
        if (block(x + i, y + j) != 0 || (fluids && fluids->HasLiquid({x + i, y + j}))) return false;
    }
    return true;
  };
  const eng::Vector2Int c = w->WorldToBlockPos(near);
  for (int r = 0; r <= 60; ++r)
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy)
        if (std::max(std::abs(dx), std::abs(dy)) == r && stand(c.x + dx, c.y + dy))  // the ring at distance r
          return w->BlockToWorldPos(eng::Vector2Int{c.x + dx, c.y + dy + 1});
  return std::nullopt;
}
}  // namespace

std::optional<std::string> GameScriptProbes::Value(const std::string& name) {
  if (name == "terrain") return ZQWorldStateSync::HashText(ZQWorldStateSync::ComputeTerrainHash());
  if (name == "open") {
    WorldGeneration* w = WorldGeneration::world;
    size_t open = 0;
    if (w && w->worldExists()) open = static_cast<size_t>(std::count(w->worldBlocks.begin(), w->worldBlocks.end(), 0));
    return std::to_string(open);
  }
  if (name.rfind("ground:", 0) == 0 || name.rfind("at:", 0) == 0) {
    // "at:player|puppet|anchor:DX:DY": a point beside this player, the other one or the
    // place "anchor" remembered; "ground:player|puppet:DX:DY": where a body stands on
    // breakable ground nearest to it; either as the console's "X,Y".
    std::vector<std::string> f;
    for (size_t from = 0;;) {
      const size_t colon = name.find(':', from);
      f.push_back(name.substr(from, colon - from));
      if (colon == std::string::npos) break;
      from = colon + 1;
    }
    float dx = 0, dy = 0;
    const bool anchor = f.size() == 4 && f[0] == "at" && f[1] == "anchor";
    if (f.size() != 4 || (f[1] != "player" && f[1] != "puppet" && !anchor) || !Number(f[2], dx) || !Number(f[3], dy))
      return std::nullopt;
    const std::optional<eng::Vector2> from = anchor ? (anchored_ ? std::optional(anchorPos_) : std::nullopt)
                                             : f[1] == "player" ? PlayerPos()
                                                                : PuppetPos();
    const eng::Vector2 near{from ? from->x + dx : 0, from ? from->y + dy : 0};
    const std::optional<eng::Vector2> at = !from ? std::nullopt : f[0] == "at" ? std::optional(near) : GroundNear(near);
    if (!at) return std::nullopt;
    return Show(at->x) + "," + Show(at->y);
  }
  if (name.rfind("shown:", 0) == 0) {
    size_t count = 0;
    for (Item* it : ItemsWithId(name.substr(6))) count += ZQMultiplayerItemActionSync::IsManagedLocalItem(it) ? 1 : 0;
    return std::to_string(count);
  }
  if (name.rfind("proxies:", 0) == 0) {
    size_t count = 0;
    for (auto& [id, r] : ZQMultiplayerItemActionSync::remote)
      if (r.itemId == name.substr(8) && r.gameObject.get() && r.gameObject.get()->activeSelf()) ++count;
    return std::to_string(count);
  }
  return std::nullopt;
}

std::optional<eng::Vector2> GameScriptProbes::Aim(const std::vector<std::string>& w, std::string* why) {
  const std::string& what = w[0];
  if (what == "ui") {
    if (w.size() < 2) {
      *why = "use: ui [PARENT/]OBJECT-NAME";
      return std::nullopt;
    }
    std::string path = w[1];  // names may hold blanks
    for (size_t i = 2; i < w.size(); ++i) path += " " + w[i];
    if (eng::GameObject* go = ShownByPath(path)) return CentreOf(go, why);
    *why = "no shown object " + path;
    return std::nullopt;
  }
  if (what == "button") {
    // A button of the immediate-mode GUI by its text, as the last frame drew it.
    std::string text;
    for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
    const eng::GuiSystem* gui = eng::GuiSystem::active();
    const eng::GuiControlRecord* c = gui ? gui->FindControl("button", text) : nullptr;
    if (!c) {
      *why = "no button \"" + text + "\" was drawn";
      return std::nullopt;
    }
    float sh = static_cast<float>(eng::Screen::height());
    return eng::Vector2{c->screenRect.x + c->screenRect.width * 0.5f, sh - (c->screenRect.y + c->screenRect.height * 0.5f)};
  }
  if (what == "text") {
    if (w.size() < 2) {
      *why = "use: text WORDS";
      return std::nullopt;
    }
    std::string words = w[1];
    for (size_t i = 2; i < w.size(); ++i) words += " " + w[i];
    if (const eng::DrawnText* t = ShownText(words)) {
      const float sh = static_cast<float>(eng::Screen::height());
      return eng::Vector2{t->box.x + t->box.width * 0.5f, sh - (t->box.y + t->box.height * 0.5f)};
    }
    *why = "no shown text with \"" + words + "\"";
    return std::nullopt;
  }
  if (what == "minigame") {
    // A point of the running minigame's screen, in its window units from the centre,
    // or from child N of the screen ("minigame part N DX DY"), or D units behind child N
    // as seen from the point X Y ("minigame behind N X Y D": where a push toward X Y starts).
    float x = 0, y = 0, part = -1, behind = 0;
    const bool fromPart = w.size() == 5 && w[1] == "part" && Number(w[2], part) && Number(w[3], x) && Number(w[4], y);
    const bool fromBehind = w.size() == 6 && w[1] == "behind" && Number(w[2], part) && Number(w[3], x) &&
                            Number(w[4], y) && Number(w[5], behind);
    if (!fromPart && !fromBehind && (w.size() != 3 || !Number(w[1], x) || !Number(w[2], y))) {
      *why = "use: minigame X Y, minigame part N DX DY, or minigame behind N X Y D";
      return std::nullopt;
    }
    MinigameBase* host = MinigameBase::main;
    if (!host || !host->running()) {
      *why = "no minigame runs";
      return std::nullopt;
    }
    if (fromPart || fromBehind) {
      eng::GameObject* root = host->spawnedMiniGame.get();
      const auto* rt = root && int(part) < root->transform().childCount()
                           ? root->transform().GetChild(int(part))->gameObject()->GetComponent<eng::ui::RectTransform>()
                           : nullptr;
      if (!rt) {
        *why = "the minigame's screen has no part " + w[2];
        return std::nullopt;
      }
      const eng::Vector2 at = rt->anchoredPosition();
      if (fromBehind) {
        const eng::Vector2 away{at.x - x, at.y - y};
        const float len = std::sqrt(away.x * away.x + away.y * away.y);
        const eng::Vector2 dir = len > 1e-3f ? eng::Vector2{away.x / len, away.y / len} : eng::Vector2{-1, 0};
        return host->WindowToScreen({at.x + dir.x * behind, at.y + dir.y * behind});
      }
      x += at.x;
      y += at.y;
    }
    return host->WindowToScreen({x, y});
  }
  Body* body = PlayerBody();
  auto pos = PlayerPos();
  if (!body || !pos) {
    *why = "there is no player";
    return std::nullopt;
  }
  if (what == "anchor") {
    // Beside the place "anchor" remembered.
    float dx = 0, dy = 0;
    if (w.size() != 3 || !Number(w[1], dx) || !Number(w[2], dy)) {
      *why = "use: anchor DX DY";
      return std::nullopt;
    }
    if (!anchored_) {
      *why = "nothing was anchored";
      return std::nullopt;
    }
    return OnScreen({anchorPos_.x + dx, anchorPos_.y + dy}, why);
  }
  if (what == "puppet") {
    // Beside the first other player of the session, where this game shows them.
    float dx = 0, dy = 0;
    if (!(w.size() == 1 || (w.size() == 3 && Number(w[1], dx) && Number(w[2], dy)))) {
      *why = "use: puppet [DX DY]";
      return std::nullopt;
    }
    if (std::optional<eng::Vector2> at = PuppetPos()) return OnScreen({at->x + dx, at->y + dy}, why);
    *why = "no other player has a position";
    return std::nullopt;
  }
  if (what == "world") {
    // A fixed world position (a block's cell centre), wherever the player stands.
    float x = 0, y = 0;
    if (w.size() != 3 || !Number(w[1], x) || !Number(w[2], y)) {
      *why = "use: world X Y";
      return std::nullopt;
    }
    return OnScreen({x, y}, why);
  }
  if (what == "player") {
    float dx = 0, dy = 0;
    if (!(w.size() == 1 || (w.size() == 3 && Number(w[1], dx) && Number(w[2], dy)))) {
      *why = "use: player [DX DY]";
      return std::nullopt;
    }
    return OnScreen({pos->x + dx, pos->y + dy}, why);
  }
  if (what == "item" || what == "held") {
    if (w.size() != 2) {
      *why = "use: item|held ITEM";
      return std::nullopt;
    }
    Item* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (Item* it : ItemsWithId(w[1])) {
      if (!it->gameObject()->activeInHierarchy()) continue;
      bool carried = Carried(it);
      if (what == "item" ? carried : !body->HoldingItem(it)) continue;
      eng::Vector3 p = it->gameObject()->transform().position();
      float d = eng::Vector2::Distance({p.x, p.y}, *pos);
      if (d < bestDist) {
        bestDist = d;
        best = it;
      }
    }
    if (!best) {
      *why = what == "item" ? "no " + w[1] + " lies in the world (near the player: " + LooseNearby(*pos) + ")"
                            : "no " + w[1] + " in a hand";
      return std::nullopt;
    }
    eng::Vector3 p = best->gameObject()->transform().position();
    // A loose item is aimed at in the middle of its collider: a dropped item lies turned at
    // random, and its pivot can sit at the collider's edge, where a press misses it.
    if (what == "item")
      if (const auto* col = best->GetComponent<eng::Collider2D>(); col && col->enabled()) {
        const eng::Vector2 c = col->bounds().center();
        return OnScreen(c, why);
      }
    return OnScreen({p.x, p.y}, why);
  }
  if (what == "bought") {
    const Item* it = LooseBought(*pos);
    if (!it) {
      *why = "no bought item lies in the world";
      return std::nullopt;
    }
    if (const auto* col = it->GetComponent<eng::Collider2D>(); col && col->enabled()) return OnScreen(col->bounds().center(), why);
    const eng::Vector3 p = it->gameObject()->transform().position();
    return OnScreen({p.x, p.y}, why);
  }
  if (what == "toward") {
    // A point DISTANCE from the player toward the nearest living trader or creature, UP higher:
    // blasts aimed there dig the way to it wherever the layer put it, re-aimed as both move.
    float dist = 0, up = 0;
    if (w.size() != 4 || (w[1] != "trader" && w[1] != "creature") || !Number(w[2], dist) || !Number(w[3], up)) {
      *why = "use: toward trader|creature DISTANCE UP";
      return std::nullopt;
    }
    const eng::Component* c = Nearest(w[1], *pos);
    if (!c) {
      *why = "there is no living " + w[1] + " on the layer";
      return std::nullopt;
    }
    const eng::Vector3 at = c->transform().position();
    eng::Vector2 d{at.x - pos->x, at.y - pos->y};
    const float len = d.magnitude();
    d = len > 1e-4f ? eng::Vector2{d.x / len * dist, d.y / len * dist} : eng::Vector2{0, 0};
    return OnScreen({pos->x + d.x, pos->y + d.y + up}, why);
  }
  if (what == "trader" || what == "creature") {
    // The nearest living trader; the marked creature while it lives, else the nearest one.
    const eng::Component* c = what == "creature" && creature_ && Creature(creature_.get()) ? creature_.get()
                                                                                         : Nearest(what, *pos);
    if (!c) {
      *why = "there is no living " + what + " on the layer";
      return std::nullopt;
    }
    if (const auto* sr = c->GetComponent<eng::SpriteRenderer>(); sr && sr->sprite) {
      const eng::Rect r = sr->worldBounds();
      if (what == "trader") return OnScreen(ReachablePoint(c, r), why);
      return OnScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, why);
    }
    // A guard is drawn by a child and stands on its feet: aim at the middle of what a shot hits.
    if (const auto* col = c->GetComponent<eng::Collider2D>();
        col && col->enabled() && c->gameObject()->CompareTag(GuardScript::kTag)) {
      const eng::Rect r = col->bounds();
      if (r.width > 0 && r.height > 0) return OnScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f}, why);
    }
    const eng::Vector3 p = c->transform().position();
    return OnScreen({p.x, p.y}, why);
  }
  if (what == "trade") {
    if (w.size() != 2 || w[1] != "buy") {
      *why = "use: trade buy";
      return std::nullopt;
    }
    if (eng::GameObject* buy = AffordableBuyButton(why)) return CentreOf(buy, why);
    return std::nullopt;
  }
  if (what == "building") {
    if (w.size() != 2) {
      *why = "use: building ID";
      return std::nullopt;
    }
    // The nearest world object of that id, at the middle of its picture, else at the point of
    // it nearest the middle that the pointer reaches (a loose item, a casing, lying on it).
    const BuildingEntity* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (BuildingEntity* b : eng::Engine::FindObjectsOfType<BuildingEntity>()) {
      if (b->id != w[1] || !b->gameObject()->activeInHierarchy()) continue;
      const eng::Vector3 p = b->transform().position();
      const float d = eng::Vector2::Distance({p.x, p.y}, *pos);
      if (d < bestDist) {
        bestDist = d;
        best = b;
      }
    }
    if (!best) {
      *why = "there is no " + w[1] + " in the world";
      return std::nullopt;
    }
    if (const auto* sr = best->GetComponent<eng::SpriteRenderer>(); sr && sr->sprite)
      return OnScreen(ReachablePoint(best, sr->worldBounds()), why);
    const eng::Vector3 p = best->transform().position();
    return OnScreen({p.x, p.y}, why);
  }
  if (what == "cell" || what == "slot") {
    float slot = -1;
    if (w.size() != 2 || (what == "slot" && !Number(w[1], slot))) {
      *why = "use: cell ITEM, or slot NUMBER";
      return std::nullopt;
    }
    for (InvButton* b : eng::Engine::FindObjectsOfType<InvButton>()) {
      if (!b->gameObject()->activeInHierarchy()) continue;
      Item* it = b->GetItem();
      if (what == "cell" ? (it && it->id == w[1]) : b->slot == int(slot)) return CentreOf(b->gameObject(), why);
    }
    *why = what == "cell" ? "no inventory cell shows " + w[1] : "the inventory shows no slot " + w[1];
    return std::nullopt;
  }
  if (what == "limb") {
    if (w.size() != 2) {
      *why = "use: limb NAME";
      return std::nullopt;
    }
    Limb* l = FindLimb(w[1]);
    WoundView* view = WoundView::view;
    if (!l || !view) {
      *why = !l ? "there is no limb " + w[1] : "there is no health panel";
      return std::nullopt;
    }
    for (size_t i = 0; i < body->limbs.size() && i < view->limbImages.size(); ++i)
      if (body->limbs[i] == l && view->limbImages[i]) return CentreOf(view->limbImages[i]->gameObject(), why);
    *why = "the health panel shows no " + w[1];
    return std::nullopt;
  }
  *why = "there is no target \"" + what + "\"";
  return std::nullopt;
}

}  // namespace app
