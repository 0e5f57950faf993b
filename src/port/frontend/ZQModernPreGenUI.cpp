/*
 * Replaces the game's menu front end with one component, installed when the menu scene loads.
 * StartUp waits for the game's PreRunScript, hides its screens and picks the first page; from then
 * on Update moves the fade, turns alerts into toasts and matches finished touches against the
 * registered regions. Each hit goes through Execute, which changes page or modal or calls back
 * into PreRunScript, so that object must stay alive though its canvases are off. The component
 * destroys itself once another scene is active.
 */
#include "mods/ZQModManagerUI.h"
#include "port/frontend/ZQModernPreGenUI.h"

#include <algorithm>

#include "core/ConsoleScript.h"
#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiCanvas.h"
#include "port/frontend/ZQ101RunSettingsOverlay.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQLanguageV106.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "run/MenuWidgets.h"
#include "run/SaveSystem.h"
#include "run/PreRunScript.h"
#include "run/ScrollableText.h"
#include "run/StoryPictures.h"
#include "tutorial/TutorialHandler.h"

bool ZQModernPreGenUI::sessionIntroFinished = false;
// Stays true once the scene listener is registered, so a later InstallAfterLoad adds no second
// one; only the reset clears it.
bool ZQModernPreGenUI::installing = false;
ZQModernPreGenUI* ZQModernPreGenUI::currentMenu = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQModernPreGenUI", [] {
    ZQModernPreGenUI::sessionIntroFinished = false;
    ZQModernPreGenUI::installing = false;
    ZQModernPreGenUI::currentMenu = nullptr;
  });
  return true;
}();

float Now() { return eng::Time::unscaledTime(); }
}  // namespace

std::string ZQModernPreGenUI::L(const std::string& ko, const std::string& en) { return ZQPortLocaleV106::L(ko, en); }

float ZQModernPreGenUI::UiScale(eng::Vector2 screen) {
  // The smaller ratio decides, so the layout fits both ways: 1280 x 720 gives 0.667, while 3840 x
  // 2160 gives 2 and is held at 1.45.
  return std::clamp(std::min(screen.x / 1920.0f, screen.y / 1080.0f), 0.56f, 1.45f);
}

// --- Installation -----------------------------------------------------------------

void ZQModernPreGenUI::TryInstall(const std::string& sceneName) {
  (void)kReset;
  if (!eng::EqualsIgnoreCase(sceneName, kMenuScene)) return;
  if (eng::Engine::FindObjectOfType<ZQModernPreGenUI>(true)) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQModernPreGenUI>();
}

void ZQModernPreGenUI::InstallAfterLoad() {
  auto& e = eng::Engine::current();
  if (e.activeScene()) TryInstall(e.activeScene()->name());
  if (installing) return;
  installing = true;
  e.AddSceneLoadedListener([](const std::string& name, eng::LoadSceneMode) { TryInstall(name); });
}

bool ZQModernPreGenUI::IsMainPage() {
  if (ZQPostSplashIntro::IsPlaying || !currentMenu) return false;
  return currentMenu->initialized && currentMenu->page == Page::Menu && currentMenu->modal == Modal::None;
}

// --- Lifecycle ------------------------------------------------------------------------

void ZQModernPreGenUI::Awake() {
  currentMenu = this;
  HideOriginalFrontEndImmediately();
}

void ZQModernPreGenUI::Start() { StartRoutine(StartUp()); }

eng::Routine ZQModernPreGenUI::StartUp() {
  for (int i = 0; i < 180; ++i) {
    if (!menu) {
      for (auto* p : eng::Engine::FindObjectsOfType<PreRunScript>(false))
        if (p->enabled()) {
          menu = p;
          break;
        }
    }
    // The wait comes before the test, so even a menu found at once gets one more frame before it
    // is taken over.
    co_await eng::NextFrame();
    if (menu) break;
  }
  if (!menu) {
    SetEnabled(false);
    co_return;
  }
  pixel = eng::Texture::Create(1, 1, eng::Color::white());
  pixel->name = "ZQ Modern Menu Pixel";
  RefreshUiFont(true);
  TakeOverBrokenFrontEnd();
  RefreshLanguage();
  // A nonzero skipintro also marks the intro as finished. Without it the warning page shows until
  // sessionIntroFinished is set; the flag is static, so coming back to the menu goes straight to
  // Page::Menu.
  if (ZQPrefs::GetInt("skipintro") != 0) {
    sessionIntroFinished = true;
    modal = Modal::None;
    page = Page::Menu;
  } else {
    page = sessionIntroFinished ? Page::Menu : Page::Warning;
  }
  pageEnteredAt = Now();
  // Starts covered; Update then lowers the fade by 2.8 a second, so the page is clear after about
  // 0.36 seconds.
  fade = 1;
  seenAlertCount = menu->alertCount;
  // Set last, because Update and IsMainPage rely on it to know that menu and the page are ready.
  initialized = true;
}

void ZQModernPreGenUI::OnDestroy() {
  if (currentMenu == this) currentMenu = nullptr;
  if (ConsoleScript* c = console.get()) c->SetEnabled(consoleWasEnabled);
  pixel.reset();
}

void ZQModernPreGenUI::HideOriginalFrontEndImmediately() {
  eng::Scene* own = gameObject()->scene();
  for (auto* p : eng::Engine::FindObjectsOfType<PreRunScript>(true)) {
    if (p->gameObject()->scene() != own) continue;
    // A canvas may sit on any parent, so the walk goes up to the root. Only the components are
    // disabled: the objects stay active, and PreRunScript remains usable for the calls made from
    // Execute.
    for (eng::GameObject* g = p->gameObject(); g; g = g->parent()) {
      if (auto* c = g->GetComponent<eng::ui::Canvas>()) c->SetEnabled(false);
      if (auto* r = g->GetComponent<eng::ui::GraphicRaycaster>()) r->SetEnabled(false);
    }
  }
}

void ZQModernPreGenUI::TakeOverBrokenFrontEnd() {
  if (menu->contentWarning) menu->contentWarning->SetActive(false);
  if (menu->runSettingsScreen) menu->runSettingsScreen->SetActive(false);
  HideOriginalFrontEndImmediately();
  eng::Scene* own = gameObject()->scene();
  // The game's menu buttons.
  for (auto* b : eng::Engine::FindObjectsOfType<AdaptiveButton>(true))
    if (b->gameObject()->scene() == own) b->gameObject()->SetActive(false);
  // The game's menu decorations, by name.
  const char* names[] = {"MenuBackground", "Logo",       "LANGWARNING", "Version",    "VersionWarning",
                         "LangageSelect",  "Button (9)", "Button (10)", "Button (11)", "Text (TMP) (18)"};
  eng::Engine::current().ForEachObject([&](eng::GameObject* g) {
    if (g->scene() != own) return;
    for (const char* n : names)
      if (g->name() == n) g->SetActive(false);
  });
  // The developer console stays closed while the menu is up.
  ConsoleScript* c = ConsoleScript::instance ? ConsoleScript::instance : eng::Engine::FindObjectOfType<ConsoleScript>(true);
  if (c) {
    console = eng::Handle<ConsoleScript>(c);
    consoleWasEnabled = c->enabled();
    c->active = false;
    if (c->consoleCanvas) c->consoleCanvas->SetActive(false);
    c->SetEnabled(false);
  }
}

void ZQModernPreGenUI::RefreshLanguage() { lastLanguageGeneration = ZQLanguageRuntime::Generation(); }

void ZQModernPreGenUI::RefreshUiFont(bool force) {
  std::string code;
  // Both lookups may throw; the menu then goes on with EN and an empty font pointer.
  try {
    code = ZQLanguageRuntime::CurrentCode();
  } catch (...) {
  }
  if (code.empty()) code = "EN";
  if (!force && hasUiFont && eng::EqualsIgnoreCase(uiFontLocale, code)) return;
  eng::FontPtr f;
  try {
    f = ZQKoreanFontBootstrap::GetLegacyFontForLocale(code);
  } catch (...) {
  }
  if (hasUiFont && f == uiFont && eng::EqualsIgnoreCase(uiFontLocale, code)) return;
  uiFont = f;
  uiFontLocale = code;
  // Set even for a null font, so a failed lookup is not repeated until the locale changes or a
  // refresh is forced.
  hasUiFont = true;
  titleStyle_.reset();
  styleScreenHeight = -1;
}

bool ZQModernPreGenUI::OtherOverlayOpen() const {
  // The game's own tutorial-warning panel stands in front of the menu while it shows.
  if (ZQModManagerUI::IsOpen()) return true;  // the mod window stands in front and takes the touches
  return menu && menu->tutorialWarning && menu->tutorialWarning->activeInHierarchy();
}

void ZQModernPreGenUI::Update() {
  if (!initialized) return;
  auto* scene = eng::Engine::current().activeScene();
  if (!scene || !eng::EqualsIgnoreCase(scene->name(), kMenuScene)) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  if (ZQLanguageRuntime::Generation() != lastLanguageGeneration) {
    RefreshLanguage();
    styleScreenHeight = -1;
  }
  float target = transitionRunning ? 1.0f : 0.0f;
  float step = 2.8f * eng::Time::unscaledDeltaTime();
  // During a transition this adds to the 3.8 a second of TransitionTo, about 6.6 together:
  // covering takes some 0.15 seconds, uncovering 0.36. The min and max stop the fade exactly at
  // its target.
  fade = fade < target ? std::min(target, fade + step) : std::max(target, fade - step);
  if (menu && menu->alertCount != seenAlertCount) {
    seenAlertCount = menu->alertCount;
    ShowToast(menu->lastAlert);
  }
  if (!ScrollableText::textExists()) HandleTouchInput();
  // Closes the game's own run settings again if they show up while neither the overlay is open nor
  // the router allows them.
  if (!ZQ101RunSettingsOverlay::IsOpen() && !ZQSevenSettingsRouter::AllowNativeSettings && menu && menu->runSettingsScreen &&
      menu->runSettingsScreen->activeSelf())
    menu->runSettingsScreen->SetActive(false);
}

void ZQModernPreGenUI::HandleTouchInput() {
  if (ZQ101RunSettingsOverlay::IsOpen() || OtherOverlayOpen() || Now() < suppressTapsUntil ||
      ZQSevenSettingsRouter::AllowNativeSettings || ZQSevenSettingsRouter::IsSettingsOpen())
    return;
  try {
    int n = eng::Input::touchCount();
    for (int i = 0; i < n; ++i) {
      eng::Touch t = eng::Input::GetTouch(i);
      if (t.phase != eng::TouchPhase::Ended) continue;
      // Touches count y from the bottom, regions from the top: on a 1080 high screen a touch at y
      // = 1000 becomes 80.
      eng::Vector2 p{t.position.x, screen_.y - t.position.y};
      // The search runs backwards, so where regions overlap the one registered later takes the
      // tap; a disabled one lets it through to those below.
      for (auto it = touchRegions.rbegin(); it != touchRegions.rend(); ++it) {
        const eng::Rect& r = it->rect;
        if (p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height && it->enabled) {
          Execute(it->action);
          return;
        }
      }
      // On the warning page a tap that hits no enabled region continues too. At most one finished
      // touch is handled per call.
      if (page == Page::Warning) Execute(UiAction::WarningContinue);
      return;
    }
  } catch (...) {
  }
}

void ZQModernPreGenUI::RegisterTouch(const eng::Rect& r, UiAction a, bool enabled) {
  touchRegions.push_back({r, a, enabled});
}

// --- Transitions ------------------------------------------------------------------------

void ZQModernPreGenUI::BeginTransition(Page next) {
  if (transitionRunning) return;
  StartRoutine(TransitionTo(next));
}

eng::Routine ZQModernPreGenUI::TransitionTo(Page next) {
  transitionRunning = true;
  while (fade < 0.995f) {
    fade = std::min(1.0f, fade + 3.8f * eng::Time::unscaledDeltaTime());
    co_await eng::NextFrame();
  }
  // The page is swapped only when the fade covers it. The loop ends at 0.995, so the fade is then
  // set to a full 1 for Update to lower.
  page = next;
  pageEnteredAt = Now();
  fade = 1;
  transitionRunning = false;
}

// --- Actions ----------------------------------------------------------------------------

void ZQModernPreGenUI::ShowToast(const std::string& message) {
  toast = message;
  toastUntil = Now() + 2.8f;
}

void ZQModernPreGenUI::OpenRunSettings() {
  modal = Modal::None;
  ZQ101RunSettingsOverlay::Open(menu);
}

void ZQModernPreGenUI::ChangeLanguage(const std::string& code) {
  // Set before the attempt, so even a failed change counts as having passed the intro.
  sessionIntroFinished = true;
  std::string error;
  if (ZQLanguageV106::Apply(code, error)) {
    RefreshLanguage();
    styleScreenHeight = -1;
    pageEnteredAt = Now();
    ShowToast(L("언어가 적용되었습니다", "Language has been applied"));
  } else {
    ShowToast(L("언어 변경에 실패했습니다", "Could not change language"));
  }
}

void ZQModernPreGenUI::Execute(UiAction action) {
  float now = Now();
  // The same action within 0.22 seconds counts as one press; a different action passes at once. A
  // refused repeat does not restart the time, while an action dropped for a running transition
  // does.
  if (action == lastAction && now - lastActionAt < 0.22f) return;
  lastAction = action;
  lastActionAt = now;
  if (transitionRunning) return;
  const int courses = static_cast<int>(TutorialHandler::availableCourses().size());
  switch (action) {
    case UiAction::None:
      break;
    case UiAction::WarningContinue:
      sessionIntroFinished = true;
      page = Page::Menu;
      pageEnteredAt = now;
      fade = 0;
      if (menu) menu->TryLore();
      break;
    case UiAction::StoryReplay: {
      const std::vector<eng::SpritePtr> intro = story_pictures::Intro();
      ScrollableText::CreateText(Locale::GetOther("startlorenote"), true, &intro, nullptr);
      break;
    }
    case UiAction::NewGame:
      if (ZQPrefs::GetInt("ZQSevenTutorialBasicDone") == 0 && ZQPrefs::GetInt("ZQSevenTutorialWarningSeen") == 0) {
        // Marked as seen before the dialog shows, so the next NewGame goes to the run settings
        // however this one was closed.
        ZQPrefs::SetInt("ZQSevenTutorialWarningSeen", 1);
        ZQPrefs::Save();
        modal = Modal::TutorialWarning;
      } else {
        OpenRunSettings();
      }
      break;
    case UiAction::Continue:
      if (!SaveSystem::HasSave()) {
        ShowToast(L("저장된 탐험이 없습니다", "No saved exploration was found"));
      } else {
        modal = Modal::None;
        if (menu) menu->LoadRun();
      }
      break;
    case UiAction::Multiplayer:
      // A routine stopped here could not reset transitionRunning itself, so that and the fade are
      // put to rest by hand.
      StopAllRoutines();
      transitionRunning = false;
      fade = 0;
      page = Page::Multiplayer;
      pageEnteredAt = now;
      break;
    case UiAction::Tutorial:
      modal = Modal::TutorialConfirm;
      pageEnteredAt = now;
      break;
    case UiAction::Settings:
      if (!ZQSevenSettingsRouter::OpenFromMain()) ShowToast(L("설정 화면을 열 수 없습니다", "Could not open Settings"));
      break;
    case UiAction::Music:
      if (menu && !menu->OpenCustomMusicFolder())
        ShowToast(L("음악 폴더를 열 수 없습니다.", "Could not open the music folder."));
      break;
    case UiAction::Quit:
      if (menu) menu->Quit();
      break;
    case UiAction::LanguageKorean: ChangeLanguage(ZQLanguageV106::Korean); break;
    case UiAction::LanguageEnglish: ChangeLanguage(ZQLanguageV106::English); break;
    case UiAction::LanguageChinese: ChangeLanguage(ZQLanguageV106::ChineseSimplified); break;
    case UiAction::LanguageJapanese: ChangeLanguage(ZQLanguageV106::Japanese); break;
    case UiAction::LanguageSpanish: ChangeLanguage(ZQLanguageV106::Spanish); break;
    case UiAction::TutorialStart: {
      int deepest = ZQPrefs::GetInt("deepestlayer");
      selectedTutorialCourse = std::clamp(selectedTutorialCourse, 0, courses - 1);
      const auto& course = TutorialHandler::availableCourses()[static_cast<size_t>(selectedTutorialCourse)];
      // A locked course keeps the dialog open: with a deepest layer of 1 and a required layer of 2
      // a toast shows and nothing is saved.
      if (deepest < course.requiredLayer) {
        ShowToast(Locale::GetOther(course.key + "unlock"));
        break;
      }
      modal = Modal::None;
      ZQPrefs::SetInt("ZQSevenTutorialCourse", selectedTutorialCourse);
      ZQPrefs::SetInt("ZQSevenTutorialFromModern", 1);
      ZQPrefs::SetInt("tutorial", 1);
      ZQPrefs::SetInt("radlinedisable", 0);
      ZQPrefs::Save();
      if (menu) menu->StartTutorial();
      break;
    }
    case UiAction::TutorialBack:
      modal = Modal::None;
      break;
    case UiAction::TutorialPrev:
      // Adding courses first keeps the value from going negative: from 0 with 3 courses, (0 + 3 -
      // 1) % 3 = 2.
      selectedTutorialCourse = (selectedTutorialCourse + courses - 1) % courses;
      break;
    case UiAction::TutorialNext:
      selectedTutorialCourse = (selectedTutorialCourse + 1) % courses;
      break;
    case UiAction::TutorialWarningTrain:
      selectedTutorialCourse = 0;
      modal = Modal::TutorialConfirm;
      break;
    case UiAction::TutorialWarningSkip:
      OpenRunSettings();
      break;
  }
}

std::string ZQModernPreGenUI::WarningText() {
  std::string text = Locale::GetOther("discretionwarning");
  std::string lower = eng::ToLower(text);
  // The offset found in the lower-case copy is used on the original text, so ToLower has to keep
  // the byte length. What follows the last colour tag is taken as the closing prompt.
  size_t tag = lower.rfind("<color=");
  if (tag == std::string::npos) return text;
  size_t close = text.find('>', tag);
  if (close == std::string::npos) return text;
  std::string tail = text.substr(close + 1);
  // Closing tags in the prompt go, since the return adds one of its own; 8 is the length of that
  // tag.
  for (size_t p; (p = tail.find("</color>")) != std::string::npos;) tail.erase(p, 8);
  tail = eng::Trim(tail);
  if (eng::Application::isMobilePlatform()) {
    std::string code = ZQLanguageV106::CurrentCode();
    // Both zh-CN and zh_TW become zh; without a separator the whole code is kept. A language not
    // listed below keeps its own prompt.
    code = eng::ToLower(code.substr(0, code.find_first_of("-_")));
    if (code == "ko") tail = "화면을 터치해 계속하기";
    else if (code == "en") tail = "Tap to continue";
    else if (code == "zh") tail = "轻触屏幕继续";
    else if (code == "ja") tail = "画面をタップして続ける";
    else if (code == "es") tail = "Toca la pantalla para continuar";
  }
  // For a text of Beware and then a red Press any key, a phone set to en gets Beware and then a
  // grey Tap to continue.
  return text.substr(0, tag) + "<color=#BFBFBF>" + tail + "</color>";
}
