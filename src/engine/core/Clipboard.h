#pragma once
// The system clipboard (SDL when a window exists, in memory when headless).
#include <string>
#include <string_view>

namespace eng {

class Clipboard {
 public:
  static std::string GetText();
  static void SetText(std::string_view utf8);
  // Tests: keep the clipboard in memory even with a window.
  static void UseMemoryBackend(bool on);
};

}  // namespace eng
