#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "engine/core/Statics.h"
#include "support/EngineFixture.h"

using eng::Input;
using eng::InputSystem;
using eng::KeyCode;

namespace {

class InputTest : public test::EngineTest {
 protected:
  InputSystem& in() { return InputSystem::current(); }
};

TEST(KeyCodeTable, NamesAndNumbers) {
  struct Row { const char* name; int code; };
  const Row rows[] = {{"None", 0},        {"Backspace", 8},   {"Tab", 9},        {"Return", 13},
                      {"Escape", 27},     {"Space", 32},      {"Alpha0", 48},    {"Alpha9", 57},
                      {"BackQuote", 96},  {"A", 97},          {"W", 119},        {"Z", 122},
                      {"UpArrow", 273},   {"DownArrow", 274}, {"RightArrow", 275}, {"LeftArrow", 276},
                      {"F1", 282},        {"F15", 296},       {"LeftShift", 304}, {"LeftControl", 306},
                      {"Mouse0", 323},    {"Mouse6", 329},    {"JoystickButton0", 330},
                      {"JoystickButton19", 349}, {"Joystick1Button0", 350}, {"Joystick8Button19", 509}};
  for (const auto& r : rows) {
    EXPECT_EQ(eng::KeyCodeName(r.code), r.name);
    EXPECT_EQ(eng::KeyCodeFromName(r.name), r.code) << r.name;
  }
  // Names are exact; numbers stand for themselves; aliases share a number.
  EXPECT_FALSE(eng::KeyCodeFromName("space"));
  EXPECT_FALSE(eng::KeyCodeFromName(""));
  EXPECT_EQ(eng::KeyCodeFromName("9999"), 9999);
  EXPECT_FALSE(eng::KeyCodeFromName("12a"));
  EXPECT_FALSE(eng::KeyCodeFromName("99999999999"));
  EXPECT_EQ(eng::KeyCodeFromName("304"), 304);
  EXPECT_EQ(eng::KeyCodeFromName("LeftApple"), 310);
  EXPECT_EQ(eng::KeyCodeName(310), "LeftCommand");
  EXPECT_EQ(eng::KeyCodeName(1000), "");
  EXPECT_EQ(eng::JoystickButtonCode(2, 5), eng::KeyCodeFromName("Joystick2Button5"));
}

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  in().PressKey(KeyCode::W);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));  // not before the next poll
  step();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  step();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  in().ReleaseKey(KeyCode::W);
  step();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::W));

  // A press and release within one frame report both edges.
  in().PressKey(KeyCode::Space);
  in().ReleaseKey(KeyCode::Space);
  step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

TEST_F(InputTest, MouseButtonsPositionWheelAndEventOrder) {
  in().SetMousePosition({100, 50});
  in().PressMouseButton(1);
  in().ScrollWheel({0, 2});
  in().TypeText("a한");
  step();
  EXPECT_EQ(Input::mousePosition().x, 100);
  EXPECT_EQ(Input::mousePosition().y, 50);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_EQ(Input::mouseScrollDelta().y, 2);
  EXPECT_EQ(Input::inputString(), "a한");
  using T = eng::InputEvent::Type;
  std::vector<T> kinds;
  for (auto& e : Input::frameEvents()) kinds.push_back(e.type);
  EXPECT_EQ(kinds, (std::vector<T>{T::MouseMove, T::MouseDown, T::Wheel, T::Text, T::Text}));
  EXPECT_EQ(Input::frameEvents()[4].character, U'한');
  step();
  EXPECT_EQ(Input::mouseScrollDelta().y, 0);
  EXPECT_TRUE(Input::frameEvents().empty());
}

TEST_F(InputTest, TouchPhasesAndMouseSimulation) {
  in().BeginTouch(0, {10, 20});
  step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));  // simulated from the touch
  step();
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Stationary);
  in().MoveTouch(0, {15, 20});
  step();
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition.x, 5);
  EXPECT_EQ(Input::mousePosition().x, 15);
  in().EndTouch(0);
  step();
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  step();
  EXPECT_EQ(Input::touchCount(), 0);

  // A tap within one frame is seen as began, then ended in the next frame.
  Input::SetSimulateMouseWithTouches(false);
  in().BeginTouch(3, {1, 1});
  in().EndTouch(3);
  step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Began);
  EXPECT_FALSE(Input::GetMouseButton(0));
  step();
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Ended);
  step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, GamepadButtonsAxesAndVirtualButtons) {
  EXPECT_TRUE(Input::GetJoystickNames().empty());
  int pad = in().ConnectGamepad("Test Pad");
  ASSERT_EQ(pad, 1);
  in().SetGamepadButton(pad, 2, true);
  in().SetGamepadButton(pad, 0, true);
  in().SetGamepadAxis(pad, eng::ToInt(eng::PadAxis::LeftX), -0.5f);
  in().SetGamepadAxis(pad, eng::ToInt(eng::PadAxis::LeftY), -0.8f);  // stick up
  in().SetGamepadAxis(pad, eng::ToInt(eng::PadAxis::RightX), 0.1f);
  step();
  EXPECT_EQ(Input::GetJoystickNames(), std::vector<std::string>{"Test Pad"});
  EXPECT_TRUE(Input::GetKey(eng::JoystickButtonCode(2)));
  EXPECT_TRUE(Input::GetKeyDown(eng::JoystickButtonCode(1, 2)));
  EXPECT_FALSE(Input::GetKey(eng::JoystickButtonCode(2, 2)));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.8f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("ZQ Aim X 3"), 0.1f);
  EXPECT_EQ(Input::GetAxisRaw("ZQ Aim X 4"), 0.0f);  // only pads without a standard mapping
  EXPECT_FALSE(Input::FindAxisRaw("No Such Axis"));
  EXPECT_EQ(Input::GetAxis("No Such Axis"), 0.0f);
  step();
  EXPECT_FALSE(Input::GetKeyDown(eng::JoystickButtonCode(2)));
  in().SetGamepadAxis(pad, eng::ToInt(eng::PadAxis::LeftX), 0.1f);  // inside the dead zone
  in().SetGamepadButton(pad, 2, false);
  step();
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_TRUE(Input::GetKeyUp(eng::JoystickButtonCode(2)));
  Input::RumbleGamepad(pad, 0.5f, 2.0f, 0.25f);
  ASSERT_EQ(in().rumbles().size(), 1u);
  EXPECT_EQ(in().rumbles()[0].high, 1.0f);
  in().DisconnectGamepad(pad);
  step();
  EXPECT_FALSE(Input::GetKey(eng::JoystickButtonCode(0)));
  EXPECT_TRUE(Input::GetJoystickNames().empty());
}

TEST_F(InputTest, KeyAxisSmoothsAndSnaps) {
  in().PressKey(KeyCode::D);
  step(1, 0.1f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-4);
  step(5, 0.1f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  in().ReleaseKey(KeyCode::D);
  in().PressKey(KeyCode::A);
  step(1, 0.1f);  // snap: the opposite direction starts from 0
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-4);
  in().ReleaseKey(KeyCode::A);
  step(1, 0.1f);
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 1e-4);
}

TEST_F(InputTest, ReleaseAllGivesUpEdges) {
  in().PressKey(KeyCode::Q);
  in().PressMouseButton(0);
  in().BeginTouch(1, {5, 5});
  step();
  in().ReleaseAll();
  step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Canceled);
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, ClipboardUrlsAndScreenFacts) {
  eng::Clipboard::SetText("share-code");
  EXPECT_EQ(eng::Clipboard::GetText(), "share-code");
  EXPECT_TRUE(eng::Application::OpenURL("https://example.org/a"));
  EXPECT_FALSE(eng::Application::OpenURL("file:///etc/passwd"));
  EXPECT_EQ(eng::Application::openedUrls(), std::vector<std::string>{"https://example.org/a"});
  eng::Screen::SetSize(800, 600);
  eng::Screen::SetSafeArea({10, 0, 780, 560});
  eng::Screen::SetDpi(320);
  EXPECT_EQ(eng::Screen::width(), 800);
  EXPECT_EQ(eng::Screen::safeArea().x, 10);
  EXPECT_EQ(eng::Screen::dpi(), 320);
  eng::Statics::ResetAll();
  EXPECT_EQ(eng::Screen::safeArea().width, static_cast<float>(eng::Screen::width()));
  EXPECT_TRUE(eng::Application::openedUrls().empty());
}

}  // namespace
