/*
 * Runs the main menu's plaza button from one visibility test. Each Update decides whether the bare
 * main page is showing, switches a persistent canvas on or off to match, and only then places the
 * button and renews its label. OnGUI paints the rectangle that GetScreenRect also gives to the
 * canvas button, so picture and press area coincide. IsActiveOnMainMenu carries the decision from
 * RefreshVisibility to OnGUI. The component works only on the runtime's own object and switches
 * itself off elsewhere.
 */
#include "multiplayer/online/ZQMainMenuMultiplayerStack.h"

#include <algorithm>
#include <cmath>

#include "core/UIUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/render/Screen.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "mods/ZQModManagerUI.h"
#include "multiplayer/online/ZQPlazaEntry.h"
#include "multiplayer/online/ZQExplorationClient.h"
#include "multiplayer/online/ZQExplorationMenuEntry.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "port/frontend/ZQ101RunSettingsOverlay.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQSevenSettingsRouter.h"
#include "run/PreRunScript.h"
#include "run/ScrollableText.h"

namespace ui = eng::ui;
using eng::GUI;
using eng::Rect;
using eng::Vector2;

bool ZQMainMenuMultiplayerStack::IsActiveOnMainMenu = false;

namespace {
struct Registered {
  Registered() {
    // The flag is static and outlives the component, so a statics reset has to put it back to
    // false.
    eng::Statics::RegisterReset("ZQMainMenuMultiplayerStack", [] { ZQMainMenuMultiplayerStack::IsActiveOnMainMenu = false; });
  }
} registered;

// Accepts null. An active object under an inactive parent counts as not active.
bool Active(eng::GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

// False also when no runtime exists, so Start and Update switch the component off in that case
// too.
bool ZQMainMenuMultiplayerStack::OnRuntimeObject() const {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->gameObject() == gameObject();
}

ZQPlazaDiscovery* ZQMainMenuMultiplayerStack::Discovery() const { return gameObject()->GetComponent<ZQPlazaDiscovery>(); }

// Anything that would cover or replace the main page makes this false. With the default argument
// an open nickname dialog does so too, which hides the button behind it and keeps JoinPlaza from
// opening a second one.
bool ZQMainMenuMultiplayerStack::IsBaseMainMenuVisible(bool ignoreDialogs) {
  eng::Scene* scene = eng::Engine::current().activeScene();
  if (!scene || !eng::EqualsIgnoreCase(scene->name(), "PreGen")) return false;
  if (ZQMultiplayerState::IsPlaza() || ZQ101RunSettingsOverlay::IsOpen() || !ZQModernPreGenUI::IsMainPage()) return false;
  if (!ignoreDialogs && (ZQPlazaNicknameDialog::IsOpen() || ZQExplorationMenuEntry::IsNicknameDialogOpen)) return false;
  if (ZQExplorationClient::Active) return false;
  // The mod window stands in front of the main page: the plaza button would cover its cards.
  if (ZQModManagerUI::IsOpen()) return false;
  if (ZQSevenSettingsRouter::AllowNativeSettings || ZQSevenSettingsRouter::IsSettingsOpen()) return false;
  if (ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance; rt && rt->IsLoading()) return false;
  if (PreRunScript* pre = PreRunScript::instance)
    if (Active(pre->runSettingsScreen) || Active(pre->contentWarning)) return false;
  return !ScrollableText::textExists();
}

// A height of 1080 gives 1. A height of 720 gives 0.667, raised to 0.7, and 2160 gives 2, cut to
// 1.65.
float ZQMainMenuMultiplayerStack::Scale() {
  return std::clamp(static_cast<float>(eng::Screen::height()) / 1080.0f, 0.7f, 1.65f);
}

// 1080 rows give 27, 720 rows give 18.9 raised to 22, and 2160 rows give 44.55 cut to 40.
int ZQMainMenuMultiplayerStack::FontSize() {
  return static_cast<int>(std::nearbyint(std::clamp(27 * Scale(), 22.0f, 40.0f)));
}

Rect ZQMainMenuMultiplayerStack::GetScreenRect() {
  const float e = Scale();
  const Rect safe = eng::Screen::safeArea();
  const float sw = static_cast<float>(eng::Screen::width()), sh = static_cast<float>(eng::Screen::height());
  // The 245 pixel minimum goes before both caps. At scale 1 on a 1920 wide safe area the width is
  // 320; at scale 1.65 it would be 528 and stops at 470.
  const float w = 320 * e < 245 ? 245 : std::min(320 * e, std::min(0.42f * safe.width, 470.0f));
  const float h = std::clamp(72 * e, 58.0f, 100.0f);
  const float rightInset = sw - (safe.x + safe.width);
  // Without an inset at scale 1 the margin is 18. A 60 pixel inset on the right makes it 74, which
  // leaves 14 pixels between the button and the cut-off strip.
  const float d = std::max(18 * e, rightInset + 14 * e);
  // The safe area counts y from the bottom and the GUI from the top, hence the subtraction from
  // the height. A full 1920 by 1080 screen gives x 1582, y 504, width 320 and height 72.
  return {sw - d - w, sh - (safe.y + safe.height / 2) - h / 2, w, h};
}

std::string ZQMainMenuMultiplayerStack::LabelText(int count) {
  const std::string n = std::to_string(std::max(0, count));
  return ZQPortLocaleV106::L4("광장 (" + n + "명)", "PLAZA (" + n + ")", "广场 (" + n + "人)", "広場 (" + n + "人)");
}

void ZQMainMenuMultiplayerStack::Start() {
  if (!OnRuntimeObject()) {
    SetEnabled(false);
    return;
  }
  // Plaza overlays of older versions go.
  for (const char* old : {"ZQ_MainMenu_Plaza_Overlay", "ZQ Main Menu Multiplayer Stack", "ZQ Adaptive Plaza Legacy",
                          "ZQ Adaptive Plaza Legacy 2", "ZQ Bottom Center Plaza Legacy"})
    if (eng::GameObject* go = eng::GameObject::Find(old)) eng::Engine::Destroy(go);
  // The canvas must exist before RefreshVisibility, which sets its active state.
  BuildCanvas();
  RefreshVisibility();
}

void ZQMainMenuMultiplayerStack::BuildCanvas() {
  // Makes the call repeatable: Update calls it again whenever the handle has lost its canvas.
  // plazaButton and plazaLabel point into this canvas and are good only as long as it lives.
  if (canvas.get()) return;
  eng::GameObject* root = eng::GameObject::Create(CanvasName);
  // The canvas outlives scene changes, so leaving the menu does not remove it; RefreshVisibility
  // has to hide it.
  eng::Engine::current().DontDestroyOnLoad(root);
  auto* c = root->AddComponent<ui::Canvas>();
  c->overrideSorting = true;
  c->SetSortingOrder(32767);
  auto* scaler = root->AddComponent<ui::CanvasScaler>();
  // One canvas unit is one screen pixel, so ApplyLayout can write the pixel values of
  // GetScreenRect unchanged.
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 1;
  root->AddComponent<ui::GraphicRaycaster>();
  eng::GameObject* plaza = eng::GameObject::Create("PlazaRoot", root);
  // Position and size are placeholders that ApplyLayout overwrites; the anchors and the pivot
  // stay, and its arithmetic relies on them.
  UIUtil::PlaceRect(plaza, {0, 0}, {0, 0}, {1, 0.5f}, {0, 0}, {245, 58});
  auto* img = plaza->AddComponent<ui::Image>();
  img->sprite = eng::Sprite::Solid(4, 4, eng::Color::white(), 4);
  img->color = {0.035f, 0.3f, 0.5f, 1};
  img->raycastTarget = true;
  plazaButton = plaza->AddComponent<ui::Button>();
  plazaButton->colors.normalColor = eng::Color::white();
  plazaButton->colors.highlightedColor = {0.88f, 1, 1, 1};
  plazaButton->colors.pressedColor = {0.65f, 0.83f, 0.92f, 1};
  plazaButton->colors.selectedColor = {0.88f, 1, 1, 1};
  plazaButton->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.7f};
  plazaButton->colors.fadeDuration = 0.065f;
  // The listener holds a bare this, so the button must not outlive the component; OnDestroy
  // removes the canvas for that reason.
  plazaButton->onClick.AddListener([this] { JoinPlaza(); });
  eng::GameObject* label = eng::GameObject::Create("Label", plaza);
  // The label stretches with the button, less 16 pixels at each side and 6 above and below.
  auto* lr = UIUtil::PlaceRect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-32, -12});
  (void)lr;
  plazaLabel = label->AddComponent<ui::Text>();
  plazaLabel->alignment = eng::TextAnchor::MiddleCenter;
  plazaLabel->fontStyle = eng::FontStyle::Bold;
  plazaLabel->color = eng::Color::white();
  plazaLabel->raycastTarget = false;
  // Hidden until RefreshVisibility has decided, so the button cannot flash up over another screen.
  root->SetActive(false);
  canvas = root;
}

void ZQMainMenuMultiplayerStack::RefreshVisibility() {
  IsActiveOnMainMenu = IsBaseMainMenuVisible();
  // The button needs an event system; one made here stays with the menu's scene, so
  // the game scene's own interface finds the event systems it expects.
  if (IsActiveOnMainMenu && !ui::EventSystem::current()) {
    eng::GameObject* es = eng::GameObject::Create("ZQ Menu EventSystem");
    es->AddComponent<ui::EventSystem>();
    es->AddComponent<ui::StandaloneInputModule>();
  }
  // SetActive is called only on a change, not every frame.
  if (eng::GameObject* c = canvas.get(); c && c->activeSelf() != IsActiveOnMainMenu) c->SetActive(IsActiveOnMainMenu);
}

void ZQMainMenuMultiplayerStack::ApplyLayout() {
  if (!plazaButton) return;
  const Rect r = GetScreenRect();
  // The canvas counts y upward. On 1920 by 1080 the button's middle lies 504 + 36 = 540 below the
  // top, so 540 above the bottom, and its right edge is at 1582 + 320 = 1902.
  const float sh = static_cast<float>(eng::Screen::height());
  auto* rt = plazaButton->gameObject()->GetComponent<ui::RectTransform>();
  // Pivot (1, 0.5) on the lower-left anchor: the right edge's middle.
  rt->SetAnchoredPosition({r.x + r.width, sh - (r.y + r.height / 2)});
  rt->SetSizeDelta({r.width, r.height});
  plazaLabel->fontSize = static_cast<float>(FontSize());
}

void ZQMainMenuMultiplayerStack::UpdateLabel() {
  if (!plazaLabel) return;
  ZQPlazaDiscovery* d = Discovery();
  const int n = std::max(0, d ? d->DisplayPlayerCount() : 0);
  const std::string code = ZQPortLocaleV106::CurrentCode();
  // The text is rewritten only when the count or the language changes. lastCount starts at
  // INT_MIN, which n cannot be after the clamp to 0, so the first pass writes it.
  if (n == lastCount && eng::EqualsIgnoreCase(code, lastLanguageCode) && !plazaLabel->text().empty()) return;
  lastCount = n;
  lastLanguageCode = code;
  plazaLabel->SetText(LabelText(n));
}

void ZQMainMenuMultiplayerStack::Update() {
  if (!OnRuntimeObject()) {
    IsActiveOnMainMenu = false;
    // The two pointers are cleared along with the canvas that owns their targets.
    if (eng::GameObject* c = canvas.get()) eng::Engine::Destroy(c);
    canvas.reset();
    plazaButton = nullptr;
    plazaLabel = nullptr;
    SetEnabled(false);
    return;
  }
  // The order matters: a new canvas starts hidden, RefreshVisibility may show it, and layout and
  // label are worked out only for a visible button.
  if (!canvas.get()) BuildCanvas();
  RefreshVisibility();
  if (!IsActiveOnMainMenu) return;
  ApplyLayout();
  UpdateLabel();
}

void ZQMainMenuMultiplayerStack::OnGUI() {
  if (!IsActiveOnMainMenu || !Active(canvas.get())) return;
  GUI::SetDepth(GuiDepth);
  const Rect r = GetScreenRect();
  const eng::Color prev = GUI::color();
  GUI::DrawTexture(r, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0, eng::Color(0.035f, 0.3f, 0.5f, 0.98f));
  const eng::Color border(0.5f, 0.92f, 1, 1);
  // Four strips 3 pixels thick lie inside the rectangle. They overlap at the corners, which does
  // not show because the border colour is opaque.
  for (const Rect& b : {Rect{r.x, r.y, r.width, 3}, Rect{r.x, r.y + r.height - 3, r.width, 3}, Rect{r.x, r.y, 3, r.height},
                        Rect{r.x + r.width - 3, r.y, 3, r.height}})
    GUI::DrawTexture(b, eng::Texture::White(), eng::ScaleMode::StretchToFill, true, 0, border);
  GUI::SetColor(prev);
  // A copy, so the changes below leave the skin's own label style as it was.
  eng::GUIStyle style = GUI::skin()->label;
  style.alignment = eng::TextAnchor::MiddleCenter;
  style.fontStyle = eng::FontStyle::Bold;
  style.normal.textColor = eng::Color::white();
  style.font = ZQKoreanFontBootstrap::GetPreferredLegacyFont();
  style.fontSize = FontSize();
  // Takes the canvas label's text so that both layers agree; before UpdateLabel has filled it, a
  // count of 0 stands in.
  const std::string text = plazaLabel && !plazaLabel->text().empty() ? plazaLabel->text() : LabelText(0);
  GUI::Label(r, text, style);
}

void ZQMainMenuMultiplayerStack::JoinPlaza() {
  ZQPlazaDiscovery* d = Discovery();
  // Tests visibility afresh instead of trusting the flag, since a window may have opened after the
  // last Update.
  if (!IsBaseMainMenuVisible() || !d) return;
  ZQPlazaNicknameDialog::Open(d);
  // Hides the button as soon as the dialog reports itself open, without waiting for the next
  // Update.
  RefreshVisibility();
}

void ZQMainMenuMultiplayerStack::OnDestroy() {
  // A copy on some other object leaves the flag alone while a runtime exists, because the
  // component on the runtime's object owns it.
  if (OnRuntimeObject() || !ZQMultiplayerRuntime::Instance) IsActiveOnMainMenu = false;
  if (eng::GameObject* c = canvas.get()) eng::Engine::Destroy(c);
}
