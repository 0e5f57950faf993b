#pragma once
// The optional touch layout profile of the emulator key overlay: positions
// and scales of its keys and pad, read once from the asset
// "ZQ484/VD_4_8_4_EXTRACTED.json". Without one the overlay keeps its
// built-in layout.
#include <string>
#include <vector>

class ZQ484TouchProfile {
 public:
  struct Element {
    std::string type, shape;
    std::vector<std::string> bindings;
    float scale = 1, x = 0, y = 0;
    bool toggleSwitch = false;
    std::string text;
    int iconId = 0;
    bool empty = true;
  };
  struct Profile {
    std::vector<Element> elements;
  };
  struct Found {
    bool found = false;
    float x = 0, y = 0, scale = 1;
  };
  static constexpr const char* kResource = "ZQ484/VD_4_8_4_EXTRACTED.json";

  static bool loaded;
  static bool hasProfile;
  static Profile profile;

  // Parses a profile text; false leaves `out` empty.
  static bool Parse(const std::string& text, Profile& out);
  static Found TryElement(int index);
  static Found TryDpad();

 private:
  static void EnsureLoaded();
};
