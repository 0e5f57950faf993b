/*
 * Keeps the builder's catalogue of blocks, templates, port items and dummies, and turns a chosen
 * row into an object in the world. Template names resolve to paths through one process-wide map,
 * which also caches what a trial build of each template revealed; the catalogue, the ground
 * snapping and the spawning rest on it. UseEntry either opens the block drawing menu, puts an item
 * into the local body's slot, or sends a spawn request. Install must run first, because it hands
 * the spawn, resolve, remove and snapshot functions to the session layer as services. Objects made
 * by SpawnFromNetwork carry a ZQBuilderPlaced with key and network id, which removal and snapshots
 * later search for.
 */
#include "additions/ZQBuilderMode.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "additions/ZQBuilderBlockPainter.h"
#include "additions/ZQBuilderDummy.h"
#include "additions/ZQBuilderPlaced.h"
#include "additions/ZQMetalPipeBootstrap.h"
#include "additions/ZQSevenAddedElements.h"
#include "additions/ZQTealmarkBootstrap.h"
#include "body/Body.h"
#include "core/Utils.h"
#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "items/Item.h"
#include "minigames/ZQSevenMinigameItemsBootstrap.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "world/BlockInfo.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

using X = ZQMultiplayerExtensions;
using L4 = ZQPortLocaleV106;

// Set in Awake and cleared in OnDestroy or by the statics reset, so the static methods have to
// allow for null.
ZQBuilderMode* ZQBuilderMode::instance = nullptr;

namespace {

// The template map (name → path, in the order met) and each template's traits;
// both are filled once per process and never cleared.
struct TemplateMap {
  // Order matters: lookups take the first match, so an earlier entry wins over a later one.
  std::vector<std::pair<std::string, std::string>> names;
  // Keyed by template path. Inserting into a std::map moves no elements, so the references Traits
  // hands out stay valid while more templates are added.
  std::map<std::string, ZQBuilderMode::TemplateTraits> traits;
};
TemplateMap& Map() {
  static TemplateMap m;
  // The static initialiser registers the reset once, on the first call. A reset empties both
  // containers, so no reference into them may be kept across it.
  static const bool reset = (eng::Statics::RegisterReset("ZQBuilderMode.templateMap", [] { m = {}; }), true);
  (void)reset;
  return m;
}

std::string NoBlanks(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
  return out;
}

// The first path to claim a name keeps it, ignoring case; a later template of the same name is
// dropped without notice. Blank names are not entered.
void AddTemplate(const std::string& path) {
  const std::string name = ZQSevenAddedElements::TemplateName(path);
  if (eng::Trim(name).empty()) return;
  auto& names = Map().names;
  for (const auto& [n, p] : names)
    if (eng::EqualsIgnoreCase(n, name)) return;
  names.emplace_back(name, path);
}

// The catalogue asset goes first, so its paths win name clashes and lead the order; the full
// template list then fills in the rest. An empty map counts as not yet filled, so the work is
// tried again on the next call.
void EnsureMap() {
  if (!Map().names.empty()) return;
  const nlohmann::json& asset = eng::Templates::Data(ZQBuilderMode::CatalogAsset);
  if (asset.is_object() && asset.contains("prefabs") && asset["prefabs"].is_array())
    for (const auto& p : asset["prefabs"])
      if (p.is_string() && eng::Templates::Exists(p.get<std::string>()))
        AddTemplate(eng::Templates::Normalize(p.get<std::string>()));
  for (const std::string& path : eng::Templates::List("")) AddTemplate(path);
}

// The class name of a component without namespaces ("14GrabberPlant" → "GrabberPlant").
std::string ClassNameOf(const eng::Component* c) {
  std::string m = typeid(*c).name();
  std::string last;
  size_t i = 0;
  // A mangled name in a namespace starts with N and then holds length-prefixed parts. For
  // "N3eng9ComponentE" the loop reads 3 and "eng", then 9 and "Component", stops at the E and
  // keeps the last part.
  if (!m.empty() && m[0] == 'N') ++i;
  while (i < m.size() && std::isdigit(static_cast<unsigned char>(m[i]))) {
    size_t len = 0;
    while (i < m.size() && std::isdigit(static_cast<unsigned char>(m[i]))) len = len * 10 + (m[i++] - '0');
    last = m.substr(i, len);
    i += len;
  }
  // A name that does not begin with a length leaves nothing collected and is returned whole.
  return last.empty() ? m : last;
}

bool IsCeilingKey(const std::string& k) {
  return eng::EqualsIgnoreCase(k, "skullcrusher") || eng::EqualsIgnoreCase(k, "ceilingrye");
}
// Direction from the object towards the surface it is fixed to: up for the two ceiling plants,
// down for everything else.
eng::Vector2 NaturalGroundDirection(const std::string& key) {
  return IsCeilingKey(NoBlanks(eng::Trim(key))) ? eng::Vector2{0, 1} : eng::Vector2{0, -1};
}
// Distance kept between the object's position and that surface, measured against the ground
// direction. Spawning uses it twice: to step back from the surface and to find the surface again.
float NaturalGroundOffset(const std::string& key) {
  const std::string k = NoBlanks(eng::Trim(key));
  if (eng::EqualsIgnoreCase(k, "bananaplant")) return 0.4f;
  return IsCeilingKey(k) ? 1.0f : 0.0f;
}

// Finds a word anywhere inside the text, not only at word borders, so "ice" also matches "device".
// The search is case-sensitive; Categorize passes a lower-cased name.
bool Contains(const std::string& s, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (s.find(w) != std::string::npos) return true;
  return false;
}

// Halves go to the even neighbour: 2.5 gives "2" and 3.5 gives "4". The cast leaves no decimals in
// the text.
std::string Rounded(float v) { return std::to_string(static_cast<long long>(eng::RoundHalfEven(v))); }

}  // namespace

// ---------------------------------------------------------------------------
// Templates

const std::vector<std::pair<std::string, std::string>>& ZQBuilderMode::ResourceMap() {
  EnsureMap();
  return Map().names;
}

namespace {
std::set<eng::GameObject*> RootObjects() {
  std::set<eng::GameObject*> out;
  eng::Engine& e = eng::Engine::current();
  std::vector<eng::Scene*> scenes = e.loadedScenes();
  // The set absorbs duplicates, so it does no harm if the persistent scene is also among the
  // loaded ones.
  if (e.persistentScene()) scenes.push_back(e.persistentScene());
  for (eng::Scene* s : scenes)
    for (const auto& r : s->roots()) out.insert(r.get());
  return out;
}
}  // namespace

// Builds the template once and caches the answer by path. An unknown path is cached too, with all
// traits false, so it is not looked up again.
const ZQBuilderMode::TemplateTraits& ZQBuilderMode::Traits(const std::string& templatePath) {
  auto& traits = Map().traits;
  auto it = traits.find(templatePath);
  if (it != traits.end()) return it->second;
  TemplateTraits t;
  if (eng::Templates::Exists(templatePath)) {
    // Built under an inactive holder, so nothing of it wakes up; whatever its
    // factory made beside it (canvases, event systems) goes again at once.
    const std::set<eng::GameObject*> before = RootObjects();
    // Created after the snapshot of the roots, so the holder itself counts as new and the sweep
    // below destroys it together with the template under it.
    eng::GameObject* holder = eng::GameObject::Create("ZQBuilder template probe");
    // Has to come before Instantiate, since the inactive parent is what keeps the new components
    // asleep.
    holder->SetActive(false);
    if (eng::GameObject* go = eng::Templates::Instantiate(templatePath, {}, 0, holder)) {
      t.hasItem = go->GetComponent<Item>() != nullptr;
      t.hasBody = go->GetComponent<Body>() != nullptr;
      if (auto* b = go->GetComponent<BuildingEntity>()) t.groundBound = b->requireGround;
      for (eng::Component* c : go->GetComponents<eng::Component>()) t.componentClasses.push_back(ClassNameOf(c));
    }
    for (eng::GameObject* root : RootObjects())
      if (!before.count(root)) eng::Engine::DestroyImmediate(root);
  }
  return traits.emplace(templatePath, std::move(t)).first->second;
}

// Runs two passes so that a name matching with its blanks always beats one that matches only
// without them. The key "banana plant" finds "BananaPlant" in the second pass, as both reduce to
// "bananaplant" when case is ignored.
std::string ZQBuilderMode::FindResourcePrefab(const std::string& key) {
  const std::string trimmed = eng::Trim(key);
  if (trimmed.empty()) return {};
  EnsureMap();
  for (const auto& [name, path] : Map().names)
    if (eng::EqualsIgnoreCase(name, trimmed)) return path;
  const std::string bare = NoBlanks(trimmed);
  for (const auto& [name, path] : Map().names)
    if (eng::EqualsIgnoreCase(NoBlanks(name), bare)) return path;
  return {};
}

// The first rule that applies decides: a fixed category for added elements, then the Item
// component, then the Body, and only then words in the name. Creature words are tested before
// block words, so a "stone spider" without a Body lands in LIFE/NPC. The first call for a path
// builds the template through Traits.
std::string ZQBuilderMode::Categorize(const std::string& templatePath) {
  const std::string added = ZQSevenAddedElements::CategoryFor(templatePath);
  if (!added.empty()) return added;
  const std::string n = eng::ToLower(ZQSevenAddedElements::TemplateName(templatePath));
  const TemplateTraits& t = Traits(templatePath);
  if (t.hasItem)
    return Contains(n, {"gun", "rifle", "pistol", "shotgun", "revolver", "sword", "knife", "spear", "bow",
                        "crossbow", "axe", "hammer", "pipe", "turret", "weapon"})
               ? "WEAPONS"
               : "ITEMS";
  if (t.hasBody) return "LIFE/NPC";
  if (Contains(n, {"trader", "survivor", "xaloris", "creature", "elder", "skullcrusher", "spider", "npc", "enemy"}))
    return "LIFE/NPC";
  if (Contains(n, {"block", "brick", "wall", "floor", "platform", "terrain", "rock", "stone", "sand", "gravel", "ice",
                   "dirt"}))
    return "BLOCKS";
  return "ELEMENTS";
}

// Translates for display only. Entries store the untranslated key, so the grouping by category
// does not change with the language. Unknown keys come back as they are.
std::string ZQBuilderMode::CategoryName(const std::string& key) {
  if (key == "ALL") return L4::L4("전체", "ALL", "全部", "すべて");
  if (key == "BLOCKS") return L4::L4("블록", "BLOCKS", "方块", "ブロック");
  if (key == "ITEMS") return L4::L4("아이템", "ITEMS", "物品", "アイテム");
  if (key == "WEAPONS") return L4::L4("무기", "WEAPONS", "武器", "武器");
  if (key == "LIFE/NPC") return L4::L4("생명/NPC", "LIFE/NPC", "生物/NPC", "生物/NPC");
  if (key == "ELEMENTS") return L4::L4("요소", "ELEMENTS", "元素", "要素");
  if (key == "NEW ITEMS") return L4::L4("NEW 아이템", "NEW ITEMS", "NEW 物品", "NEW アイテム");
  if (key == "NEW ELEMENTS") return L4::L4("NEW 요소", "NEW ELEMENTS", "NEW 元素", "NEW 要素");
  return key;
}

// For display only; the entry's Key keeps the underscores, because lookups compare against the
// real template name.
std::string ZQBuilderMode::PrettyName(const std::string& text) {
  if (eng::Trim(text).empty()) return "Unnamed";
  std::string s = text;
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

// ---------------------------------------------------------------------------
// Catalogue

void ZQBuilderMode::EnsureCatalog() {
  // Names and descriptions are stored already translated, so a new language generation calls for a
  // full rebuild.
  if (scanned && catalogLanguageGeneration == ZQLanguageRuntime::Generation()) return;
  scanned = true;
  catalogLanguageGeneration = ZQLanguageRuntime::Generation();
  EnsureMap();
  // Pointers to entries taken before this point become invalid; do not hold one across a rebuild.
  entries.clear();
  WorldGeneration* w = WorldGeneration::world;
  int highest = 35;
  // Stays within the world's tile table: with 20 tiles the last id is 19. Without a world, or with
  // fewer than two tiles, the limit of 35 stands. Id 0 is never listed.
  if (w && w->tiles.size() >= 2) highest = std::min(highest, static_cast<int>(w->tiles.size()) - 1);
  for (int id = 1; id <= highest; ++id) {
    Entry e;
    e.Key = BlockKeyPrefix + std::to_string(id);
    e.Name = ZQBuilderBlockPainter::GetBlockDisplayName(static_cast<uint16_t>(id));
    e.Category = "BLOCKS";
    e.BlockId = id;
    e.Description = L4::L4("실제 월드 블록 · 블록 ID ", "Real world block · Block ID ", "真实世界方块 · 方块 ID ",
                           "実ワールドブロック · ブロックID ") +
                    std::to_string(id);
    if (w) {
      std::optional<BlockInfo> info;
      // A block whose info cannot be read keeps its row and only lacks the health figure.
      try {
        info = WorldGeneration::GetBlockInfo(static_cast<uint16_t>(id));
      } catch (...) {
      }
      if (info) e.Description += L4::L4(" · 체력 ", " · HP ", " · 生命值 ", " · HP ") + Rounded(info->health);
    }
    e.Description += "\n" + L4::L4("선택하면 연필/지우개 블록 그리기 메뉴가 열립니다.",
                                   "Select to open the pencil/eraser block drawing menu.",
                                   "选择后打开铅笔/橡皮擦方块绘制菜单。",
                                   "選択すると鉛筆/消しゴムのブロック描画メニューを開きます。");
    entries.push_back(std::move(e));
  }
  // Adds a row with no template path and a BlockId of -1, so UseEntry can recognise it only by its
  // key.
  auto fixed = [&](const char* key, std::string name, const char* cat, std::string desc) {
    entries.push_back(Entry{key, std::move(name), "", cat, std::move(desc), -1});
  };
  fixed("tealmark", "Tealmark", "ITEMS",
        L4::L4("ZQ 레거시 투척 아이템", "ZQ legacy throwable item", "ZQ 经典投掷物品", "ZQレガシー投擲アイテム"));
  fixed("metalpipe", L4::L4("쇠파이프", "Metal Pipe", "金属管", "鉄パイプ"), "WEAPONS",
        L4::L4("ZQ 레거시 근접 무기", "ZQ legacy melee item", "ZQ 经典近战武器", "ZQレガシー近接武器"));
  fixed("aed", L4::L4("자동 심장충격기", "AED", "自动体外除颤器", "AED"), "ITEMS",
        L4::L4("New AED 미니게임 아이템", "New AED minigame item", "New AED 小游戏物品", "New AEDミニゲームアイテム"));
  fixed("manualdefibrillator", L4::L4("수동 제세동기", "Manual Defibrillator", "手动除颤器", "手動除細動器"), "ITEMS",
        L4::L4("New 수동 제세동기 미니게임 아이템", "New manual defibrillator minigame item",
               "New 手动除颤器小游戏物品", "New手動除細動器ミニゲームアイテム"));
  fixed("handcrank", L4::L4("수동 크랭크 충전기", "Hand Crank Charger", "手摇充电器", "手回し充電器"), "ITEMS",
        L4::L4("New 수동 크랭크 충전 미니게임 아이템", "New hand-crank charging minigame item",
               "New 手摇充电小游戏物品", "New手回し充電ミニゲームアイテム"));
  for (const auto& [name, path] : Map().names) {
    // These two already have fixed rows above; without the skip they would appear twice.
    if (eng::EqualsIgnoreCase(name, "tealmark") || eng::EqualsIgnoreCase(name, "metalpipe")) continue;
    if (!eng::Templates::Exists(path)) continue;
    entries.push_back(Entry{name, PrettyName(name), path, Categorize(path), ZQSevenAddedElements::DescriptionFor(path), -1});
  }
  const std::string dummyText =
      ZQBuilderDummy::DescriptionForCurrentLanguage() + "\n" +
      L4::L4("사용량(전체 체력): ", "Usage (total HP): ", "用量（总生命值）：", "使用量（総HP）：") +
      Rounded(ZQBuilderDummy::EstimatedTotalHealth());
  fixed(ZQBuilderDummy::StaticKey, ZQBuilderDummy::StaticName, "LIFE/NPC", dummyText);
  fixed(ZQBuilderDummy::AiKey, ZQBuilderDummy::AiName, "LIFE/NPC", dummyText);
  // Sorts by category key, then by lower-cased display name. Being stable, it leaves rows with
  // equal names in the order they were added.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.Category != b.Category) return a.Category < b.Category;
    return eng::ToLower(a.Name) < eng::ToLower(b.Name);
  });
}

// ---------------------------------------------------------------------------
// Placement

bool ZQBuilderMode::Allowed() { return ZQMultiplayerState::Enabled && X::LocalIsAdmin(); }

bool ZQBuilderMode::Active() { return instance && instance->active; }

// Opening fills the catalogue at once, so its rows exist before anything reads them; closing also
// shuts the drawing menu. Update takes active back as soon as Allowed turns false.
void ZQBuilderMode::Toggle() {
  if (!instance || !X::LocalIsAdmin()) return;
  instance->active = !instance->active;
  if (!instance->active) ZQBuilderBlockPainter::CloseDrawingMenu();
  else instance->EnsureCatalog();
}

std::string ZQBuilderMode::NewNetworkId() {
  std::string out;
  // Eight hexadecimal digits and the terminating zero.
  char buf[9];
  for (int i = 0; i < 4; ++i) {
    const auto word = static_cast<unsigned>(eng::Random::Range(0, 0x10000)) << 16 |
                      static_cast<unsigned>(eng::Random::Range(0, 0x10000));
    // The padding keeps leading zeros, so halves 0x00ab and 0x0012 give "00ab0012" and four words
    // always fill 32 digits.
    std::snprintf(buf, sizeof buf, "%08x", word);
    out += buf;
  }
  return out;
}

eng::Vector2 ZQBuilderMode::GetPlacementPoint(Body* body) {
  eng::Camera* cam = eng::Camera::main();
  // The mouse counts y from the bottom of the screen, while the window rectangles count from the
  // top; hence the flip in the next check.
  const eng::Vector3 m = eng::Input::mousePosition();
  // A mouse that chose the entry rests on the builder's own window or buttons: the point under it
  // would hide the object behind them, so it goes in front of the body instead.
  const bool overOwnGui = IsPointerOverBuilderGui({m.x, static_cast<float>(eng::Screen::height()) - m.y});
  if (cam && eng::Input::mousePresent() && !overOwnGui && m.x >= 0 && m.y >= 0 && m.x <= eng::Screen::width() &&
      m.y <= eng::Screen::height()) {
    // Depth from the camera to the plane z = 0, where objects are placed: a camera at z = -10
    // needs 10.
    const float z = std::abs(cam->transform().position().z);
    const eng::Vector3 p = cam->ScreenToWorldPoint({m.x, m.y, z});
    return {p.x, p.y};
  }
  if (!body) return {};
  const eng::Vector3 p = body->transform().position();
  // A body at (10, 5) facing left gives (7, 5.5).
  return {p.x + (body->isRight ? 3.0f : -3.0f), p.y + 0.5f};
}

// Moves only templates whose BuildingEntity requires ground. Every other key, and any failure on
// the way, returns the requested point unchanged.
eng::Vector2 ZQBuilderMode::ResolveAuthoritativeSpawnPosition(const std::string& resourceKey, eng::Vector2 requested) {
  const std::string path = FindResourcePrefab(resourceKey);
  if (path.empty() || !Traits(path).groundBound) return requested;
  const int layer = eng::LayerMask::NameToLayer("Ground");
  // A negative layer must not reach the shift below, where it would be undefined behaviour.
  if (layer < 0) return requested;
  const eng::Vector2 d = NaturalGroundDirection(resourceKey);
  const float o = NaturalGroundOffset(resourceKey);
  // Starts 6 units back from the request, so a point chosen slightly inside the ground still finds
  // its surface, and reaches 18 units beyond it. For a bananaplant at y = 10 the ray runs from 16
  // down to -8.
  eng::RaycastHit2D hit = eng::Physics2D::Raycast(requested - d * 6.0f, d, 24, 1u << layer);
  // A hit at y = 3 puts that bananaplant at 3 + 0.4 = 3.4.
  return hit ? hit.point - d * o : requested;
}

// Gives each collider's object a link back to its owner. An existing proxy is reused, so several
// colliders on one object share it and a repeated call only sets the owner again. Colliders added
// afterwards need another call.
void ZQBuilderMode::AttachHitProxies(ZQBuilderPlaced* owner) {
  if (!owner) return;
  for (eng::Collider2D* c : owner->gameObject()->GetComponentsInChildren<eng::Collider2D>(true)) {
    auto* proxy = c->gameObject()->GetComponent<ZQBuilderPlacedHitProxy>();
    if (!proxy) proxy = c->gameObject()->AddComponent<ZQBuilderPlacedHitProxy>();
    proxy->owner = owner;
  }
}

// Tries dummy keys, then minigame items, then templates. The position is used as given; snapping
// to the ground belongs to ResolveAuthoritativeSpawnPosition. Returns null if nothing could be
// made.
eng::GameObject* ZQBuilderMode::SpawnFromNetwork(const std::string& key, float x, float y, float rotation,
                                                 const std::string& networkId) {
  eng::GameObject* go = nullptr;
  std::string templateName;
  if (ZQBuilderDummy::IsDummyKey(key)) {
    go = ZQBuilderDummy::Spawn(key, {x, y}, rotation);
  } else if (ZQSevenMinigameItemsBootstrap::IsKnown(key)) {
    Item* item = ZQSevenMinigameItemsBootstrap::Spawn(eng::ToLower(key), {x, y});  // the catalogue's spelling
    go = item ? item->gameObject() : nullptr;
    templateName = eng::ToLower(key);
  } else {
    const std::string path = FindResourcePrefab(key);
    if (path.empty()) return nullptr;
    go = eng::Templates::Instantiate(path, {x, y, 0}, rotation);
    templateName = ZQSevenAddedElements::TemplateName(path);
  }
  if (!go) return nullptr;
  auto* placed = go->GetComponent<ZQBuilderPlaced>();
  if (!placed) placed = go->AddComponent<ZQBuilderPlaced>();
  if (auto* b = go->GetComponent<BuildingEntity>(); b && b->requireGround && WorldGeneration::world) {
    const eng::Vector2 d = NaturalGroundDirection(key);
    const float o = NaturalGroundOffset(key);
    const eng::Vector3 p = go->transform().position();
    // Undoes the offset to get back to the surface, then goes half a unit into the block. The
    // bananaplant at 3.4 gives 3.4 - 0.4 - 0.5 = 2.5, inside the block whose top is at 3.
    b->blockPlacedOn = WorldGeneration::world->WorldToBlockPos(eng::Vector2{p.x, p.y} + d * o + d * 0.5f);
  }
  // Keeps the key as received, since the snapshot sends it on and the other side has to resolve it
  // again.
  placed->resourceKey = key;
  placed->networkId = networkId;
  placed->deleteRequested = false;
  if (ZQBuilderDummy::IsDummyKey(key)) go->SetName("ZQBuilder_" + ZQBuilderDummy::DisplayNameFor(key));
  else go->SetName("ZQBuilder_" + (templateName.empty() ? key : templateName));
  AttachHitProxies(placed);
  return go;
}

namespace {
// Destroy is deferred, so objects already waiting for it are left out; otherwise they could be
// removed twice or sent to a joining player. Inactive objects are left out as well.
std::vector<ZQBuilderPlaced*> PlacedInScene() {
  std::vector<ZQBuilderPlaced*> out;
  for (ZQBuilderPlaced* p : eng::Engine::FindObjectsOfType<ZQBuilderPlaced>())
    if (p->gameObject()->activeInHierarchy() && !p->gameObject()->pendingDestroy()) out.push_back(p);
  return out;
}
}  // namespace

bool ZQBuilderMode::RemoveLocalById(const std::string& networkId) {
  // Objects that UseEntry puts into a slot have an empty id, so a blank request would otherwise
  // delete one of them.
  if (eng::Trim(networkId).empty()) return false;
  for (ZQBuilderPlaced* p : PlacedInScene()) {
    if (p->networkId != networkId || p->gameObject()->pendingDestroy()) continue;
    // Set before Destroy, so the mark is already there when the object goes. At most one object is
    // removed per call.
    p->deleteRequested = true;
    eng::Engine::Destroy(p->gameObject());
    return true;
  }
  return false;
}

// Sends no message itself and, unlike RemoveLocalById, leaves deleteRequested alone.
void ZQBuilderMode::ClearLocalOnly() {
  for (ZQBuilderPlaced* p : PlacedInScene()) eng::Engine::Destroy(p->gameObject());
}

void ZQBuilderMode::SendWorldSnapshotToPlayer(int playerId) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // Only the simulation authority may describe the world; on other devices the call does nothing.
  if (!rt || !rt->IsSimulationAuthority()) return;
  Body* local = X::GetLocalBody();
  for (ZQBuilderPlaced* p : PlacedInScene()) {
    if (eng::Trim(p->resourceKey).empty()) continue;
    // Skips what the local body carries, as that is not an object standing in the world.
    if (local && p->transform().IsChildOf(&local->transform())) continue;
    // Locally made items get their id here, on first being sent. It is stored on the object, so
    // later snapshots to other players repeat the same one.
    if (eng::Trim(p->networkId).empty()) p->networkId = NewNetworkId();
    const eng::Vector3 pos = p->transform().position();
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below, while 450 becomes 90.
    float rot = std::fmod(p->transform().rotation(), 360.0f);
    if (rot < 0) rot += 360;
    // The field order is key, x, y, rotation, id; the receiving side has to read it the same way.
    rt->SendExtensionToPlayer(playerId, "BSP|" + X::E(p->resourceKey) + "|" + X::F(pos.x) + "|" + X::F(pos.y) + "|" +
                                            X::F(rot) + "|" + X::E(p->networkId));
  }
  ZQBuilderBlockPainter::SendWorldSnapshotToPlayer(playerId);
}

// The order of the checks matters: rows without a template must be caught by key before the empty
// Prefab ends the method.
void ZQBuilderMode::UseEntry(const Entry* entry) {
  Body* body = X::GetLocalBody();
  if (!entry || !body) return;
  // Only block rows have an id of 1 or more.
  if (entry->BlockId >= 1) {
    ZQBuilderBlockPainter::OpenDrawingMenu(static_cast<uint16_t>(entry->BlockId), entry->Name);
    return;
  }
  ZQBuilderBlockPainter::CloseDrawingMenu();
  // Asks the session for the object instead of making it here. The point is read when the lambda
  // runs, so it follows the current mouse.
  auto request = [&] {
    const eng::Vector2 p = GetPlacementPoint(body);
    X::RequestBuilderSpawn(entry->Key, p.x, p.y, 0);
  };
  const eng::Vector3 bp = body->transform().position();
  const eng::Vector3 beside{bp.x + 0.7f, bp.y, 0};
  // With no free slot the item is not destroyed but stays in the world beside the body.
  auto intoSlot = [&](Item* item) {
    if (!item) return;
    if (auto slot = body->FirstEmptySlot()) body->PickUpItem(item, *slot, true);
  };
  if (ZQBuilderDummy::IsDummyKey(entry->Key)) {
    request();
    return;
  }
  if (eng::EqualsIgnoreCase(entry->Key, "tealmark")) {
    intoSlot(ZQTealmarkBootstrap::SpawnTealmark(beside));
    return;
  }
  if (ZQSevenMinigameItemsBootstrap::IsKnown(entry->Key)) {
    intoSlot(ZQSevenMinigameItemsBootstrap::Spawn(eng::ToLower(entry->Key), beside));
    return;
  }
  if (eng::EqualsIgnoreCase(entry->Key, "metalpipe")) {
    intoSlot(ZQMetalPipeBootstrap::SpawnMetalPipe(beside));
    return;
  }
  if (entry->Prefab.empty()) return;
  // An item goes straight into the hand only if a slot is free; with full slots it is requested as
  // a world object like any other template.
  if (Traits(entry->Prefab).hasItem && body->FirstEmptySlot()) {
    eng::GameObject* go = eng::Templates::Instantiate(entry->Prefab, beside, 0);
    if (!go) return;
    auto* placed = go->GetComponent<ZQBuilderPlaced>();
    if (!placed) placed = go->AddComponent<ZQBuilderPlaced>();
    placed->resourceKey = entry->Key;
    // No id was assigned for this local object, so one left over from the template must not
    // remain.
    placed->networkId.clear();
    AttachHitProxies(placed);
    if (Item* item = go->GetComponent<Item>()) {
      intoSlot(item);
    } else {
      // The instance turned out to have no Item, so it is discarded and the normal request takes
      // its place.
      eng::Engine::Destroy(go);
      request();
    }
    return;
  }
  request();
}

// ---------------------------------------------------------------------------
// Life

void ZQBuilderMode::Awake() {
  instance = this;
  if (!gameObject()->GetComponent<ZQBuilderBlockPainter>()) gameObject()->AddComponent<ZQBuilderBlockPainter>();
  ZQGameplayUiInputGuard::overlays.builderMode = [](eng::Vector2 p) { return ShouldBlockScreenPoint(p); };
}

void ZQBuilderMode::OnDestroy() {
  ReleaseUiTouches();
  // A newer instance may already have taken over in its own Awake; its pointer and input hook must
  // then survive this one's end.
  if (instance == this) {
    instance = nullptr;
    ZQGameplayUiInputGuard::overlays.builderMode = nullptr;
  }
}

void ZQBuilderMode::Update() {
  if (!Allowed()) {
    active = false;
  } else if (active && catalogLanguageGeneration != ZQLanguageRuntime::Generation()) {
    scanned = false;
    EnsureCatalog();
  }
  // Runs every frame, even while the builder is closed or not allowed.
  UpdateWindowInput();
}

// Start-up wiring: the session layer reaches the builder only through the functions stored here.
void ZQBuilderMode::Install() {
  eng::Statics::RegisterReset("ZQBuilderMode.instance", [] { instance = nullptr; });
  ZQMultiplayerBootstrap::RegisterModuleType("ZQBuilderMode", ZQMultiplayerBootstrap::ComponentModule<ZQBuilderMode>());
  auto& s = X::services();
  s.newNetworkId = [] { return NewNetworkId(); };
  s.spawnFromNetwork = [](const std::string& key, float x, float y, float rot, const std::string& id) {
    SpawnFromNetwork(key, x, y, rot, id);
  };
  // Adapts the vector result to the service's form, which overwrites x and y in place.
  s.resolveSpawnPosition = [](const std::string& key, float& x, float& y) {
    const eng::Vector2 p = ResolveAuthoritativeSpawnPosition(key, {x, y});
    x = p.x;
    y = p.y;
  };
  s.removeLocalById = [](const std::string& id) { RemoveLocalById(id); };
  s.builderClearLocalOnly = [] { ClearLocalOnly(); };
  s.sendBuilderSnapshotToPlayer = [](int32_t player) { SendWorldSnapshotToPlayer(player); };
  // The host's "give" makes the builder's objects by catalogue key, else the game's own ids.
  s.createResource = [](const std::string& key, float x, float y) -> eng::GameObject* {
    const std::string path = FindResourcePrefab(key);
    // Adds no ZQBuilderPlaced of its own, unlike SpawnFromNetwork, so being tracked for removal
    // and snapshots does not follow from this path.
    if (!path.empty()) return eng::Templates::Instantiate(path, {x, y, 0}, 0);
    return Utils::Create(key, x, y);
  };
  ZQBuilderBlockPainter::Install();
}
