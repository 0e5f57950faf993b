#pragma once
// Fonts: a face from a TTF/OTF/TTC file (face index for collections) with an
// ordered fallback list. A glyph missing from a font is looked up along its
// fallbacks, then along the global fallback list. Sizes are pixel sizes; the
// face is rasterised at whatever size a text asks for.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Font;
using FontPtr = std::shared_ptr<Font>;

struct FontMetrics {
  float ascent = 0;      // pixels above the baseline
  float descent = 0;     // pixels below the baseline (positive)
  float lineHeight = 0;  // distance between baselines
};

struct GlyphMetrics {
  float advance = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;  // box relative to the pen on the baseline, y up
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Opens a face; nullptr (and a warning) when the file is missing or not a font.
  static FontPtr Load(const std::filesystem::path& file, int faceIndex = 0, std::string name = {});

  // The shipped font set: "DejaVu Sans" (Latin, with a bold variant) whose
  // fallbacks are the Korean, Simplified Chinese and Japanese CJK faces.
  static FontPtr Default();
  static FontPtr DefaultBold();
  // Named fonts: the defaults are registered as "DejaVu Sans",
  // "DejaVu Sans Bold", "Noto Sans CJK KR", "Noto Sans CJK SC", "Noto Sans CJK JP".
  static FontPtr Find(std::string_view name);
  static void Register(const FontPtr& f);

  // Fonts installed on the system: family names (sorted, unique) and file paths.
  static std::vector<std::string> InstalledFamilyNames();
  static std::vector<std::filesystem::path> InstalledFontPaths();
  // Opens an installed font by family name (case-insensitive); nullptr if none.
  static FontPtr FromInstalledFamily(std::string_view family);
  // Starts listing the installed faces on a thread of its own, so the first
  // lookup by family (which otherwise lists them there) only waits for the rest.
  static void ListInstalledFacesAhead();

  // The renderer's global fallback list, searched after a font's own fallbacks.
  static std::vector<FontPtr>& GlobalFallbacks();

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  int faceIndex() const { return faceIndex_; }
  uint64_t id() const { return id_; }

  // Ordered fallback list of this font (editable in place).
  std::vector<FontPtr>& fallbacks() { return fallbacks_; }
  const std::vector<FontPtr>& fallbacks() const { return fallbacks_; }
  // Moves `f` to the front of the fallback list (adding it if absent).
  void PromoteFallback(const FontPtr& f);

  // A real bold face used for bold text; without one bold is synthesised.
  void SetBoldVariant(FontPtr f) { bold_ = std::move(f); }
  const FontPtr& boldVariant() const { return bold_; }

  // Glyph present in this face alone.
  bool HasGlyph(char32_t cp) const;
  // Glyph present here or (optionally) in the fallback chain.
  bool HasCharacter(char32_t cp, bool searchFallbacks = true) const;
  // True when every character of `utf8` is present; the missing code points
  // (each once, in order of appearance) go to *missing. White space never counts as missing.
  bool HasCharacters(std::string_view utf8, std::vector<char32_t>* missing = nullptr,
                     bool searchFallbacks = true) const;
  // The font of the chain (this, its fallbacks depth-first, then the global
  // list) that draws `cp`; nullptr when none does.
  const Font* FontFor(char32_t cp) const;

  FontMetrics Metrics(float pixelSize) const;
  GlyphMetrics Glyph(char32_t cp, float pixelSize, bool bold = false, bool italic = false) const;
  // Kerning between two glyphs of this face, pixels.
  float Kerning(char32_t left, char32_t right, float pixelSize) const;

  // Backend handle of this face at a pixel size and style (engine internal;
  // valid until other sizes are asked for, as only a few stay open).
  void* NativeHandle(int pixelSize, bool bold, bool italic) const;
  // The face NativeHandle uses for that style (the bold variant or this).
  const Font& FaceFor(bool bold) const { return bold && bold_ ? *bold_ : *this; }

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string name_;
  std::filesystem::path file_;
  int faceIndex_ = 0;
  uint64_t id_ = 0;
  std::vector<FontPtr> fallbacks_;
  FontPtr bold_;
};

// UTF-8 decoding shared by the text code: invalid bytes decode as U+FFFD.
std::u32string DecodeUtf8(std::string_view s);
// Decodes one code point at s[i], advancing i.
char32_t NextCodePoint(std::string_view s, size_t& i);
std::string EncodeUtf8(char32_t cp);
bool IsWhiteSpace(char32_t cp);
// Hangul, kana, CJK ideographs and CJK punctuation/fullwidth forms.
bool IsCjk(char32_t cp);

}  // namespace eng
