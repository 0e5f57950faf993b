// The SDL backend's translation of window events, fed without a window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/InputSdlEvents.h"
#include "engine/Screen.h"
#include "support/EngineFixture.h"

using eng::Input;
using eng::KeyCode;

namespace {

// Fixes the screen at 800 by 600, the size from which the expected mouse and touch positions are
// worked out. Events go straight to FeedSdlEvent, and the next step() makes them readable as that
// frame's input.
class InputSdlTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    eng::InputSystem::current();
    eng::Screen::SetSize(800, 600);
  }
  void TearDown() override {
    // The quit test leaves a request set, so it is dropped here before it can reach another test.
    eng::Application::ClearQuit();
    test::EngineTest::TearDown();
  }
  static SDL_Event Key(SDL_Keycode k, bool down, Uint16 mod = 0) {
    // Zeroing the event leaves key.repeat at 0, so it counts as a fresh press.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
  }
};

TEST_F(InputSdlTest, KeysTranslateToKeyCodes) {
  struct Row { SDL_Keycode sdl; KeyCode code; };
  const Row rows[] = {{SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},          {SDLK_0, KeyCode::Alpha0},
                      {SDLK_SPACE, KeyCode::Space},   {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_TAB, KeyCode::Tab},
                      {SDLK_BACKQUOTE, KeyCode::BackQuote}, {SDLK_UP, KeyCode::UpArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
                      {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_F5, KeyCode::F5},
                      {SDLK_F13, KeyCode::F13},       {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_KP_7, KeyCode::Keypad7},
                      {SDLK_DELETE, KeyCode::Delete}, {SDLK_RETURN, KeyCode::Return}};
  // Press and release are fed in separate frames because GetKeyDown and GetKeyUp report edges of
  // the current frame.
  for (const auto& r : rows) {
    eng::FeedSdlEvent(Key(r.sdl, true));
    step();
    EXPECT_TRUE(Input::GetKeyDown(r.code)) << eng::KeyCodeName(r.code);
    eng::FeedSdlEvent(Key(r.sdl, false));
    step();
    EXPECT_TRUE(Input::GetKeyUp(r.code)) << eng::KeyCodeName(r.code);
  }
  // Auto-repeat gives no second edge.
  SDL_Event rep = Key(SDLK_w, true);
  eng::FeedSdlEvent(rep);
  step();
  rep.key.repeat = 1;
  // No key-up came in between, so W stays held while the repeated press must raise no new edge.
  eng::FeedSdlEvent(rep);
  step();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
}

TEST_F(InputSdlTest, MouseFingersTextAndQuit) {
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 100;
  m.motion.y = 50;
  eng::FeedSdlEvent(m);
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_RIGHT;
  b.button.x = 100;
  b.button.y = 50;
  eng::FeedSdlEvent(b);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::snprintf(t.text.text, sizeof t.text.text, "%s", "é");
  eng::FeedSdlEvent(t);
  step();
  EXPECT_EQ(Input::mousePosition().x, 100);
  EXPECT_EQ(Input::mousePosition().y, 550);  // from the bottom-left
  // SDL numbers the right button 3, while the engine calls it 1.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::inputString(), "é");

  // Mouse events that SDL makes up from touches are ignored; fingers become touches.
  Input::SetSimulateMouseWithTouches(false);
  SDL_Event synth = m;
  synth.motion.which = SDL_TOUCH_MOUSEID;
  // Moved away from 100, so that a synthetic event let through would show in mousePosition.
  synth.motion.x = 700;
  eng::FeedSdlEvent(synth);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 123456789;
  // SDL gives finger positions as fractions of the window from the top left: x is 0.25 * 800 =
  // 200, and y is 600 - 0.25 * 600 = 450.
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.25f;
  eng::FeedSdlEvent(f);
  step();
  EXPECT_EQ(Input::mousePosition().x, 100);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // small ids, lowest free first
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 200);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 450);
  // Reusing the event keeps the same SDL finger id, which ties the release to the touch already
  // tracked. The ended touch is still listed in this frame.
  f.type = SDL_FINGERUP;
  eng::FeedSdlEvent(f);
  step();
  EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Ended);

  SDL_Event q{};
  q.type = SDL_QUIT;
  eng::FeedSdlEvent(q);
  EXPECT_TRUE(eng::Application::quitRequested());
}

}  // namespace
