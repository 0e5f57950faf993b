// The retained UI: rect-transform layout at two screen sizes and under a
// scaler, raycasts (order, targets, groups, masks, sort order), pointer
// events through the event system, widgets and layout groups.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clipboard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/gui/GuiEvent.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiCanvasGroup.h"
#include "engine/ui/UiDropdown.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiLayoutGroup.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "support/EngineFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

// Drives the retained UI on a small scene and checks the results against figures worked out by
// hand. SetUp makes an 800 x 600 screen with one canvas, a raycaster, an event system and an input
// module that takes queued samples instead of device input. Layout tests build elements, call
// Canvas::ForceUpdateCanvases and read world rects, with y growing upwards from the bottom left.
// Event tests queue pointer, key or text samples, and nothing reaches a widget until step() runs.
// An element centred on the canvas is therefore at (400, 300), the point most raycasts and clicks
// aim at.
class UiTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The expected coordinates below rest on this size, so a test that doesn't set its own breaks
    // if it changes.
    Screen::SetSize(800, 600);
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    GameObject* es = GameObject::Create("EventSystem");
    events = es->AddComponent<EventSystem>();
    module = es->AddComponent<StandaloneInputModule>();
    // Keeps the device layer out, so only samples queued by the test act. The touch test switches
    // it back on.
    module->readInput = false;
  }
  // A child element with an image.
  RectTransform* Element(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 pos, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
    // A null parent means the canvas root. The size delta is added to the span between the
    // anchors: with both anchors on one point it is the whole size, while anchors (0,0) to (1,1)
    // with a delta of 0 fill the parent. The Image makes the element something a raycast can hit.
    GameObject* go = GameObject::Create(name, parent ? parent : canvasObject);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    go->AddComponent<Image>();
    return rt;
  }
  // Only queues a sample. Several samples queued before one step() are handled in order within it,
  // so a press, a drag and a release can all happen in a single frame. Mouse samples here use id
  // -1; touches bring their own id and set the touch flag.
  void Pointer(int id, Vector2 p, bool down, bool touch = false) {
    StandaloneInputModule::PointerSample s;
    s.pointerId = id;
    s.position = p;
    s.down = down;
    s.isTouch = touch;
    module->QueuePointer(s);
  }
  // Keeps the raycast order, topmost first, so a comparison checks the stacking as well as the set
  // of hits. A miss gives an empty list.
  std::vector<std::string> HitNames(Vector2 p) {
    std::vector<std::string> out;
    for (auto& r : events->RaycastAll(p)) out.push_back(r.gameObject->name());
    return out;
  }
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  EventSystem* events = nullptr;
  StandaloneInputModule* module = nullptr;
};

TEST_F(UiTest, AnchoredElementFollowsTheScreenSize) {
  // Top-right corner, 10 px in and 20 px down, 100 x 50.
  RectTransform* badge = Element("Badge", nullptr, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1, 1});
  // Stretched along the bottom with 5 px margins, 40 high.
  RectTransform* bar = Element("Bar", nullptr, {0, 0}, {1, 0}, {0, 0}, {0, 40}, {0.5f, 0});
  // The two offsets replace the position and size passed to Element. The anchors span the screen's
  // width, so at 800 wide the bar runs from 5 to 800 - 5 = 795, which is 790 wide, and from 5 to
  // 45 in height.
  bar->SetOffsetMin({5, 5});
  bar->SetOffsetMax({-5, 45});
  // The badge hangs from the top-right corner by its own top-right pivot. At 800 x 600 that pivot
  // lies at (790, 580), so the lower left is (690, 530); at 1600 x 900 it lies at (1590, 880),
  // giving (1490, 830). Its size stays 100 x 50, while the bar grows with the width.
  struct Case {
    int w, h;
    Rect badge, bar;
  } cases[] = {
      {800, 600, {690, 530, 100, 50}, {5, 5, 790, 40}},
      {1600, 900, {1490, 830, 100, 50}, {5, 5, 1590, 40}},
  };
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    // Lays out at once, without a step, so the rects read next belong to the new screen size.
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(badge->worldRect(), c.badge) << c.w;
    EXPECT_EQ(bar->worldRect(), c.bar) << c.w;
    // With no scaler one canvas unit is one pixel, so the root rect equals the screen.
    EXPECT_EQ(canvasObject->GetComponent<RectTransform>()->size(), Vector2(float(c.w), float(c.h)));
  }
}

TEST_F(UiTest, ScalerMatchesReferenceResolution) {
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 600};
  RectTransform* badge = Element("Badge", nullptr, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1, 1});
  // At 1600 x 600 the width ratio is 1600 / 800 = 2 and the height ratio 600 / 600 = 1. Match 0
  // takes the width, match 1 the height, and 0.5 gives the geometric mean, sqrt(2 x 1) = 1.414,
  // not the average 1.5. At 1600 x 1200 both ratios are 2.
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {{1600, 1200, 0, 2}, {1600, 600, 0, 2}, {1600, 600, 1, 1}, {1600, 600, 0.5f, 1.41421356f}};
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    scaler->matchWidthOrHeight = c.match;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // World rects are in screen pixels, after scaling. At scale 2 on 1600 x 1200 the right edge is
    // 1600 - 20 = 1580, the top 1200 - 40 = 1160 and the width 200.
    Rect r = badge->worldRect();
    // Margins and size scale; the corner stays pinned to the screen's.
    EXPECT_NEAR(r.xMax(), c.w - 10 * c.scale, 0.01f);
    EXPECT_NEAR(r.yMax(), c.h - 20 * c.scale, 0.01f);
    EXPECT_NEAR(r.width, 100 * c.scale, 0.01f);
  }
}

TEST_F(UiTest, RotationAndScaleMoveWorldCorners) {
  RectTransform* e = Element("E", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 20});
  // The turn is about the centre pivot, so the box that covered x 350 to 450 now covers x 390 to
  // 410 and y 250 to 350. The world rect is the bounds of the turned corners. The point (400, 345)
  // is inside only after the turn, and (445, 300) was inside only before it.
  e->gameObject()->transform().SetLocalRotation(90);
  Rect r = e->worldRect();
  EXPECT_NEAR(r.width, 20, 1e-3f);
  EXPECT_NEAR(r.height, 100, 1e-3f);
  EXPECT_TRUE(e->ContainsWorldPoint({400, 345}));
  EXPECT_FALSE(e->ContainsWorldPoint({445, 300}));
  e->gameObject()->transform().SetLocalScale({0, 0, 1});
  EXPECT_FALSE(e->ContainsWorldPoint({400, 300}));  // collapsed: nothing to hit
}

// Children lie over their parent and later siblings over earlier ones, with all the children of a
// sibling moving along with it.
TEST_F(UiTest, RaycastReturnsTopmostFirstWithTagAndLayer) {
  RectTransform* panel = Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  RectTransform* icon = Element("Icon", panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
  icon->gameObject()->SetTag("Slot");
  icon->gameObject()->SetLayer(5);
  Element("Cover", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  RectTransform* ghost = Element("Ghost", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // Ghost is the last sibling at this point, so it would head the hit list if it were still a
  // target.
  ghost->GetComponent<Image>()->raycastTarget = false;

  // Cover comes after Panel and so lies over the whole Panel branch, Icon included. That makes
  // index 1 the Icon in the checks below.
  EXPECT_EQ(HitNames({400, 300}), (std::vector<std::string>{"Cover", "Icon", "Panel"}));
  auto hits = events->RaycastAll({400, 300});
  EXPECT_EQ(hits[1].tag, "Slot");
  EXPECT_EQ(hits[1].layer, 5);
  // Elements are made on the interface layer; one given a layer of its own keeps it.
  EXPECT_EQ(hits[0].layer, LayerMask::NameToLayer("UI"));
  // Own gets no Image, so it adds no name to the hit lists that follow.
  GameObject* own = GameObject::Create("Own", canvasObject);
  own->SetLayer(3);
  own->AddComponent<RectTransform>();
  EXPECT_EQ(own->layer(), 3);
  // Panel spans x 200 to 600, while Cover starts at 350 and Icon at 375, so only Panel is under
  // this point. At (10, 10) there is no element, and the bare canvas does not count as a hit.
  EXPECT_EQ(HitNames({250, 300}), (std::vector<std::string>{"Panel"}));
  EXPECT_TRUE(HitNames({10, 10}).empty());

  // Sibling order decides: moving the panel last puts it (and its icon) on top.
  panel->SetAsLastSibling();
  EXPECT_EQ(HitNames({400, 300}), (std::vector<std::string>{"Icon", "Panel", "Cover"}));

  // A canvas with a higher sort order is above, even when created later... or earlier.
  GameObject* top = GameObject::Create("TopCanvas");
  // Sort order ranks whole canvases before sibling order is looked at. At 10 Popup leads the list;
  // at -1 it falls behind all the hits of the main canvas.
  top->AddComponent<Canvas>()->SetSortingOrder(10);
  top->AddComponent<GraphicRaycaster>();
  Element("Popup", top, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20});
  EXPECT_EQ(HitNames({400, 300}).front(), "Popup");
  top->GetComponent<Canvas>()->SetSortingOrder(-1);
  EXPECT_EQ(HitNames({400, 300}).back(), "Popup");
  // Without a raycaster a canvas is not hit at all.
  top->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  // The three left are Icon, Panel and Cover of the main canvas; Popup is gone although its canvas
  // and image are still there.
  EXPECT_EQ(HitNames({400, 300}).size(), 3u);
}

TEST_F(UiTest, GroupsMasksAndInactiveObjectsHideFromRaycasts) {
  RectTransform* panel = Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  panel->gameObject()->AddComponent<RectMask2D>();
  // Sticks out of the panel to the right.
  RectTransform* wide = Element("Wide", panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {300, 20});
  // Panel covers x 350 to 450. Wide is centred at 500 and covers 350 to 650, so 420 is in both,
  // while 520 is in Wide but beyond the panel's mask.
  EXPECT_EQ(HitNames({420, 300}), (std::vector<std::string>{"Wide", "Panel"}));
  EXPECT_TRUE(HitNames({520, 300}).empty());  // inside Wide but clipped by the mask

  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  // The setting reaches down the tree: it takes out Panel itself and also Wide, which has no group
  // of its own yet.
  group->blocksRaycasts = false;
  EXPECT_TRUE(HitNames({420, 300}).empty());
  auto* inner = wide->gameObject()->AddComponent<CanvasGroup>();
  // A group that ignores its parents cuts the chain, so Wide can be hit again while Panel stays
  // out.
  inner->ignoreParentGroups = true;
  EXPECT_EQ(HitNames({420, 300}), (std::vector<std::string>{"Wide"}));
  group->blocksRaycasts = true;
  group->alpha = 0.5f;
  inner->alpha = 0.5f;
  // Must be off again before the alpha check, since the product has to include the parent group:
  // 0.5 x 0.5 = 0.25.
  inner->ignoreParentGroups = false;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(wide->gameObject()), 0.25f);

  // Panel shows up here because its group was set to block raycasts again above; only the inactive
  // child drops out.
  wide->gameObject()->SetActive(false);
  EXPECT_EQ(HitNames({420, 300}), (std::vector<std::string>{"Panel"}));
}

// Records the pointer events it gets.
class PointerLog : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  // Events of all pointers go into one list in the order they arrive. Tests clear it between
  // phases so that a comparison covers only the latest ones.
  std::vector<std::string> log;
  void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
  void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
  // The click count goes into the text, so a double click reads as click1 then click2 and a lost
  // count shows up as a mismatch.
  void OnPointerClick(PointerEventData& e) override { log.push_back("click" + std::to_string(e.clickCount)); }
  void OnBeginDrag(PointerEventData&) override { log.push_back("begindrag"); }
  void OnDrag(PointerEventData&) override { log.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { log.push_back("enddrag"); }
};

TEST_F(UiTest, PointerEventsPerPointer) {
  RectTransform* box = Element("Box", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  // The handler sits on the parent: events bubble up from the hit image.
  auto* log = canvasObject->AddComponent<PointerLog>();
  (void)box;
  // An unpressed mouse sample only hovers, which gives an enter and nothing else.
  Pointer(-1, {400, 300}, false);
  step();
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter"}));
  EXPECT_TRUE(events->IsPointerOverGameObject(-1));
  log->log.clear();
  // The mouse already rests on the box, so no second enter appears. Both clicks run in one step at
  // the same spot, and the second one counts as 2.
  module->QueueClick({400, 300});
  module->QueueClick({400, 300});
  step();
  EXPECT_EQ(log->log, (std::vector<std::string>{"down", "up", "click1", "down", "up", "click2"}));
  log->log.clear();
  // A touch enters when pressed, drags once past the threshold and exits when lifted;
  // the same object both pressed and dragged, so the click still comes (before the drag ends).
  Pointer(7, {400, 300}, true, true);
  // One move of 30 px passes the drag threshold, so this single sample yields both begindrag and
  // drag. The touch counts its clicks from 1 and does not carry on from the mouse's two.
  Pointer(7, {430, 300}, true, true);
  Pointer(7, {430, 300}, false, true);
  step();
  EXPECT_EQ(log->log,
            (std::vector<std::string>{"enter", "down", "begindrag", "drag", "up", "click1", "enddrag", "exit"}));
  EXPECT_EQ(module->GetPointerData(7), nullptr);  // a lifted touch is forgotten
  log->log.clear();
  // Unlike the lifted touch, the mouse pointer lives on between steps, so leaving the box still
  // gives the exit that belongs to its first enter.
  Pointer(-1, {10, 10}, false);
  step();
  EXPECT_EQ(log->log, (std::vector<std::string>{"exit"}));
  EXPECT_FALSE(events->IsPointerOverGameObject(-1));
}

TEST_F(UiTest, InputLayerTouchPressesAButton) {
  // From here the module reads InputSystem, so the touch travels the whole way from the input
  // layer to the button.
  module->readInput = true;
  RectTransform* rt = Element("Btn", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40});
  auto* button = rt->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  InputSystem& in = InputSystem::current();
  // With the mouse absent, the touch is the only pointer that can act on the button.
  in.SetMousePresent(false);
  in.BeginTouch(1, {410, 305});
  step();
  // A touch keeps its touch id as its pointer id.
  EXPECT_TRUE(events->IsPointerOverGameObject(1));
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
  // The tint fades toward the pressed colour over the fade time (0.1 s).
  auto* g = rt->gameObject()->GetComponent<ui::Image>();
  // Read after the first step of the press, when the fade has barely begun. The three steps of
  // 0.05 s that follow add up to 0.15 s, longer than the fade, so the tint must have arrived by
  // then.
  float start = g->transitionTint().r;
  step(3, 0.05f);
  EXPECT_GT(start, button->colors.pressedColor.r + 0.1f);  // not there at once
  EXPECT_NEAR(g->transitionTint().r, button->colors.pressedColor.r, 1e-4f);
  in.EndTouch(1);
  step(2);
  EXPECT_EQ(clicks, 1);
  // The same press and release is then played again, and the count must stay at 1.
  button->SetInteractable(false);
  in.BeginTouch(2, {410, 305});
  step();
  in.EndTouch(2);
  step(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ToggleGroupAndSetWithoutNotify) {
  std::vector<Toggle*> toggles;
  // One counter per toggle. The listeners hold this vector by reference and their index by value,
  // because the loop variable is gone by the time they run.
  std::vector<int> changes(3, 0);
  auto* group = canvasObject->AddComponent<ToggleGroup>();
  for (int i = 0; i < 3; ++i) {
    // The centres are at x = 50, 150 and 250 with y = 50, so a click at (150, 50) lands on T1.
    RectTransform* rt = Element("T" + std::to_string(i), nullptr, {0, 0}, {0, 0}, {50.0f + 100 * i, 50}, {80, 40});
    auto* t = rt->gameObject()->AddComponent<Toggle>();
    t->onValueChanged.AddListener([&changes, i](bool) { ++changes[static_cast<size_t>(i)]; });
    t->SetGroup(group);
    toggles.push_back(t);
  }
  // Switches the toggle on without calling its listener, so the counter stays at 0 and the later
  // change of T0 can be told apart.
  toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes[0], 0);
  module->QueueClick({150, 50});
  step();
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_FALSE(toggles[0]->isOn());
  // One click makes two changes: T1 goes on, and the group turns T0 off with a notification. T2
  // was off and hears nothing.
  EXPECT_EQ(changes, (std::vector<int>{1, 1, 0}));
  // Clicking the one that is on keeps it on: the group needs one.
  module->QueueClick({150, 50});
  step();
  EXPECT_TRUE(toggles[1]->isOn());
  // Lifts the rule that one toggle must stay on, so the same click now leaves the group with none.
  group->allowSwitchOff = true;
  module->QueueClick({150, 50});
  step();
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiTest, SliderTracksThePointerAndClampsValues) {
  RectTransform* track = Element("Slider", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20});
  // The area fills the track, x 300 to 500. The handle inside it is placed by its anchors, so the
  // slider's position can be read from anchorMin.
  RectTransform* area = Element("Handle Area", track->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  RectTransform* handle = Element("Handle", area->gameObject(), {0, 0}, {0, 1}, {0, 0}, {10, 0});
  auto* s = track->gameObject()->AddComponent<Slider>();
  s->handleRect = handle;
  s->SetMinValue(0);
  s->SetMaxValue(100);
  float reported = -1;
  s->onValueChanged.AddListener([&](float v) { reported = v; });
  // The press alone sets the value, with no release needed: (350 - 300) / 200 = 0.25, which is 25
  // on the range 0 to 100.
  Pointer(-1, {350, 300}, true);  // a quarter along the track
  step();
  EXPECT_NEAR(s->value(), 25, 0.01f);
  EXPECT_NEAR(reported, 25, 0.01f);
  EXPECT_NEAR(handle->anchorMin().x, 0.25f, 1e-4f);
  // The button is still down from the step before, so this continues the same drag. It keeps
  // tracking far outside the track, whose right end is at 500, and the value stops at the maximum.
  Pointer(-1, {1000, 300}, true);  // dragged far right
  Pointer(-1, {1000, 300}, false);
  step();
  EXPECT_FLOAT_EQ(s->value(), 100);
  s->SetWholeNumbers(true);
  s->SetValueWithoutNotify(42.5f);
  EXPECT_FLOAT_EQ(s->value(), 42);  // halves to even
  // Still the value from the drag: neither switching to whole numbers nor the silent set called
  // the listener.
  EXPECT_FLOAT_EQ(reported, 100);
  // A value that is not a number is ignored and the old one stays, as it could neither be clamped
  // nor rounded.
  s->SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(s->value(), 42);
}

TEST_F(UiTest, VerticalLayoutGroupStacksChildren) {
  RectTransform* list = Element("List", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 300});
  auto* v = list->gameObject()->AddComponent<VerticalLayoutGroup>();
  // Takes 10 off each side and 5 off the top and bottom. The list spans x 300 to 500, so the rows
  // start at 310 and are 200 - 20 = 180 wide.
  v->padding = {10, 10, 5, 5};
  v->spacing = 4;
  // Otherwise the spare height would be shared among the rows and they would not keep their
  // preferred heights. The width is left alone and still fills the list.
  v->childForceExpandHeight = false;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) {
    RectTransform* r = Element("Row" + std::to_string(i), list->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* le = r->gameObject()->AddComponent<LayoutElement>();
    // Preferred heights of 30, 40 and 50 win over the 10 x 10 given to Element.
    le->preferredHeightValue = 30.0f + 10 * i;
    rows.push_back(r);
  }
  Canvas::ForceUpdateCanvases();
  // The list's top edge is at 300 + 150 = 450; rows go down from 445.
  float top = 445;
  for (int i = 0; i < 3; ++i) {
    Rect r = rows[static_cast<size_t>(i)]->worldRect();
    EXPECT_FLOAT_EQ(r.yMax(), top) << i;
    EXPECT_FLOAT_EQ(r.height, 30.0f + 10 * i);
    EXPECT_FLOAT_EQ(r.x, 310);
    EXPECT_FLOAT_EQ(r.width, 180);
    // The next row starts below this one and the spacing: the tops are 445, then 445 - 34 = 411,
    // then 411 - 44 = 367.
    top -= r.height + 4;
  }
  EXPECT_FLOAT_EQ(v->preferredHeight(), 5 + 30 + 4 + 40 + 4 + 50 + 5);
  // A size fitter shrinks the list to that.
  list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  // The fitter works on the group's own rect, so the height falls from 300 to the preferred 138 at
  // this update.
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(list->size().y, 138);
}

TEST_F(UiTest, HorizontalLayoutGroupAlignsAndShares) {
  RectTransform* row = Element("Row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 50});
  auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 2; ++i) {
    RectTransform* c = Element("C" + std::to_string(i), row->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* le = c->gameObject()->AddComponent<LayoutElement>();
    le->preferredWidthValue = 50;
    le->preferredHeightValue = 20;
    cells.push_back(c);
  }
  // Force-expand shares the spare width; the row's left edge is 400 - 150 = 250.
  Canvas::ForceUpdateCanvases();
  // The cells share 300 - 10 = 290, so each gets 145 and the second starts at 250 + 145 + 10 =
  // 405. The height expands too, to the row's 50 instead of the preferred 20.
  EXPECT_FLOAT_EQ(cells[0]->worldRect().x, 250);
  EXPECT_FLOAT_EQ(cells[0]->worldRect().width, 145);
  EXPECT_FLOAT_EQ(cells[1]->worldRect().x, 405);
  EXPECT_FLOAT_EQ(cells[0]->worldRect().height, 50);
  // Without expansion the pair sits at the alignment point with its preferred sizes.
  h->childForceExpandWidth = h->childForceExpandHeight = false;
  h->childAlignment = TextAnchor::MiddleCenter;
  Canvas::ForceUpdateCanvases();
  // The pair is 50 + 10 + 50 = 110 wide, so it reaches 55 to each side of the centre at 400. Each
  // cell is 20 high, from 290 to 310.
  EXPECT_FLOAT_EQ(cells[0]->worldRect().x, 400 - 55);
  EXPECT_FLOAT_EQ(cells[1]->worldRect().xMax(), 400 + 55);
  EXPECT_FLOAT_EQ(cells[0]->worldRect().y, 300 - 10);
}

TEST_F(UiTest, InputFieldTypesSubmitsAndRestoresOnEscape) {
  RectTransform* rt = Element("Field", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 30});
  RectTransform* label = Element("Text", rt->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // Element puts an Image on everything; here the Text is to be the graphic, so the Image is
  // switched off.
  label->gameObject()->GetComponent<Image>()->SetEnabled(false);
  auto* text = label->gameObject()->AddComponent<Text>();
  RectTransform* hint = Element("Placeholder", rt->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  hint->gameObject()->GetComponent<ui::Image>()->SetEnabled(false);
  auto* hintText = hint->gameObject()->AddComponent<Text>();
  hintText->SetText("Name...");
  // The hint is the last child and covers the whole field, so it is kept out of raycasts.
  hintText->raycastTarget = false;
  auto* field = rt->gameObject()->AddComponent<InputField>();
  field->textComponent = text;
  field->placeholder = hintText;
  field->characterLimit = 6;
  std::string submitted, ended;
  field->onSubmit.AddListener([&](const std::string& s) { submitted = s; });
  field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
  module->QueueClick({400, 300});
  step();
  EXPECT_TRUE(field->isFocused());
  // Focus alone does not hide the hint; the first text does.
  EXPECT_TRUE(hintText->enabled());
  // Typed text goes to the focused field. The limit of 6 cuts it after the space, leaving "hello
  // ".
  module->QueueText("hello world");
  step();
  EXPECT_EQ(field->text(), "hello ");
  EXPECT_FALSE(hintText->enabled());  // the placeholder shows only while empty
  EXPECT_EQ(text->text(), "hello ");
  // Keys run in queue order: the first removes the trailing space, then the second submits, so
  // both listeners see "hello". Submitting also ends the edit and drops the focus.
  module->QueueKey(8);
  module->QueueKey(13);
  step();
  EXPECT_EQ(submitted, "hello");
  EXPECT_EQ(ended, "hello");
  EXPECT_FALSE(field->isFocused());
  // Escape puts back what the field held when it was focused.
  field->ActivateInputField();
  // As the sixth character it fits the limit and is really typed, so the restored "hello" comes
  // from the escape and not from a refused key.
  module->QueueText("!");
  module->QueueKey(27);
  step();
  EXPECT_EQ(field->text(), "hello");
  field->contentType = InputField::ContentType::IntegerNumber;
  field->SetText("");
  field->ActivateInputField();
  // Digits pass, and a minus only at the very start, so the letter and the last minus are dropped.
  module->QueueText("-1a2-");
  step();
  EXPECT_EQ(field->text(), "-12");
  // Pasted text goes through the same checks and limit.
  Clipboard::SetText("34x5678");
  // The field holds 3 of its 6 characters. The paste loses its "x" and then fits only three more
  // digits, 345.
  module->QueueKey('v', 0, kModControl);
  step();
  EXPECT_EQ(field->text(), "-12345");
  // Long text scrolls left so the caret at its end stays inside the field.
  field->characterLimit = 0;
  // A limit of 0 means no limit, and the standard type lets letters in again; with the settings
  // from above, none of the text typed next would get in.
  field->contentType = InputField::ContentType::Standard;
  // With wrapping on, the text would break into lines instead of running out to the side.
  text->enableWordWrapping = false;
  module->QueueText(std::string(60, 'w'));
  step();
  EXPECT_GT(text->scrollOffset, 0);
  Vector2 top;
  float h = 0;
  // Asks for the caret behind the last character, in the text's own space with the scroll applied,
  // so it can be compared with the text's rect.
  text->CaretLocal(field->text().size(), top, h);
  EXPECT_LE(top.x, text->rectTransform()->rect().xMax() + 0.01f);
  EXPECT_GE(top.x, text->rectTransform()->rect().x);
  module->QueueKey(278);  // home
  step();
  EXPECT_EQ(text->scrollOffset, 0);
  // Teardown still ends the edit; the listeners point at this test's locals.
  field->onEndEdit.RemoveAllListeners();
}

TEST_F(UiTest, ScrollRectDragsWithinItsBounds) {
  RectTransform* view = Element("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  view->gameObject()->AddComponent<RectMask2D>();
  // Hangs from the view's top edge by its own top. With 600 of content in a 200 view the scroll
  // range is 400: an anchored y of 0 is the top and 400 the bottom.
  RectTransform* content = Element("Content", view->gameObject(), {0, 1}, {1, 1}, {0, 0}, {0, 600}, {0.5f, 1});
  auto* sr = view->gameObject()->AddComponent<ScrollRect>();
  sr->content = content;
  sr->horizontal = false;
  sr->movementType = ScrollRect::MovementType::Clamped;
  // Without inertia the content stops where the drag ends, which makes the position after the step
  // exact.
  sr->inertia = false;
  step();
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 1, 1e-4f);  // at the top
  Pointer(-1, {400, 210}, true);
  Pointer(-1, {400, 230}, true);  // past the threshold: the drag starts here
  // The distance counts from 230, where the drag began, not from the press at 210: 430 - 230 =
  // 200. That is half of the range of 400, hence 0.5. The pointer has left the view by now, yet
  // the drag goes on.
  Pointer(-1, {400, 430}, true);  // content up by 200
  Pointer(-1, {400, 430}, false);
  step();
  EXPECT_NEAR(content->anchoredPosition().y, 200, 0.01f);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.5f, 1e-4f);
  PointerEventData wheel;
  wheel.scrollDelta = {0, -100};  // far down: clamped at the bottom
  // Called directly, past the event system, so only the scroll rect's own handling and clamping
  // are tested.
  sr->OnScroll(wheel);
  EXPECT_NEAR(content->anchoredPosition().y, 400, 0.01f);
  sr->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
}

TEST_F(UiTest, DropdownOpensAListAndChoosesAnItem) {
  // Centred at (400, 400) and 30 high, so its lower edge, where the list begins, is at 385.
  RectTransform* rt = Element("Dropdown", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {160, 30});
  RectTransform* caption = Element("Label", rt->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  caption->gameObject()->GetComponent<Image>()->SetEnabled(false);
  auto* dd = rt->gameObject()->AddComponent<Dropdown>();
  dd->captionText = caption->gameObject()->AddComponent<Text>();
  dd->captionText->raycastTarget = false;
  // The caption must show the first option right away, as no step runs before the check. That is
  // why captionText is set first.
  dd->AddOptions({"Low", "Medium", "High"});
  int changed = -1;
  dd->onValueChanged.AddListener([&](int v) { changed = v; });
  EXPECT_EQ(dd->captionText->text(), "Low");
  module->QueueClick({400, 400});
  step();
  ASSERT_TRUE(dd->IsExpanded());
  // Items of 30 open below: "High" is the third, centred at 385 - 75.
  auto hits = events->RaycastAll({400, 310});
  ASSERT_FALSE(hits.empty());
  // The topmost hit lies two levels below the list object, which shows that it belongs to an item
  // and not to something behind the list.
  EXPECT_EQ(hits.front().gameObject->parent()->parent()->name(), "Dropdown List");
  module->QueueClick({400, 310});
  step();
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(dd->captionText->text(), "High");
  EXPECT_FALSE(dd->IsExpanded());
  // Pressing outside an open list closes it and changes nothing.
  dd->Show();
  module->QueueClick({50, 50});
  // The value was 2 before this click and must still be 2 after the list has closed.
  step(2);
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->value(), 2);
}

}  // namespace
