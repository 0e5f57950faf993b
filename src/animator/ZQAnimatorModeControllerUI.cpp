// The studio screen, built in code: toolbar, tab column, viewport, inspector
// and timeline on one overlay canvas, and the element builders they share.
#include "animator/ZQAnimatorModeController.h"

#include <algorithm>

#include "animator/ZQAnimatorModeBootstrap.h"
#include "animator/ZQAnimatorViewportInput.h"
#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace ui = eng::ui;
using eng::Vector2;

namespace {
// The anchors are fractions of the parent, and the zero offset and size delta make the rect fill
// exactly that span, so elements built on this follow the canvas when it is resized. A null parent
// makes a root object.
ui::RectTransform* Child(const std::string& name, ui::RectTransform* parent, Vector2 mn, Vector2 mx) {
  auto* go = eng::GameObject::Create(name, parent ? parent->gameObject() : nullptr);
  auto* rt = go->AddComponent<ui::RectTransform>();
  rt->SetAnchors(mn, mx);
  rt->SetAnchoredPosition({0, 0});
  rt->SetSizeDelta({0, 0});
  return rt;
}
}  // namespace

ui::Image* ZQAnimatorModeController::MakeImage(const std::string& name, ui::RectTransform* parent, Vector2 mn,
                                               Vector2 mx, eng::Color c) {
  ui::RectTransform* rt = Child(name, parent, mn, mx);
  auto* img = rt->gameObject()->AddComponent<ui::Image>();
  img->color = c;
  return img;
}

ui::Text* ZQAnimatorModeController::MakeLabel(ui::RectTransform* parent, const std::string& text, Vector2 mn,
                                              Vector2 mx, float size, eng::TextAnchor alignment, bool bold) {
  ui::RectTransform* rt = Child("Text", parent, mn, mx);
  auto* t = rt->gameObject()->AddComponent<ui::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->alignment = alignment;
  t->color = eng::Color::white();
  t->fontStyle = bold ? eng::FontStyle::Bold : eng::FontStyle::Normal;
  t->enableWordWrapping = true;
  return t;
}

// The caption doubles as the object's name, so for translated buttons that name changes with the
// language and is no stable key for lookups.
ui::Image* ZQAnimatorModeController::Btn(ui::RectTransform* parent, const std::string& text, Vector2 mn, Vector2 mx,
                                         std::function<void()> action, eng::Color c) {
  ui::Image* img = MakeImage(text, parent, mn, mx, c);
  auto* b = img->gameObject()->AddComponent<ui::Button>();
  b->targetGraphic = img;
  // An empty std::function throws when called, so a button without an action gets no listener at
  // all.
  if (action) b->onClick.AddListener(std::move(action));
  ui::Text* label = MakeLabel(img->rectTransform(), text, {0, 0}, {1, 1}, 15, eng::TextAnchor::MiddleCenter, true);
  // The label covers the whole button. With its raycasts off, the pointer hits the button's image
  // and not the text lying over it.
  label->raycastTarget = false;
  // Longer words of other languages shrink to fit rather than break.
  label->enableAutoSizing = true;
  // The upper bound repeats the size given to MakeLabel above, so short captions keep 15 and only
  // those that do not fit go down, to 9 at the smallest.
  label->fontSizeMin = 9;
  label->fontSizeMax = 15;
  return img;
}

// Places a button in canvas units from the parent's top left corner, for rows in a scrolled list.
// Y points up, so lower rows take negative values: x 10, y -40, w 100, h 30 covers 10 to 110
// across and 40 to 70 below the top edge. The caption stays at size 13 and does not shrink as it
// does in Btn.
ui::Image* ZQAnimatorModeController::BtnPixel(ui::RectTransform* parent, const std::string& text, float x, float y,
                                              float w, float h, std::function<void()> action, eng::Color c) {
  auto* go = eng::GameObject::Create(text, parent ? parent->gameObject() : nullptr);
  auto* rt = go->AddComponent<ui::RectTransform>();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  rt->SetAnchoredPosition({x, y});
  rt->SetSizeDelta({w, h});
  auto* img = go->AddComponent<ui::Image>();
  img->color = c;
  auto* b = go->AddComponent<ui::Button>();
  if (action) b->onClick.AddListener(std::move(action));
  ui::Text* label = MakeLabel(rt, text, {0, 0}, {1, 1}, 13, eng::TextAnchor::MiddleCenter, true);
  label->raycastTarget = false;
  return img;
}

// Uses the same top left coordinates as BtnPixel, so a label and a button given the same y line up
// in a row.
ui::Text* ZQAnimatorModeController::LabelPixel(ui::RectTransform* parent, const std::string& text, float x, float y,
                                               float w, float h, float size, bool bold) {
  auto* go = eng::GameObject::Create("Text", parent ? parent->gameObject() : nullptr);
  auto* rt = go->AddComponent<ui::RectTransform>();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  rt->SetAnchoredPosition({x, y});
  rt->SetSizeDelta({w, h});
  auto* t = go->AddComponent<ui::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->alignment = eng::TextAnchor::MiddleLeft;
  t->color = eng::Color::white();
  t->fontStyle = bold ? eng::FontStyle::Bold : eng::FontStyle::Normal;
  t->enableWordWrapping = true;
  return t;
}

// Returns the content rect, not the clipped view around it: rows are to be parented to the
// content. Its height starts at zero and has to be set once the rows are known, which is what
// LayoutContent does.
ui::RectTransform* ZQAnimatorModeController::Scroll(const std::string& name, ui::RectTransform* parent, Vector2 mn,
                                                    Vector2 mx) {
  // All but invisible, this image gives the view an area for the pointer to hit while the panel
  // behind it still shows.
  ui::Image* view = MakeImage(name, parent, mn, mx, {0, 0, 0, 0.001f});
  view->gameObject()->AddComponent<ui::RectMask2D>();
  auto* sr = view->gameObject()->AddComponent<ui::ScrollRect>();
  sr->horizontal = false;
  sr->vertical = true;
  sr->scrollSensitivity = 24;
  auto* go = eng::GameObject::Create("Content", view->gameObject());
  auto* content = go->AddComponent<ui::RectTransform>();
  // Stretched across the view's width and pinned by its top edge, the content grows downward when
  // its height is set, so the first row stays where it is.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetAnchoredPosition({0, 0});
  content->SetSizeDelta({0, 0});
  sr->content = content;
  sr->viewport = view->rectTransform();
  return content;
}

void ZQAnimatorModeController::LayoutContent(ui::RectTransform* content, float h) {
  if (!content) return;
  // The width delta is kept, since the width comes from the anchors. The height never goes below
  // 320: an h of 200 gives 320, an h of 900 stays 900.
  content->SetSizeDelta({content->sizeDelta().x, std::max(h, 320.0f)});
}

// Draws one timeline row whose bottom edge is y, a fraction of the panel's height. The markers
// tell how many entries there are, not when they happen: they are spaced evenly from the left,
// whatever the keys' times.
void ZQAnimatorModeController::Track(ui::RectTransform* parent, const std::string& name, float y, int count,
                                     eng::Color c) {
  MakeLabel(parent, name, {0.01f, y}, {0.1f, y + 0.13f}, 13, eng::TextAnchor::MiddleCenter, false);
  ui::Image* lane = MakeImage(name + " lane", parent, {0.11f, y + 0.025f}, {0.98f, y + 0.11f}, {0.04f, 0.05f, 0.075f, 1});
  // Forty keys still draw 16 markers. The last one, i = 15, ends at 0.038 + 0.825 = 0.863 of the
  // lane, so the row cannot run over its right end. A count of zero leaves the lane empty.
  const int markers = std::min(count, 16);
  for (int i = 0; i < markers; ++i)
    MakeImage(name + " key", lane->rectTransform(), {0.02f + 0.055f * i, 0.18f}, {0.038f + 0.055f * i, 0.82f}, c);
}

// Makes the bar, the filled part and the handle, and hands the last two to the slider to drive.
// The slider's object must already have a RectTransform, which BuildTimeline sees to by creating
// it through Child.
void ZQAnimatorModeController::BuildSliderVisual(ui::Slider* s) {
  ui::RectTransform* rt = s->GetComponent<ui::RectTransform>();
  MakeImage("Background", rt, {0, 0.35f}, {1, 0.65f}, {0.12f, 0.14f, 0.2f, 1});
  ui::Image* fill = MakeImage("Fill", rt, {0, 0.35f}, {1, 0.65f}, {0.28f, 0.43f, 1, 1});
  s->fillRect = fill->rectTransform();
  auto* hgo = eng::GameObject::Create("Handle", s->gameObject());
  auto* hrt = hgo->AddComponent<ui::RectTransform>();
  hrt->SetSizeDelta({18, 28});
  auto* himg = hgo->AddComponent<ui::Image>();
  himg->color = eng::Color::white();
  s->handleRect = hrt;
  s->targetGraphic = himg;
}

// An event system that is already current is reused. One made here survives scene loads and is not
// a child of the canvas, so rebuilding the screen does not take it away.
void ZQAnimatorModeController::EnsureEventSystem() {
  if (ui::EventSystem::current()) return;
  auto* go = eng::GameObject::Create("ZQ Animator EventSystem");
  go->AddComponent<ui::EventSystem>();
  go->AddComponent<ui::StandaloneInputModule>();
  eng::Engine::current().DontDestroyOnLoad(go);
}

// Can be called again at any time to replace the whole screen. The project data, the actor and the
// open tab live in the controller, so the new screen is filled from them.
void ZQAnimatorModeController::BuildUI() {
  // Deferred: a button of the old screen may be the one running this.
  if (canvas) {
    // Destruction comes later, so the old screen is hidden at once; otherwise both would be shown
    // and clickable together until then.
    canvas->gameObject()->SetActive(false);
    eng::Engine::Destroy(canvas->gameObject());
  }
  canvas = nullptr;
  EnsureEventSystem();
  auto* go = eng::GameObject::Create(kCanvasName);
  // The canvas outlives scene changes, and its button handlers hold a plain pointer to this
  // controller, so the canvas must be gone before the controller is.
  eng::Engine::current().DontDestroyOnLoad(go);
  auto* root = go->AddComponent<ui::RectTransform>();
  auto* c = go->AddComponent<ui::Canvas>();
  c->renderMode = ui::RenderMode::ScreenSpaceOverlay;
  c->SetSortingOrder(kCanvasOrder);
  auto* scaler = go->AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // Sizes given in units refer to a 1280 by 720 screen. At 2560 by 1440 each unit covers two
  // pixels; on other shapes width and height count equally.
  scaler->referenceResolution = {1280, 720};
  scaler->screenMatchMode = ui::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = 0.5f;
  go->AddComponent<ui::GraphicRaycaster>();
  canvas = c;
  // The backdrop leaves the viewport open: the scene is drawn there.
  const eng::Color bg{0.015f, 0.02f, 0.035f, 0.98f};
  // Four strips, below, above, left and right of the viewport. The side strips span only the
  // viewport's height, so no two overlap and the slightly transparent colour stays even.
  MakeImage("BG", root, {0, 0}, {1, kViewportMin.y}, bg);
  MakeImage("BG", root, {0, kViewportMax.y}, {1, 1}, bg);
  MakeImage("BG", root, {0, kViewportMin.y}, {kViewportMin.x, kViewportMax.y}, bg);
  MakeImage("BG", root, {kViewportMax.x, kViewportMin.y}, {1, kViewportMax.y}, bg);
  // The panels come after the backdrop so that they are drawn over it.
  BuildToolbar(root);
  BuildLeft(root);
  BuildViewport(root);
  BuildInspector(root);
  BuildTimeline(root);
  // Comes last because leftContent and tabButtons are set by BuildLeft. Passing the stored tab
  // reopens the one that was shown before a rebuild.
  ShowTab(tab);
}

void ZQAnimatorModeController::BuildToolbar(ui::RectTransform* root) {
  ui::RectTransform* bar = MakeImage("Toolbar", root, {0, 0.928f}, {1, 1}, {0.02f, 0.025f, 0.04f, 1})->rectTransform();
  Btn(bar, "‹", {0.008f, 0.12f}, {0.055f, 0.88f}, [this] { Exit(); }, panel2);
  MakeLabel(bar, "Animator Mode · My Animation", {0.065f, 0.1f}, {0.42f, 0.9f}, 22, eng::TextAnchor::MiddleLeft, true);
  Btn(bar, L("저장", "SAVE", "保存", "保存"), {0.57f, 0.14f}, {0.68f, 0.86f}, [this] { Save(); }, panel2);
  Btn(bar, L("불러오기", "LOAD", "加载", "読み込み"), {0.69f, 0.14f}, {0.81f, 0.86f}, [this] { Load(); }, panel2);
  Btn(bar, L("내보내기", "EXPORT", "导出", "書き出し"), {0.82f, 0.14f}, {0.95f, 0.86f}, [this] { ExportVideo(); }, purple);
}

void ZQAnimatorModeController::BuildLeft(ui::RectTransform* root) {
  ui::RectTransform* left = MakeImage("Left", root, {0.006f, 0.45f}, {0.31f, 0.92f}, panel)->rectTransform();
  struct TabRow {
    const char* key;
    std::string text;
  };
  const TabRow tabs[] = {
      {"Actor", L("캐릭터", "ACTOR", "角色", "キャラクター")},
      {"Motion", L("동작", "MOTION", "动作", "モーション")},
      {"Pose", L("포즈", "POSE", "姿势", "ポーズ")},
      {"Media", L("미디어", "MEDIA", "媒体", "メディア")},
      {"FX", L("파티클", "FX", "粒子", "パーティクル")},
      {"Camera", L("카메라", "CAMERA", "相机", "カメラ")},
      {"Export", L("출력", "EXPORT", "输出", "出力")},
  };
  // After a rebuild the list still holds the previous canvas's buttons.
  tabButtons.clear();
  // The count must match the table above when a tab is added or removed. Each row sits 0.115
  // lower: the first spans 0.86 to 0.96, the seventh 0.17 to 0.27.
  for (int i = 0; i < 7; ++i) {
    // The key is the same in every language and only the caption is translated, so the stored tab
    // stays valid when the language changes. The handler captures its own copy, as the table is
    // gone once this method returns.
    const std::string key = tabs[i].key;
    ui::Image* b = Btn(left, tabs[i].text, {0.02f, 0.86f - 0.115f * i}, {0.25f, 0.96f - 0.115f * i},
                       [this, key] { ShowTab(key); }, key == tab ? accent : panel2);
    tabButtons.emplace_back(key, b);
  }
  leftContent = Scroll("Content", left, {0.27f, 0.03f}, {0.98f, 0.97f});
}

void ZQAnimatorModeController::BuildViewport(ui::RectTransform* root) {
  // Clear, so the scene shows; it still takes the drags and the wheel.
  ui::Image* vp = MakeImage("Viewport", root, kViewportMin, kViewportMax, {0.11f, 0.13f, 0.18f, 0});
  const eng::Color edge{0.2f, 0.24f, 0.33f, 1};
  // Bottom, top, left and right edges. The two thicknesses differ because they are fractions of
  // different lengths: 0.006 of about 338 units in height and 0.004 of about 531 in width both
  // come to roughly two units. They ignore raycasts so that a drag starting on the border still
  // reaches the viewport.
  for (auto [mn, mx] : {std::pair<Vector2, Vector2>{{0, 0}, {1, 0.006f}}, {{0, 0.994f}, {1, 1}}, {{0, 0}, {0.004f, 1}},
                        {{0.996f, 0}, {1, 1}}})
    MakeImage("Viewport edge", vp->rectTransform(), mn, mx, edge)->raycastTarget = false;
  MakeLabel(vp->rectTransform(), L("빈 스튜디오 뷰포트", "EMPTY STUDIO VIEWPORT", "空白工作室视口", "空のスタジオビューポート"),
            {0.1f, 0.9f}, {0.9f, 0.98f}, 13, eng::TextAnchor::MiddleCenter, false)
      ->raycastTarget = false;
  auto* input = vp->GetComponent<ZQAnimatorViewportInput>();
  if (!input) input = vp->gameObject()->AddComponent<ZQAnimatorViewportInput>();
  input->Bind(this);
}

void ZQAnimatorModeController::BuildInspector(ui::RectTransform* root) {
  ui::RectTransform* in = MakeImage("Inspector", root, {0.735f, 0.45f}, {0.994f, 0.92f}, panel)->rectTransform();
  MakeLabel(in, L("인스펙터", "Inspector", "检查器", "インスペクター"), {0.05f, 0.9f}, {0.95f, 0.98f}, 20,
            eng::TextAnchor::MiddleLeft, true);
  // The name is read once and the label is not kept, so a change of actor appears here only when
  // the panel is built again.
  MakeLabel(in, actor ? actor->gameObject()->name() : L("캐릭터 없음", "No Actor", "无角色", "キャラクターなし"),
            {0.05f, 0.82f}, {0.95f, 0.9f}, 16, eng::TextAnchor::MiddleLeft, true);
  Btn(in, L("◆ Transform 키프레임", "◆ Transform keyframe", "◆ 变换关键帧", "◆ Transformキーフレーム"), {0.05f, 0.64f},
      {0.95f, 0.72f}, [this] { AddKey(); }, accent);
  Btn(in, "← X", {0.05f, 0.53f}, {0.46f, 0.61f}, [this] { MoveActor(-0.25f, 0); }, panel2);
  Btn(in, "X →", {0.54f, 0.53f}, {0.95f, 0.61f}, [this] { MoveActor(0.25f, 0); }, panel2);
  Btn(in, "↑ Y", {0.05f, 0.42f}, {0.46f, 0.5f}, [this] { MoveActor(0, 0.25f); }, panel2);
  Btn(in, "Y ↓", {0.54f, 0.42f}, {0.95f, 0.5f}, [this] { MoveActor(0, -0.25f); }, panel2);
  // A rebuilt panel starts from the ready text again, whatever message the previous label showed.
  ui::Text* st = MakeLabel(in, L("준비", "Ready", "就绪", "準備完了"), {0.05f, 0.04f}, {0.95f, 0.22f}, 13,
                           eng::TextAnchor::UpperLeft, false);
  st->color = {0.68f, 0.72f, 0.82f, 1};
  status = st;
}

// Takes a snapshot of the project: the duration, the current time and the key counts are read once
// here. After entries are added or the duration changes, RebuildTimeline brings the panel up to
// date.
void ZQAnimatorModeController::BuildTimeline(ui::RectTransform* parent) {
  ui::RectTransform* tl =
      MakeImage("Timeline", parent, {0.006f, 0.01f}, {0.994f, 0.43f}, {0.018f, 0.022f, 0.035f, 1})->rectTransform();
  timeline = tl;
  Btn(tl, "▶", {0.01f, 0.84f}, {0.055f, 0.97f}, [this] { data.Playing = !data.Playing; }, accent);
  timeText = MakeLabel(tl, FormatTime(data.CurrentTime), {0.065f, 0.84f}, {0.22f, 0.97f}, 14,
                       eng::TextAnchor::MiddleLeft, false);
  ui::RectTransform* srt = Child("Time", tl, {0.24f, 0.86f}, {0.78f, 0.95f});
  auto* s = srt->gameObject()->AddComponent<ui::Slider>();
  BuildSliderVisual(s);
  s->SetMinValue(0);
  // The range is set before the value because a slider holds its value within its range: a time of
  // 4 seconds set against a smaller maximum would be cut down to it.
  s->SetMaxValue(data.Project.duration);
  s->SetValueWithoutNotify(data.CurrentTime);
  // The listener is added after the range and value, so building the panel does not itself seek
  // the timeline through SetTimelineTime.
  s->onValueChanged.AddListener([this](float v) { SetTimelineTime(v); });
  slider = s;
  Btn(tl, L("+ 키", "+ KEY", "+ 关键帧", "+ キー"), {0.8f, 0.84f}, {0.89f, 0.97f}, [this] { AddKey(); }, panel2);
  Btn(tl, L("내보내기", "EXPORT", "导出", "書き出し"), {0.9f, 0.84f}, {0.99f, 0.97f}, [this] { ExportVideo(); }, purple);
  const auto& p = data.Project;
  // The rows run from top to bottom. The highest label ends at 0.58 + 0.13 = 0.71, clear of the
  // controls that start at 0.84.
  Track(tl, L("변형", "TRANSFORM", "变换", "トランスフォーム"), 0.58f, int(p.transforms.size()), {0.85f, 0.58f, 0.2f, 1});
  Track(tl, L("포즈", "POSE", "姿势", "ポーズ"), 0.39f, int(p.limbs.size()), purple);
  Track(tl, L("미디어", "MEDIA", "媒体", "メディア"), 0.2f, int(p.media.size()), {0.2f, 0.72f, 0.9f, 1});
  Track(tl, L("파티클", "FX", "粒子", "パーティクル"), 0.02f, int(p.particles.size()), {0.95f, 0.34f, 0.58f, 1});
}

// Replaces only the timeline panel, so the open tab and the inspector's status text stay as they
// are. BuildTimeline points the timeline, timeText and slider handles at the new elements. Does
// nothing before the panel has been built.
void ZQAnimatorModeController::RebuildTimeline() {
  ui::RectTransform* old = timeline.get();
  if (!old) return;
  // Must be read before the old panel is detached, since the new one goes under the same parent.
  ui::RectTransform* parent = old->parentRect();
  // The panel is hidden and detached straight away because it lives on until the deferred
  // destruction, and a key button inside it may be what led here.
  old->gameObject()->SetActive(false);
  old->transform().SetParent(nullptr);
  eng::Engine::Destroy(old->gameObject());
  BuildTimeline(parent);
}
