/*
 * Keeps the row of status icons in step with the body by rebuilding it from scratch about twice a
 * second. Install hooks up the setting and a scene listener, which calls CreateRow when the game
 * scene loads. UpdateMoodles then records the types of the icons present, destroys them and adds
 * new ones from BuildRow. That order matters, because AddMoodle uses the recorded types to tell a
 * new condition from one already on display.
 */
#include "body/MoodleManager.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "body/Body.h"
#include "body/Moodle.h"
#include "body/MoodChangeSounds.h"
#include "body/MoodlePictures.h"
#include "body/WoundViewPictures.h"
#include "core/Locale.h"
#include "core/Settings.h"
#include "core/UITooltip.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

MoodleManager* MoodleManager::main = nullptr;
bool MoodleManager::alwaysShowHidden = false;

namespace {
namespace ui = eng::ui;

}  // namespace

// Called from the health panel's registration, which the game's controller links.
void MoodleManager::Install() {
  // Makes repeated calls harmless: a second installer would add a second listener, and each scene
  // load would then create two rows.
  static bool done = false;
  if (done) return;
  done = true;
  {
    eng::Statics::RegisterReset("MoodleManager.settings", [] { MoodleManager::alwaysShowHidden = false; });
    MoodleManager::RegisterSettingsTargets();
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "MoodleManager.GameScene", [] {
      eng::Engine::current().AddSceneLoadedListener([](const std::string& name, eng::LoadSceneMode) {
        if (name == WorldGeneration::kGameScene) MoodleManager::CreateRow(PlayerCamera::main);
      });
    });
  }
}

namespace {

// The same curve as in Moodle.cpp, so a flash created in AddMoodle starts at the brightness that
// Moodle::Update continues from.
float PingPong(float t, float len) {
  const float m = std::fmod(t, 2 * len);
  return m <= len ? m : 2 * len - m;
}

// Replaces the first "<>" only and returns text without one unchanged: "Level <>" with "3" becomes
// "Level 3".
std::string Fill(std::string text, const std::string& value) {
  const auto at = text.find("<>");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

// Background colours per level: four of severity, four of good states, special, prosthesis.
const eng::Color kLevel[10] = {{0.85f, 0.8f, 0.35f, 1}, {0.9f, 0.6f, 0.25f, 1}, {0.85f, 0.35f, 0.2f, 1},
                               {0.7f, 0.1f, 0.12f, 1},  {0.35f, 0.6f, 0.35f, 1}, {0.3f, 0.7f, 0.45f, 1},
                               {0.25f, 0.75f, 0.6f, 1}, {0.3f, 0.85f, 0.75f, 1}, {0.55f, 0.35f, 0.8f, 1},
                               {0.5f, 0.55f, 0.6f, 1}};

}  // namespace

void MoodleManager::RegisterSettingsTargets() {
  Settings::RegisterTarget("showhiddenmoodles", [](const Setting& s) {
    const auto v = s.GetValue();
    // get_if gives null when the setting holds another type, and that then counts as false.
    const bool* b = std::get_if<bool>(&v);
    alwaysShowHidden = b && *b;
  });
}

bool MoodleManager::showSideMoodles() {
  // During a rebuild sideMoodles holds the flag of the entry being added, so main icons pass here
  // at once. Afterwards it keeps the flag of the last entry, so a row that does not end in a side
  // entry also returns true.
  if ((main && !main->sideMoodles) || alwaysShowHidden) return true;
  PlayerCamera* pc = PlayerCamera::main;
  // Falls back to 1 so that an unset scale does not lead to a division by zero.
  const float scale = PlayerCamera::uiScale > 0 ? PlayerCamera::uiScale : 1;
  if (ZQInput::mousePosition().y / scale < 100) return true;
  return pc && pc->woundView && pc->woundView->activeSelf();
}

MoodleContext MoodleManager::CurrentContext() {
  MoodleContext c;
  c.unchipped = WorldGeneration::unchipped();
  if (auto* w = WorldGeneration::world) {
    c.cutscene = w->cutsceneActive;
    c.biomeDepth = w->biomeDepth;
  }
  // This points at the camera's own data, not a copy, so a context must not be kept longer than
  // the camera.
  if (PlayerCamera::main) c.showInfection = &PlayerCamera::main->showInfection;
  return c;
}

void MoodleManager::Awake() {
  eng::ClaimSingleton(main, this, false);
  // Whatever the claim decided, the newest manager becomes the current one.
  main = this;
}

void MoodleManager::OnDestroy() { eng::ReleaseSingleton(main, this); }

void MoodleManager::Start() {
  if (!body && PlayerCamera::main) body = PlayerCamera::main->body;
}

void MoodleManager::Update() {
  // Unscaled, so the row keeps refreshing while game time stands still.
  updateTime -= eng::Time::unscaledDeltaTime();
  if (updateTime <= 0) UpdateMoodles();
}

void MoodleManager::UpdateMoodles() {
  // Cleared first so that a rebuild without entries does not inherit the flag of the previous row.
  sideMoodles = false;
  updateTime = 0.5f;
  if (!body && PlayerCamera::main) body = PlayerCamera::main->body;
  UpdatePrevMoodles();
  ClearMoodles();
  AddAllMoodles();
  // Goes down by one per rebuild, not per frame, so a value of 10 takes ten rebuilds, about five
  // seconds.
  if (body && body->overdoseIndex > 0) body->overdoseIndex--;
}

void MoodleManager::UpdatePrevMoodles() {
  prevMoodles.clear();
  if (!moodles) return;
  // The "+N" marker is also a child of the row but has no Moodle component, so it is passed over.
  for (auto& ch : moodles->gameObject()->children())
    if (auto* m = ch->GetComponent<Moodle>()) prevMoodles.push_back(m->type);
}

void MoodleManager::ClearMoodles() {
  if (moodles)
    for (auto& ch : moodles->gameObject()->children()) eng::Engine::Destroy(ch.get());
  // The marker was among the children just destroyed, so the pointer must be dropped with them.
  marker = nullptr;
  moodleCount = mainCount = 0;
}

void MoodleManager::AddAllMoodles() {
  if (!body) return;
  for (const MoodleEntry& e : BuildRow(*body, CurrentContext())) {
    // Must be set before AddMoodle, which reads it for the icon's isSide, its visibility and the
    // main count.
    sideMoodles = e.side;
    // Without a key of its own, the description is looked up under the name key plus "dsc": "pain"
    // leads to "paindsc".
    const std::string desc = Locale::GetMoodle(e.descKey.empty() ? e.nameKey + "dsc" : e.descKey);
    AddMoodle(e.level, e.icon, Locale::GetMoodle(e.nameKey), e.descValue.empty() ? desc : Fill(desc, e.descValue),
              e.critical, e.chippedOnly);
  }
  if (moodleCount > mainCount && moodles) {
    marker = eng::GameObject::Create("BonusMoodle", moodles->gameObject());
    auto* rt = marker->AddComponent<ui::RectTransform>();
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    // With 4 main icons this gives 4 * 70 - 10 = 270, close to the 280 where the next icon would
    // stand. The marker needs that place only while the side icons are hidden.
    rt->SetAnchoredPosition({mainCount * 70.0f - 10, 0});
    rt->SetSizeDelta({60, 40});
    auto* bg = marker->AddComponent<ui::Image>();
    bg->sprite = wound_pictures::White();
    bg->color = {0, 0, 0, 0.45f};
    bg->raycastTarget = false;
    auto* go = eng::GameObject::Create("Text", marker);
    go->AddComponent<ui::RectTransform>()->Stretch();
    auto* t = go->AddComponent<ui::Text>();
    t->fontSize = 28;
    t->raycastTarget = false;
    t->SetText("+" + std::to_string(moodleCount - mainCount));
    marker->AddComponent<BonusMoodleShowScript>();
  }
}

void MoodleManager::AddMoodle(int intensity, const std::string& icon, const std::string& name,
                              const std::string& desc, bool critical, bool chippedOnly) {
  // Leaves before the counters change, so a skipped icon makes no gap in the row and does not
  // raise the marker's number.
  if (chippedOnly && WorldGeneration::unchipped()) return;
  if (!moodles) return;
  const float now = eng::Time::unscaledTime();
  auto* go = eng::GameObject::Create("Moodle" + icon, moodles->gameObject());
  auto* rt = go->AddComponent<ui::RectTransform>();
  rt->SetAnchors({0, 0.5f}, {0, 0.5f});
  // The bob uses the same formula as Moodle::Update, so replacing a critical icon every half
  // second causes no visible jump.
  rt->SetAnchoredPosition({moodleCount * 70.0f, critical ? std::sin(now * 6) * 4 : 0.0f});
  rt->SetSizeDelta({64, 64});
  auto* bg = go->AddComponent<ui::Image>();
  if (intensity >= 0 && size_t(intensity) < backgroundIcons.size()) bg->sprite = backgroundIcons[size_t(intensity)];
  // A level outside the table takes the colour of level 3, the last of the severity colours.
  const eng::Color levelColour = intensity >= 0 && intensity < 10 ? kLevel[intensity] : kLevel[3];

  auto* tip = go->AddComponent<UITooltip>();
  // AddAllMoodles has already translated both texts, so the tooltip must not look them up again.
  tip->skipLocale = true;
  tip->tipName = critical ? "<color=\"red\">" + name : name;
  tip->tipDesc = desc;

  auto* m = go->AddComponent<Moodle>();
  // Icon and level together form the identity. When "pain1" turns into "pain2", it counts as new
  // and drops in again.
  m->type = icon + std::to_string(intensity);
  m->isSide = sideMoodles;
  m->levelColour = levelColour;

  auto* in = eng::GameObject::Create("MoodleInside", go);
  auto* irt = in->AddComponent<ui::RectTransform>();
  irt->SetAnchoredPosition({0, 0});
  irt->SetSizeDelta({48, 48});
  auto* inner = in->AddComponent<ui::Image>();
  // Uses find because indexing with an unknown name would insert an empty entry; such an icon
  // simply has no inner picture.
  auto found = icons.find(icon);
  inner->sprite = found != icons.end() ? found->second : nullptr;
  inner->raycastTarget = false;
  m->img = bg;
  m->img2 = inner;

  const bool show = showSideMoodles();
  // A critical side icon built while hidden gets neither flash nor bob. If the row is shown later,
  // they come with the next rebuild.
  if (critical && show) {
    auto* f = eng::GameObject::Create("Flash", go);
    auto* frt = f->AddComponent<ui::RectTransform>();
    frt->SetAnchoredPosition({0, 0});
    frt->SetSizeDelta({64, 64});
    auto* fi = f->AddComponent<ui::Image>();
    fi->sprite = flashSprite;
    fi->raycastTarget = false;
    fi->color = {1, 1, 1, PingPong(now * 2.5f, 1)};
    m->flash = fi;
    m->doWarningFlash = true;
  }
  // An icon that was not in the previous row starts 75 higher, 2.5 times as large and transparent;
  // Moodle::Update eases it into place. One that was there appears at rest, which hides the
  // rebuild.
  if (std::find(prevMoodles.begin(), prevMoodles.end(), m->type) == prevMoodles.end()) {
    rt->SetAnchoredPosition(rt->anchoredPosition() + eng::Vector2{0, 75});
    go->transform().SetLocalScale({2.5f, 2.5f, 2.5f});
    m->unTransparentTime = 0.5f;
  }
  // Hidden right away instead of waiting for the icon's first Update.
  if (!show) {
    bg->SetEnabled(false);
    inner->SetEnabled(false);
  }
  if (!sideMoodles) mainCount++;
  moodleCount++;
}

MoodleManager* MoodleManager::CreateRow(PlayerCamera* pc) {
  auto* root = eng::GameObject::Create("Moodle Canvas");
  auto* canvas = root->AddComponent<ui::Canvas>();
  canvas->SetSortingOrder(250);
  auto* scaler = root->AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1;
  root->AddComponent<ui::GraphicRaycaster>();
  auto* row = eng::GameObject::Create("Moodles", root);
  auto* rt = row->AddComponent<ui::RectTransform>();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 0.5f});
  rt->SetAnchoredPosition({60, -60});
  rt->SetSizeDelta({1400, 80});
  root->AddComponent<MoodChangeSounds>();
  auto* mm = root->AddComponent<MoodleManager>();
  // Icons are created under this transform; while it is null, AddMoodle adds nothing.
  mm->moodles = &row->transform();
  // One plain background for each of the ten kLevel entries; the visible colour comes from the
  // icon's levelColour.
  for (int i = 0; i < 10; ++i) mm->backgroundIcons.push_back(wound_pictures::White());
  mm->flashSprite = moodle_pictures::Flash();
  // These names are the keys AddMoodle looks up, so an icon name that BuildRow uses but this list
  // lacks is shown without a picture.
  for (const char* n : {"cargo", "barotrauma", "focused", "impendingdoom", "horrified", "tachycardia", "bradycardia",
                        "palpitations", "lastleg", "braindamage", "stroke", "cardiacarrest", "arrythmia",
                        "hypotension", "hypertension", "hypoventilation", "cantbreathe", "thoraxdestroyed",
                        "hemothorax", "pulmonaryembolism", "oxygen", "irradiated", "pain", "shock", "overdose",
                        "withdrawal", "stimulants", "concussion", "asleep", "unconscious", "confused",
                        "drugoverdose", "internalBleed", "maxbleeding", "heavybleeding", "bleeding", "smallbleeding",
                        "exertion", "brokenbone", "dislocation", "brokenneck", "brokenribs", "dislocatedjaw",
                        "dislocatedspine", "infected", "sepsis", "venom", "tired", "hunger", "thirst",
                        "overhydrated", "sick", "hot", "cold", "miserable", "depression", "gloomy", "sad", "happy",
                        "clawdamage", "hearingloss", "dirty", "encumbered", "wet", "loosescrews", "bentprosthesis",
                        "severematerialloss", "prosthetic", "highimmunity", "lowimmunity", "keratinbooster",
                        "underweight", "overweight", "trauma", "energized", "badsleep", "impairedspeech", "rnrs",
                        "rippedjaw", "amputation", "rippedeye", "fightorflight", "hollow"})
    mm->icons.emplace(n, moodle_pictures::Icon(n));
  // The body may still be missing here; Start and each rebuild try the camera again while it is
  // null.
  if (pc) mm->body = pc->body;
  return mm;
}
