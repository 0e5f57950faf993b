#pragma once
// Screens of the port built in code (the animator studio, the mod manager and
// its installer) write their texts in Korean or English only. While Chinese or
// Japanese is the language, every interface and world text is walked five
// times a second and such a text is replaced by its Chinese or Japanese form,
// from whole-text tables and known message prefixes and endings. The
// untranslated source of each text is remembered, so switching between the
// two languages translates from it, and a text the screen writes anew becomes
// the new source.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"

class ZQCjkPatchedUiTranslator : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ CJK Patched UI Translator";
  static constexpr float kScanInterval = 0.2f;

  struct Entry {
    std::string source;   // the text the screen itself wrote last
    std::string applied;  // the text this translator produced last
  };

  static std::unordered_map<uint64_t, Entry> Seen;
  float nextScan = 0;

  // Load-time installer (before the first scene).
  static void Install();
  // One text's step: remember its source and write its translation when it differs.
  static void Apply(uint64_t id, const std::string& current, const std::function<void(const std::string&)>& setter);
  // The text in the current language (unchanged outside Chinese and Japanese).
  static std::string Translate(const std::string& text);
  static std::optional<std::string> TranslatePrefix(const std::string& text, const std::string& prefix,
                                                    const std::string& replacement);
  static const std::unordered_map<std::string, std::string>& Zh();
  static const std::unordered_map<std::string, std::string>& Ja();

  void Update() override;
};
