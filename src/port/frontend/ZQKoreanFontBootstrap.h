#pragma once
// Makes Korean, Japanese and Simplified Chinese visible everywhere: the
// built-in Korean face, installed fonts chosen per language group by glyph
// coverage or by file name, fallback chains behind the game's fonts, and the
// immediate-mode GUI font of the CJK languages.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/text/Font.h"

namespace eng::ui { class Text; }

class ZQKoreanFontBootstrap : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ CJK Font Fallback";
  static constexpr float SceneFontDiscoveryInterval = 0.25f;
  static const char* const JapaneseProbe;
  static const char* const ChineseProbe;
  static const char* const KoreanProbe;
  static const char* const LatinProbe;

  static ZQKoreanFontBootstrap* instance;

  // Load-time installer (before the first scene).
  static void Bootstrap();
  static eng::FontPtr GetPreferredLegacyFont();
  static eng::FontPtr GetLegacyFontForLocale(const std::string& code);
  static eng::FontPtr GetTmpFontForLocale(const std::string& code);
  static void AttachLocaleFallback(const eng::FontPtr& font);
  static bool ContainsCjk(std::string_view text);

  // "KO", "JA", "ZH" or "LATIN".
  static std::string LocaleGroup(const std::string& code);
  static std::string SafeCurrentLocale();
  static const std::vector<std::string>& CandidatesForGroup(const std::string& group);
  static std::string ProbeForGroup(const std::string& group);
  // Distinct non-blank probe characters `font` has a glyph for (its own face only).
  static int Coverage(const eng::FontPtr& font, std::string_view probe);
  static int CountProbeCharacters(std::string_view probe);
  // Points of an installed font file name for a group (the higher, the likelier it serves).
  static int ScoreFontFile(const std::string& fileName, const std::string& group);
  static eng::FontPtr FindBestOsFont(const std::vector<std::string>& candidates, std::string_view probe);
  static void PromoteSourceFallback(const eng::FontPtr& source, const eng::FontPtr& fallback);

  // One pass over every text of the loaded scenes.
  static void ApplyFonts();

  // Glyph overlays: when Japanese or Chinese has no font of its own but a
  // legacy font, a CJK text is hidden and drawn by an overlay text placed
  // exactly over it, with its markup converted for the legacy text.
  static constexpr const char* kOverlayName = "ZQ CJK OS Glyph Fallback";
  struct LegacyGlyphOverlay {
    eng::Handle<eng::ui::Text> source;
    eng::Handle<eng::ui::Text> target;
    bool originalEnabled = true;
    bool hasLastSource = false;
    std::string lastSource;
  };
  static std::map<uint64_t, LegacyGlyphOverlay> LegacyGlyphOverlays;  // by source instance id
  static void ApplyLegacyGlyphOverlay(eng::ui::Text* source, const eng::FontPtr& font);
  static void RemoveLegacyGlyphOverlay(eng::ui::Text* source);
  static bool SyncOverlayText(LegacyGlyphOverlay& record, eng::ui::Text* source);
  static void RefreshGlyphOverlays();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

  float nextRefresh = 0;
  std::string lastLocale;
  bool hasLastLocale = false;
  float fastDiscoveryUntil = 4;

 private:
  static void LoadBundledKoreanFonts();
  static eng::FontPtr CreateFromInstalledFontFile(const std::string& group);
  eng::Routine AfterSceneLoad();
  int sceneListener_ = 0;
};
