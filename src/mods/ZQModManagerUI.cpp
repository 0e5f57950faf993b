/*
 * Runs the mod manager window as one persistent component whose open flag lives outside it. Open
 * sets the flag and creates the component if needed; Awake registers it as a modal that shows
 * according to that flag. While open, Update turns Escape into closing and finger drags into
 * scrolling, and OnGUI draws the cards and passes switches and deletions to ZQModManager. The two
 * share contentRect, scroll and blockClickUntil: drawing sets the area where a drag may begin, and
 * dragging briefly disables the cards.
 */
#include "mods/ZQModManagerUI.h"

#include "core/ScreenLayers.h"
#include "core/ZQInput.h"
#include "engine/gui/Stacking.h"

#include <algorithm>
#include <vector>

#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiEvent.h"
#include "engine/gui/GuiLayout.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "mods/ZQBuiltinMods.h"
#include "mods/ZQChangeSkinAdapter.h"
#include "mods/ZQModManager.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/runtime/ZQAndroidDocumentPicker.h"
#include "port/touch/ZQUnifiedTouchModeManager.h"

using GL = eng::GUILayout;

namespace {
bool g_open = false;
ZQModManagerUI* g_instance = nullptr;

eng::Vector2 GuiScreen() {
  auto* gui = eng::GuiSystem::active();
  return gui ? gui->screenSize() : eng::Screen::size();
}
}  // namespace

bool ZQModManagerUI::IsOpen() { return g_open; }
ZQModManagerUI* ZQModManagerUI::Instance() { return g_instance; }

std::string ZQModManagerUI::T(const std::string& ko, const std::string& en, const std::string& zh,
                              const std::string& ja) {
  return ZQPortLocaleV106::L4(ko, en, zh, ja);
}

void ZQModManagerUI::Open() {
  g_open = true;
  Ensure();
  ZQUnifiedTouchModeManager::ReleaseEverything();
}

void ZQModManagerUI::Close() {
  g_open = false;
  ZQUnifiedTouchModeManager::ReleaseEverything();
}

void ZQModManagerUI::Ensure() {
  if (g_instance || !eng::Engine::FindObjectsOfType<ZQModManagerUI>(true).empty()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQModManagerUI>();
}

void ZQModManagerUI::Awake() {
  // A second copy destroys its own object before registering anything. As g_instance is not that
  // copy, its OnDestroy leaves the first one's modal entry alone.
  if (g_instance && g_instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  g_instance = this;
  eng::Stacking::AddModal({"ZQ Mod Manager UI", ScreenLayers::kModManager, [] { return g_open; }, this, {}});
  // A function-local static is initialised once per process, so a re-created component does not
  // register the reset again.
  static bool registered = [] {
    eng::Statics::RegisterReset("ZQModManagerUI", [] {
      g_open = false;
      g_instance = nullptr;
    });
    return true;
  }();
  (void)registered;
}

void ZQModManagerUI::OnDestroy() {
  if (g_instance != this) return;
  eng::Stacking::Remove("ZQ Mod Manager UI");
  g_instance = nullptr;
}

void ZQModManagerUI::PickZip() {
  // The callbacks look the window up when the answer arrives instead of capturing this, so an
  // answer that comes after the component is destroyed is dropped.
  ZQAndroidDocumentPicker::PickZip([](const std::string& path) {
    if (auto* ui = Instance()) ui->OnPicked(path);
  }, [](const std::string& reason) {
    if (auto* ui = Instance()) ui->OnPickFailed(reason);
  });
}

void ZQModManagerUI::OnPicked(const std::string& path) {
  ZQModManager* manager = ZQModManager::Instance;
  if (!manager) {
    message = T("모드 관리자를 찾을 수 없습니다.", "Mod manager is unavailable.", "模组管理器不可用。",
                "MODマネージャーを利用できません。");
    return;
  }
  std::string m;
  // The returned bool is not used: whatever text InstallZip leaves in m, on success or failure,
  // replaces the message line.
  manager->InstallZip(path, m);
  message = m;
}

void ZQModManagerUI::OnPickFailed(const std::string& reason) {
  // A cancelled pick leaves the previous message standing.
  if (reason != "CANCEL") message = reason;
}

void ZQModManagerUI::RefreshStyles(eng::Vector2 screen) {
  const std::string code = ZQLanguageRuntime::CurrentCode();
  const float dx = screen.x - styleSize.x, dy = screen.y - styleSize.y;
  // The squared distance limit of 1e-10 means a change below 0.00001 units, so styles are rebuilt
  // only on a real resize, a language change or the first draw.
  if (title && dx * dx + dy * dy < 1e-10f && code == styleLocale) return;
  styleSize = screen;
  styleLocale = code;
  const eng::FontPtr font = ZQKoreanFontBootstrap::GetPreferredLegacyFont();
  eng::GUISkin* skin = eng::GUI::skin();
  auto make = [&](const eng::GUIStyle& base, int size) {
    auto s = std::make_unique<eng::GUIStyle>(base);
    s->font = font;
    if (size > 0) s->fontSize = size;
    return s;
  };
  title = make(skin->label, 30);
  title->fontStyle = eng::FontStyle::Bold;
  body = make(skin->label, 19);
  body->wordWrap = true;
  small = make(skin->label, 14);
  small->wordWrap = true;
  small->normal.textColor = eng::Color{0.72f, 0.76f, 0.86f, 1};
  button = make(skin->button, 17);
  button->fontStyle = eng::FontStyle::Bold;
  box = make(skin->box, 0);
  toggle = make(skin->toggle, 17);
}

void ZQModManagerUI::Update() {
  if (!g_open) return;
  // Under a file chooser opened from here, Escape is the chooser's.
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape) && !ZQInput::KeysHeldBack(this)) {
    Close();
    return;
  }
  const float H = GuiScreen().y;
  for (const eng::Touch& t : eng::Input::touches()) {
    // Touch y grows upward and GUI y downward: with H = 1080 a touch at 300 lies at 780. The test
    // below uses the contentRect left by the last OnGUI, and the newest finger to land in it takes
    // over the scrolling.
    const eng::Vector2 p{t.position.x, H - t.position.y};
    if (t.phase == eng::TouchPhase::Began && contentRect.Contains(p)) {
      scrollFinger = t.fingerId;
      touchStart = p;
    }
    if (t.fingerId != scrollFinger) continue;
    if (t.phase == eng::TouchPhase::Moved) {
      const float dx = p.x - touchStart.x, dy = p.y - touchStart.y;
      // Distance is measured from where the finger landed, not from its last position, so a shaky
      // tap does not scroll: 3 across and 12 down gives 153 > 144 and scrolls, while exactly 12
      // straight down does not.
      if (dx * dx + dy * dy > kDragThreshold * kDragThreshold) {
        scroll.y = std::max(0.0f, scroll.y + t.deltaPosition.y);
        // Renewed on each scrolling move, so the cards stay off until 0.2 s after the last one and
        // lifting the finger does not press what lies under it.
        blockClickUntil = eng::Time::unscaledTime() + kClickBlockSeconds;
      }
    } else if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
      scrollFinger = -1;
    }
  }
}

void ZQModManagerUI::OnGUI() {
  if (!g_open) return;
  const eng::Vector2 scr = GuiScreen();
  RefreshStyles(scr);
  eng::GUI::SetDepth(kGuiDepth);
  const float w = std::min(0.86f * scr.x, 1080.0f), h = std::min(0.82f * scr.y, 680.0f);
  const eng::Rect frame{(scr.x - w) / 2, (scr.y - h) / 2, w, h};
  eng::GUI::Box(frame, "", *box);
  // Leaves out the 90-unit header and ends at the same bottom edge as the layout area below,
  // frame.y + h - 18. On 1920x1080 the frame is {420, 200, 1080, 680} and this becomes {442, 290,
  // 1036, 572}.
  contentRect = {frame.x + 22, frame.y + 90, w - 44, h - 108};
  GL::BeginArea({frame.x + 22, frame.y + 18, w - 44, h - 36});
  GL::BeginHorizontal();
  GL::Label(T("모드 관리", "MOD MANAGER", "模组管理", "MOD管理"), *title);
  GL::FlexibleSpace();
  if (GL::Button("+ ZIP", *button, {GL::Width(150), GL::Height(46)})) PickZip();
  if (GL::Button("X", *button, {GL::Width(54), GL::Height(46)})) Close();
  GL::EndHorizontal();
  if (!message.empty()) GL::Label(message, *small);
  if (ZQChangeSkinAdapter::IsActive())
    GL::Label(T("적용 중인 스킨: ", "Active skin: ", "当前皮肤：", "使用中のスキン: ") + ZQChangeSkinAdapter::ActiveSkinName(),
              *small);
  GL::Space(8);
  // The layout event does not know the cards' height yet: its clamped answer is not kept.
  const eng::Vector2 shown = GL::BeginScrollView(scroll);
  const eng::Event* ev = eng::Event::current();
  if (!ev || ev->type != eng::EventType::Layout) scroll = shown;
  ZQModManager* manager = ZQModManager::Instance;
  ZQInstalledMod* toRemove = nullptr;
  if (!manager || manager->Mods.empty()) {
    GL::Space(60);
    GL::Label(T("설치된 모드가 없습니다. + ZIP을 눌러 추가해 주십시오.", "No mods installed. Use + ZIP to add one.",
                "尚未安装模组。请点击 + ZIP 添加。", "インストール済みMODはありません。+ ZIPから追加してください。"),
              *body);
  } else {
    const bool was = eng::GUI::enabled();
    // Combined with the previous state, so a GUI already disabled is not switched back on here.
    // The header buttons are drawn earlier and keep working during the block.
    eng::GUI::SetEnabled(was && eng::Time::unscaledTime() >= blockClickUntil);
    // toRemove points into Mods, and a toggled card calls SetEnabled from inside this loop, so
    // that call must not add or remove elements.
    for (auto& mod : manager->Mods) DrawCard(mod, toRemove);
    eng::GUI::SetEnabled(was);
  }
  GL::EndScrollView();
  GL::EndArea();
  // Removal after the list is drawn, so the list never changes while it is walked.
  if (toRemove && manager) manager->Remove(toRemove);
}

void ZQModManagerUI::DrawCard(ZQInstalledMod& mod, ZQInstalledMod*& toRemove) {
  GL::BeginVertical(*box);
  GL::BeginHorizontal();
  GL::Label(mod.version.empty() ? mod.name : mod.name + "  v" + mod.version, *body);
  const bool was = eng::GUI::enabled();
  // Only the switch is greyed out; the state is restored before the Delete button, so such a mod
  // can still be deleted.
  if (mod.requiresRuntimeAdapter) eng::GUI::SetEnabled(false);
  const bool on = GL::Toggle(mod.enabled, T("활성", "Enabled", "启用", "有効"), *toggle, {GL::Width(100)});
  eng::GUI::SetEnabled(was);
  if (on != mod.enabled && ZQModManager::Instance) ZQModManager::Instance->SetEnabled(&mod, on);
  if (!mod.builtIn && GL::Button(T("삭제", "Delete", "删除", "削除"), *button, {GL::Width(86)})) toRemove = &mod;
  GL::EndHorizontal();
  GL::Label(mod.format + " · " + mod.compatibility, *small);
  if (!mod.warning.empty()) GL::Label("• " + mod.warning, *small);
  auto& a = ZQModAdapters::Get();
  if (mod.id == ZQBuiltinMods::KestrelGeneticsId && mod.enabled && a.geneticsSelectedSpecies) {
    GL::BeginHorizontal();
    GL::Label(T("선택 종족: ", "Selected species: ", "所选物种：", "選択種族: ") + a.geneticsSelectedSpecies(), *small);
    // The button is the left operand, so it is drawn even when geneticsSelectNext is unset;
    // pressing it then does nothing.
    if (GL::Button(T("다음 종족", "Next species", "下一个物种", "次の種族"), *button, {GL::Width(150)}) &&
        a.geneticsSelectNext)
      a.geneticsSelectNext();
    GL::EndHorizontal();
  }
  GL::Space(8);
  GL::EndVertical();
}
