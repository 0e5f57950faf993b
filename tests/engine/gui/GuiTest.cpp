// The immediate-mode GUI: event order and use across depths, scripted and
// input-layer clicks, touch emulation, text fields, sliders, the matrix,
// scroll views and the automatic layout.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Clipboard.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiLayout.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// A component whose OnGUI is a test's lambda.
class GuiProbe : public Component {
 public:
  std::function<void()> draw;
  void OnGUI() override {
    if (draw) draw();
  }
};

class GuiTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(800, 600);
    gui = engine().AddOwnedSystem<GuiSystem>();
  }
  GuiProbe* Probe(const std::string& name, std::function<void()> draw) {
    auto* p = GameObject::Create(name)->AddComponent<GuiProbe>();
    p->draw = std::move(draw);
    return p;
  }
  GuiSystem* gui = nullptr;
};

TEST_F(GuiTest, LowerDepthGetsTheClickFirstAndIsDrawnLast) {
  int frontClicks = 0, backClicks = 0;
  std::vector<EventType> backSaw;
  Probe("back", [&] {
    GUI::SetDepth(5);
    if (Event::current()->type != EventType::Layout) backSaw.push_back(Event::current()->type);
    if (GUI::Button({100, 100, 200, 50}, "Back")) ++backClicks;
  });
  Probe("front", [&] {
    GUI::SetDepth(-5);
    if (GUI::Button({150, 110, 200, 50}, "Front")) ++frontClicks;
  });
  step();
  gui->QueueClick({160, 120});
  step();
  EXPECT_EQ(frontClicks, 1);
  EXPECT_EQ(backClicks, 0);
  // The back component saw the mouse events only as used.
  EXPECT_NE(std::find(backSaw.begin(), backSaw.end(), EventType::Used), backSaw.end());
  EXPECT_EQ(std::find(backSaw.begin(), backSaw.end(), EventType::MouseDown), backSaw.end());

  // Repaint runs from the highest depth down, so the front button comes last.
  auto buttons = gui->FindControls("button");
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->text, "Back");
  EXPECT_EQ(buttons[1]->text, "Front");
  EXPECT_EQ(buttons[1]->depth, -5);

  // Outside the front button the back one gets the click.
  gui->QueueClick({110, 140});
  step();
  EXPECT_EQ(backClicks, 1);
  EXPECT_EQ(frontClicks, 1);
}

TEST_F(GuiTest, ButtonNeedsPressAndReleaseOnItAndIgnoresDisabled) {
  int clicks = 0, disabledClicks = 0;
  Probe("p", [&] {
    if (GUI::Button({0, 0, 100, 40}, "Go")) ++clicks;
    GUI::SetEnabled(false);
    if (GUI::Button({0, 50, 100, 40}, "Off")) ++disabledClicks;
    GUI::SetEnabled(true);
  });
  step();
  // Pressed on the button, released elsewhere: no click.
  gui->QueueEvent(Event::Mouse(EventType::MouseDown, {10, 10}));
  gui->QueueEvent(Event::Mouse(EventType::MouseUp, {300, 300}));
  step();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(gui->ClickControl("button", "Go"));
  EXPECT_TRUE(gui->ClickControl("button", "Off"));
  step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(disabledClicks, 0);
  EXPECT_FALSE(gui->FindControl("button", "Off")->enabled);
  EXPECT_FALSE(gui->ClickControl("button", "Missing"));
}

TEST_F(GuiTest, ReleaseFreesAButtonThatStoppedDrawing) {
  bool show = true;
  Probe("p", [&] {
    if (show) GUI::Button({0, 0, 100, 40}, "Gone");
    GUI::Button({0, 100, 100, 40}, "Other");
  });
  step();
  gui->QueueEvent(Event::Mouse(EventType::MouseDown, {10, 10}));
  step();
  show = false;
  gui->QueueEvent(Event::Mouse(EventType::MouseUp, {10, 110}));
  step();
  EXPECT_EQ(GUIUtility::hotControl(), 0);
  EXPECT_TRUE(gui->FindControl("button", "Other")->hover);
}

TEST_F(GuiTest, InputLayerMouseAndTouchesPressButtons) {
  int clicks = 0;
  bool sawTouch = false;
  Probe("p", [&] {
    Event* e = Event::current();
    if (e->type == EventType::MouseDown && e->fromTouch) sawTouch = true;
    if (GUI::Button({100, 100, 100, 50}, "Press")) ++clicks;
  });
  InputSystem& in = InputSystem::current();
  // Mouse positions are from the bottom-left: GUI y 120 is 600 - 120.
  in.SetMousePosition({150, 480});
  in.PressMouseButton(0);
  step();
  in.ReleaseMouseButton(0);
  step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(gui->FindControl("button", "Press")->hover);

  Input::SetSimulateMouseWithTouches(true);
  in.SetMousePresent(false);
  in.BeginTouch(3, {120, 470});
  step();
  in.EndTouch(3);
  step(2);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(sawTouch);

  // Without the input layer's mouse of touches the GUI takes the first finger itself;
  // a second finger meanwhile presses nothing.
  Input::SetSimulateMouseWithTouches(false);
  sawTouch = false;
  in.BeginTouch(4, {120, 470});
  step();
  in.BeginTouch(5, {150, 480});
  in.EndTouch(4);
  step();
  in.EndTouch(5);
  step(2);
  EXPECT_EQ(clicks, 3);
  EXPECT_TRUE(sawTouch);
  in.BeginTouch(6, {500, 100});  // a touch away from the button
  step();
  in.EndTouch(6);
  step(2);
  EXPECT_EQ(clicks, 3);
  Input::SetSimulateMouseWithTouches(true);
}

TEST_F(GuiTest, TextFieldEditsWithCaretAndMaxLength) {
  std::string text = "hi";
  Probe("p", [&] { text = GUI::TextField({10, 10, 200, 30}, text, 5); });
  step();
  gui->QueueClick({200, 20});  // right of the text: caret at the end
  gui->QueueText("abcd");      // only three fit in five
  step();
  EXPECT_EQ(text, "hiabc");
  gui->QueueEvent(Event::Key(EventType::KeyDown, 276));  // left
  gui->QueueEvent(Event::Key(EventType::KeyDown, 8));    // backspace
  gui->QueueText("\xEC\x95\x88");                        // a Hangul syllable, one UTF-16 unit
  step();
  EXPECT_EQ(text, "hia\xEC\x95\x88" "c");
  EXPECT_TRUE(gui->FindControl("textfield", text)->focused);
  // Pasting drops line breaks and stops at the limit; copying takes the whole text.
  text = "ab";
  Clipboard::SetText("x\ny\rzzzz");
  gui->QueueEvent(Event::Key(EventType::KeyDown, 279));  // end
  gui->QueueEvent(Event::Key(EventType::KeyDown, 'v', 0, kModControl));
  step();
  EXPECT_EQ(text, "abxyz");
  gui->QueueEvent(Event::Key(EventType::KeyDown, 'c', 0, kModControl));
  step();
  EXPECT_EQ(Clipboard::GetText(), "abxyz");
  // A press elsewhere takes the focus away; typing then changes nothing.
  gui->QueueClick({500, 500});
  gui->QueueText("z");
  step();
  EXPECT_EQ(text, "abxyz");
}

TEST_F(GuiTest, LongTextScrollsToKeepTheCaretInView) {
  std::string text;
  Probe("p", [&] { text = GUI::TextField({10, 10, 80, 30}, text); });
  step();
  gui->QueueClick({20, 20});
  gui->QueueText(std::string(40, 'm'));
  step();
  EXPECT_GT(gui->editScroll, 0);
  // The left edge of the field shows a character far into the text.
  gui->QueueClick({16, 20});
  step();
  EXPECT_GT(gui->caret, 20u);
  EXPECT_EQ(text.size(), 40u);
}

TEST_F(GuiTest, SliderFollowsPressAndDrag) {
  float v = 0;
  Probe("p", [&] { v = GUI::HorizontalSlider({100, 100, 212, 20}, v, 0, 10); });
  step();
  // The default thumb is 12 wide: travel 200 from x 106.
  gui->QueueEvent(Event::Mouse(EventType::MouseDown, {156, 110}));
  step();
  EXPECT_NEAR(v, 2.5f, 0.01f);
  gui->QueueEvent(Event::Mouse(EventType::MouseDrag, {900, 110}));
  gui->QueueEvent(Event::Mouse(EventType::MouseUp, {900, 110}));
  step();
  EXPECT_FLOAT_EQ(v, 10);
}

TEST_F(GuiTest, MatrixScalesDrawingAndInput) {
  int clicks = 0;
  Probe("p", [&] {
    GUIUtility::ScaleAroundPivot({2, 2}, {0, 0});
    if (GUI::Button({50, 50, 100, 20}, "Big")) ++clicks;
  });
  step();
  const GuiControlRecord* r = gui->FindControl("button", "Big");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->screenRect, (Rect{100, 100, 200, 40}));
  gui->QueueClick({60, 60});  // inside the unscaled rectangle only
  step();
  EXPECT_EQ(clicks, 0);
  gui->QueueClick({280, 130});
  step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, ScrollViewClipsAndScrollsWithTheWheel) {
  Vector2 scroll;
  std::string clicked;
  Probe("p", [&] {
    scroll = GUI::BeginScrollView({0, 0, 200, 100}, scroll, {0, 0, 180, 400});
    for (int i = 0; i < 10; ++i)
      if (GUI::Button({0, static_cast<float>(i) * 40, 180, 40}, "Row " + std::to_string(i))) clicked = "Row " + std::to_string(i);
    GUI::EndScrollView();
  });
  step();
  // Row 3 lies below the view: a click there hits nothing.
  gui->QueueClick({50, 130});
  step();
  EXPECT_EQ(clicked, "");
  Event wheel = Event::Mouse(EventType::ScrollWheel, {50, 50});
  wheel.delta = {0, 5};  // 5 steps of 20 pixels
  gui->QueueEvent(wheel);
  step();
  EXPECT_FLOAT_EQ(scroll.y, 100);
  gui->QueueClick({50, 50});  // now row 3 (y 120..160 in content) is at 20..60
  step();
  EXPECT_EQ(clicked, "Row 3");
  // The view records its rectangle; rows keep content positions moved by the scroll.
  EXPECT_EQ(gui->FindControl("button", "Row 3")->rect.y, 20);
}

TEST_F(GuiTest, LayoutStacksAndSplitsInsideAnArea) {
  bool pressed = false;
  Probe("p", [&] {
    GUILayout::BeginArea({20, 30, 300, 400});
    GUILayout::Button("First", {GUILayout::Height(40)});
    GUILayout::Space(10);
    GUILayout::BeginHorizontal();
    GUILayout::Button("Left", {GUILayout::Width(100), GUILayout::Height(30)});
    GUILayout::FlexibleSpace();
    if (GUILayout::Button("Right", {GUILayout::Width(80), GUILayout::Height(30)})) pressed = true;
    GUILayout::EndHorizontal();
    GUILayout::EndArea();
  });
  step();
  auto* first = gui->FindControl("button", "First");
  auto* left = gui->FindControl("button", "Left");
  auto* right = gui->FindControl("button", "Right");
  ASSERT_TRUE(first && left && right);
  const int m = GUISkin::Default().button.margin.left;  // 4 on every side but top/bottom 2
  EXPECT_EQ(first->rect.x, 20 + m);
  EXPECT_EQ(first->rect.y, 30 + GUISkin::Default().button.margin.top);
  EXPECT_EQ(first->rect.width, 300 - 2 * m);  // buttons stretch across the area
  EXPECT_EQ(first->rect.height, 40);
  EXPECT_GE(left->rect.y, first->rect.yMax() + 10);
  EXPECT_EQ(left->rect.width, 100);
  EXPECT_EQ(left->rect.x, 20 + m);
  EXPECT_EQ(right->rect.xMax(), 20 + 300 - m);  // pushed right by the flexible space
  EXPECT_EQ(right->rect.y, left->rect.y);
  gui->QueueClick(right->screenRect.center());
  step();
  EXPECT_TRUE(pressed);
}

TEST_F(GuiTest, StateResetsBetweenComponentsAndToggleFlips) {
  bool on = false;
  Color seen;
  Probe("a", [&] {
    GUI::SetColor(Color::red());
    GUI::SetEnabled(false);
  });
  Probe("b", [&] {
    seen = GUI::color();
    EXPECT_TRUE(GUI::enabled());
    on = GUI::Toggle({0, 0, 100, 20}, on, "Opt");
  });
  step();
  EXPECT_EQ(seen, Color::white());
  gui->ClickControl("toggle", "Opt");
  step();
  EXPECT_TRUE(on);
  EXPECT_TRUE(gui->FindControl("toggle", "Opt")->on);
}

}  // namespace

namespace {
// A component with an OnGUI that notes when it runs, and one without any.
class OrderProbe : public Component {
 public:
  std::string label;
  std::vector<std::string>* seen = nullptr;
  void OnGUI() override {
    if (seen && Event::current()->type == EventType::Repaint) seen->push_back(label);
  }
};
class NoGui : public Component {};

// The order a walk over every object gives: scenes in load order, the
// persistent one last, each object before its children, inactive subtrees and
// objects being destroyed left out.
std::vector<std::string> WalkOrder(Engine& e) {
  std::vector<std::string> out;
  e.ForEachObject([&](GameObject* g) {
    if (g->pendingDestroy()) return;
    for (auto& c : g->components())
      if (auto* p = dynamic_cast<OrderProbe*>(c.get()); p && !p->pendingDestroy() && p->isActiveAndEnabled())
        out.push_back(p->label);
  }, false);
  return out;
}
}  // namespace

// The GUI runs its components in the order of a walk over the hierarchy while
// objects are made, moved, reordered, switched off, destroyed and carried
// across scene loads, without walking every object each frame.
TEST_F(GuiTest, ComponentsRunInHierarchyOrderThroughEveryChange) {
  Engine::RegisterScene("GuiOrderA", [](Scene&) {});
  Engine::RegisterScene("GuiOrderB", [](Scene&) {});
  std::vector<std::string> seen;
  std::vector<Handle<GameObject>> objects;
  int made = 0;
  auto probe = [&](GameObject* g) {
    auto* p = g->AddComponent<OrderProbe>();
    p->label = "p" + std::to_string(made++);
    p->seen = &seen;
    return p;
  };
  uint32_t rng = 12345;
  auto next = [&](uint32_t n) {
    rng = rng * 1664525u + 1013904223u;
    return (rng >> 8) % n;
  };
  auto pick = [&]() -> GameObject* {
    std::erase_if(objects, [](auto& h) { return !h; });
    return objects.empty() ? nullptr : objects[next(static_cast<uint32_t>(objects.size()))].get();
  };
  for (int i = 0; i < 6; ++i) {
    auto* g = GameObject::Create("root");
    g->AddComponent<NoGui>();
    probe(g);
    objects.emplace_back(g);
  }
  for (int round = 0; round < 300; ++round) {
    if (pick() == nullptr || objects.size() < 4) {
      objects.emplace_back(GameObject::Create("root"));
      probe(objects.back().get());
    }
    for (int op = 0; op < 3; ++op) {
      GameObject* g = pick();
      GameObject* other = pick();
      if (!g) break;
      switch (next(12)) {
        case 0: objects.emplace_back(GameObject::Create("child", g)); probe(objects.back().get()); break;
        case 1: objects.emplace_back(GameObject::Create("root")); probe(objects.back().get()); break;
        case 2: {
          bool cycle = false;
          for (GameObject* a = other; a; a = a->parent()) cycle = cycle || a == g;
          if (!cycle) g->SetParent(other);
          break;
        }
        case 3: g->SetParent(nullptr); break;
        case 4: g->transform().SetSiblingIndex(static_cast<int>(next(4))); break;
        case 5: g->transform().SetAsFirstSibling(); break;
        case 6: g->SetActive(!g->activeSelf()); break;
        case 7:
          if (auto* p = g->GetComponent<OrderProbe>()) p->SetEnabled(!p->enabled());
          break;
        case 8: probe(g); break;
        case 9: next(2) ? Engine::Destroy(g) : Engine::DestroyImmediate(g); break;
        case 10:
          if (auto* p = g->GetComponent<OrderProbe>()) Engine::DestroyImmediate(p);
          break;
        case 11: engine().DontDestroyOnLoad(g); break;
      }
    }
    if (round % 60 == 30) engine().LoadSceneNow("GuiOrderA", LoadSceneMode::Additive);
    if (round % 100 == 99) engine().LoadSceneNow("GuiOrderB", LoadSceneMode::Single);
    std::vector<std::string> expected = WalkOrder(engine());
    seen.clear();
    step();
    ASSERT_EQ(seen, expected) << "round " << round;
  }
}
