// The SDL backend's key table, checked with SDL's key numbers.
#include <gtest/gtest.h>

#include "engine/input/InputSdlEvents.h"
#include "engine/input/KeyCode.h"

using eng::KeyCode;

namespace {

constexpr int32_t kScancodeKey = 1 << 30;  // SDL marks keys without a character so

TEST(InputSdlKeys, TranslateToKeyCodes) {
  struct Row { int32_t sdl; KeyCode code; };
  const Row rows[] = {{'a', KeyCode::A},
                      {'z', KeyCode::Z},
                      {'0', KeyCode::Alpha0},
                      {' ', KeyCode::Space},
                      {27, KeyCode::Escape},
                      {'\t', KeyCode::Tab},
                      {'`', KeyCode::BackQuote},
                      {'\r', KeyCode::Return},
                      {127, KeyCode::Delete},
                      {kScancodeKey | 82, KeyCode::UpArrow},
                      {kScancodeKey | 80, KeyCode::LeftArrow},
                      {kScancodeKey | 225, KeyCode::LeftShift},
                      {kScancodeKey | 228, KeyCode::RightControl},
                      {kScancodeKey | 62, KeyCode::F5},
                      {kScancodeKey | 104, KeyCode::F13},
                      {kScancodeKey | 88, KeyCode::KeypadEnter},
                      {kScancodeKey | 95, KeyCode::Keypad7}};
  for (const auto& r : rows) EXPECT_EQ(eng::KeyCodeFromSdlKey(r.sdl), eng::ToInt(r.code)) << eng::KeyCodeName(r.code);
  EXPECT_EQ(eng::KeyCodeFromSdlKey(kScancodeKey | 300), 0);  // no key of ours
}

}  // namespace
