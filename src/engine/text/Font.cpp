/*
 * Opens font faces through SDL_ttf and answers what drawing a text needs: which face has a
 * character, how large it is and which handle draws it. Load checks a face and hands it to a
 * per-font cache of open sizes, from which the coverage, metric, kerning and handle queries take
 * theirs. A character missing from a font is sought through its fallbacks and then the global
 * list; a registered reset puts the default fonts' chains back and empties that list. Installed
 * faces are listed once, on a background thread if that was started before the first lookup. The
 * UTF-8 helpers at the end produce the code points the queries take.
 */
#include "engine/text/Font.h"

#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace eng {

namespace {

// Ids start at 1, so 0, the initial value of a Font's id, never names a loaded face.
std::atomic<uint64_t> gNextFontId{1};

// The outcome is kept in a static: a failed start is logged once, and each later Load returns null
// without another try. SDL_ttf already started elsewhere counts as success.
bool EnsureTtf() {
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    Log::Error(std::string("Font system failed to start: ") + TTF_GetError());
    return false;
  }();
  return ok;
}

// Rounds to a whole pixel before limiting, so nearby float sizes share one cache entry: 14.4 gives
// 14, 14.5 gives 15, 0.2 gives 1 and 900 gives 512.
int ClampSize(float px) {
  int s = int(std::lround(px));
  return s < 1 ? 1 : (s > 512 ? 512 : s);
}

// Which glyphs a face has does not depend on size, so the check in Load and the lookups in
// HasGlyph share this one.
constexpr int kProbeSize = 16;

const char* kFontDirs[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

// byName is keyed by lower-case name, as Register and Find both convert it. The shared pointers
// keep a registered font alive until another takes its name or the program ends.
struct Registry {
  std::map<std::string, FontPtr, std::less<>> byName;
  std::vector<FontPtr> global;
};
Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

struct Font::Impl {
  // Each open size holds a file handle and a face, so not every size stays open; the probe size
  // (regular) is never closed. A screen uses a few dozen sizes and styles of a face (a menu in a
  // language of the fallback face draws with more than a dozen): fewer open ones than that reopen
  // the file for every text of every frame.
  static constexpr size_t kMaxOpenSizes = 48;
  struct Entry {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };
  // Keyed by pixel size, bold and italic. An entry may hold a null font: a failed open is
  // remembered and not tried again until the entry is evicted. Font's const queries change this
  // map without a lock, so two threads must not query one font at once.
  std::map<std::tuple<int, bool, bool>, Entry> sized;
  uint64_t clock = 0;
  TTF_Font* Get(const Font& f, int px, bool bold, bool italic) {
    auto key = std::make_tuple(px, bold, italic);
    auto it = sized.find(key);
    if (it != sized.end()) {
      it->second.lastUse = ++clock;
      return it->second.font;
    }
    // Room is made before the insert, so the map never grows past the limit. The handle closed may
    // be one returned earlier, so a caller must not keep a handle across a request for another
    // size or style.
    if (sized.size() >= kMaxOpenSizes) Evict();
    TTF_Font* t = TTF_OpenFontIndex(f.file_.string().c_str(), px, f.faceIndex_);
    if (t) {
      int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
      TTF_SetFontStyle(t, style);
      TTF_SetFontHinting(t, TTF_HINTING_LIGHT);
    }
    sized[key] = Entry{t, ++clock};
    return t;
  }
  // Drops the entry with the smallest lastUse, found by scanning the whole map; this runs only
  // when a new size meets a full cache. Of entries last used at clock 7, 3 and 9, the one at 3
  // goes.
  void Evict() {
    auto victim = sized.end();
    for (auto it = sized.begin(); it != sized.end(); ++it) {
      if (it->first == std::make_tuple(kProbeSize, false, false)) continue;
      if (victim == sized.end() || it->second.lastUse < victim->second.lastUse) victim = it;
    }
    if (victim == sized.end()) return;
    if (victim->second.font && TTF_WasInit()) TTF_CloseFont(victim->second.font);
    sized.erase(victim);
  }
  ~Impl() {
    // TTF_Quit shuts down the FreeType library behind the handles, and closing a face after that
    // would touch freed memory, so they are just dropped.
    if (!TTF_WasInit()) return;
    for (auto& [k, e] : sized)
      if (e.font) TTF_CloseFont(e.font);
  }
};

Font::~Font() = default;

FontPtr Font::Load(const std::filesystem::path& file, int faceIndex, std::string name) {
  if (!EnsureTtf()) return nullptr;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Warning("Font file not found: " + file.string());
    return nullptr;
  }
  // Opening the face here proves the file usable before a Font exists. The handle also supplies
  // the names below and is then kept, not closed.
  TTF_Font* probe = TTF_OpenFontIndex(file.string().c_str(), kProbeSize, faceIndex < 0 ? 0 : faceIndex);
  if (!probe) {
    Log::Warning("Not a usable font: " + file.string() + " (" + TTF_GetError() + ")");
    return nullptr;
  }
  // The constructor is private and so out of reach of std::make_shared, hence the plain new.
  FontPtr f(new Font());
  f->impl_ = std::make_unique<Impl>();
  f->file_ = file;
  f->faceIndex_ = faceIndex < 0 ? 0 : faceIndex;
  f->id_ = gNextFontId++;
  // Without a given name, the family is joined with the style unless that is the plain one:
  // "DejaVu Sans" with "Bold" becomes "DejaVu Sans Bold", with "Book" it stays "DejaVu Sans". The
  // file stem stands in for a missing family name.
  if (name.empty()) {
    const char* fam = TTF_FontFaceFamilyName(probe);
    const char* sty = TTF_FontFaceStyleName(probe);
    name = fam ? fam : file.stem().string();
    if (sty && std::string_view(sty) != "Regular" && std::string_view(sty) != "Book") name += std::string(" ") + sty;
  }
  f->name_ = std::move(name);
  // Impl owns the probe from here on. Its lastUse of 0 would make it the oldest entry, but Evict
  // skips this key.
  f->impl_->sized[std::make_tuple(kProbeSize, false, false)] = Impl::Entry{probe, 0};
  return f;
}

std::vector<FontPtr>& Font::GlobalFallbacks() { return Reg().global; }

// A later font of the same name, ignoring case, replaces the earlier one. This must not call
// Default(): Defaults() registers fonts while its own static is still being built, and entering
// that again is undefined behaviour.
void Font::Register(const FontPtr& f) {
  if (f) Reg().byName[ToLower(f->name())] = f;
}

FontPtr Font::Find(std::string_view name) {
  Default();  // registers the shipped set
  auto it = Reg().byName.find(ToLower(name));
  return it == Reg().byName.end() ? nullptr : it->second;
}

namespace {

struct DefaultSet {
  FontPtr latin, latinBold;
  std::vector<FontPtr> cjk;  // KR, SC, JP
};

std::filesystem::path FirstExisting(std::initializer_list<const char*> paths) {
  std::error_code ec;
  for (const char* p : paths)
    if (std::filesystem::is_regular_file(p, ec)) return p;
  return {};
}

// Undoes edits made through fallbacks() or PromoteFallback on the default fonts. The lists are
// replaced, not the fonts, so FontPtrs held elsewhere stay valid and keep their ids.
void RestoreDefaultChains(DefaultSet& d) {
  if (d.latin) d.latin->fallbacks() = d.cjk;
  if (d.latinBold) d.latinBold->fallbacks() = d.cjk;
  for (auto& c : d.cjk) c->fallbacks().clear();
  Reg().global.clear();
}

// Builds the set on first use and keeps it for the life of the program. latin is null only if
// neither the fixed paths nor any installed file gave a usable face; Default() then returns null.
DefaultSet& Defaults() {
  static DefaultSet d = [] {
    DefaultSet s;
    auto latin = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    auto bold = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    auto cjk = FirstExisting({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                              "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc"});
    if (!latin.empty()) s.latin = Font::Load(latin, 0, "DejaVu Sans");
    if (!bold.empty()) s.latinBold = Font::Load(bold, 0, "DejaVu Sans Bold");
    if (!cjk.empty()) {
      // Face order of the collection: JP 0, KR 1, SC 2.
      const std::pair<int, const char*> faces[] = {
          {1, "Noto Sans CJK KR"}, {2, "Noto Sans CJK SC"}, {0, "Noto Sans CJK JP"}};
      // The order of this list becomes the fallback order, so a Han character found in several of
      // these faces takes its shape from the Korean one.
      for (auto& [idx, nm] : faces)
        if (auto f = Font::Load(cjk, idx, nm)) s.cjk.push_back(f);
    }
    if (!s.latin && !s.cjk.empty()) s.latin = s.cjk.front();
    if (!s.latin) {
      // Last resort: the first installed file, in path order, that loads.
      for (auto& p : Font::InstalledFontPaths())
        if ((s.latin = Font::Load(p))) break;
    }
    if (!s.latin) Log::Error("No font could be loaded; text will not be drawn");
    if (s.latin && s.latinBold) s.latin->SetBoldVariant(s.latinBold);
    for (auto* f : {&s.latin, &s.latinBold}) Font::Register(*f);
    for (auto& f : s.cjk) Font::Register(f);
    RestoreDefaultChains(s);
    return s;
  }();
  // Registered once, after `d` is complete, because the callback goes through Defaults() itself.
  static bool resetRegistered = [] {
    Statics::RegisterReset("eng::Font defaults", [] { RestoreDefaultChains(Defaults()); });
    return true;
  }();
  (void)resetRegistered;
  return d;
}

}  // namespace

FontPtr Font::Default() { return Defaults().latin; }
FontPtr Font::DefaultBold() {
  auto& d = Defaults();
  return d.latinBold ? d.latinBold : d.latin;
}

// Scanned once and cached, so fonts installed while the program runs are not seen. The error_code
// overloads turn an unreadable directory into a shorter list instead of an exception.
std::vector<std::filesystem::path> Font::InstalledFontPaths() {
  static std::vector<std::filesystem::path> paths = [] {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const char* dir : kFontDirs) {
      if (!std::filesystem::is_directory(dir, ec)) continue;
      for (auto it = std::filesystem::recursive_directory_iterator(
               dir, std::filesystem::directory_options::skip_permission_denied, ec);
           it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        std::string ext = ToLower(it->path().extension().string());
        if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") out.push_back(it->path());
      }
    }
    // Directory order is unspecified; sorting makes the picks that take the first match
    // repeatable.
    std::sort(out.begin(), out.end());
    return out;
  }();
  return paths;
}

namespace {
struct InstalledFace {
  std::string family;
  std::filesystem::path file;
  int index;
};
// Every face of every installed font file, in path order. Listing opens each
// face (the CJK collections alone hold dozens), so it may run on a thread of
// its own: through a FreeType library of its own, as SDL_ttf's is not to be
// shared between threads. The names are FreeType's, as SDL_ttf reports them.
std::vector<InstalledFace> ListInstalledFaces() {
  std::vector<InstalledFace> out;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error("Installed fonts could not be listed: the font library did not start");
    return out;
  }
  for (auto& p : Font::InstalledFontPaths()) {
    FT_Face f = nullptr;
    // The first open serves only to read how many faces the file holds; a file FreeType rejects is
    // passed over.
    if (FT_New_Face(lib, p.string().c_str(), 0, &f) != 0) continue;
    long n = f->num_faces;
    FT_Done_Face(f);
    // At most 32 faces per file are listed. Those that fail to open or carry no family name are
    // left out.
    for (long i = 0; i < n && i < 32; ++i) {
      FT_Face g = nullptr;
      if (FT_New_Face(lib, p.string().c_str(), i, &g) != 0) continue;
      if (g->family_name) out.push_back({g->family_name, p, int(i)});
      FT_Done_Face(g);
    }
  }
  FT_Done_FreeType(lib);
  return out;
}

// Guards the pending future, which one thread may store while another takes it.
std::mutex gFacesMutex;
std::future<std::vector<InstalledFace>>& PendingFaces() {
  static std::future<std::vector<InstalledFace>> pending;
  return pending;
}

const std::vector<InstalledFace>& InstalledFaces() {
  static std::vector<InstalledFace> faces = [] {
    (void)Font::InstalledFontPaths();
    // The lock is held while get() waits. That cannot deadlock, as ListInstalledFaces does not
    // take this mutex. get() empties the future, which is fine because this initialiser runs once;
    // with no listing started ahead, valid() is false and the work happens here.
    std::lock_guard<std::mutex> lock(gFacesMutex);
    auto& pending = PendingFaces();
    return pending.valid() ? pending.get() : ListInstalledFaces();
  }();
  return faces;
}
}  // namespace

void Font::ListInstalledFacesAhead() {
  static std::once_flag once;
  std::call_once(once, [] {
    (void)InstalledFontPaths();  // listed here: the static is not built on two threads at once
    std::lock_guard<std::mutex> lock(gFacesMutex);
    // The future has to be stored: one from std::async waits in its destructor, so dropping it
    // would make this call last as long as the listing.
    PendingFaces() = std::async(std::launch::async, ListInstalledFaces);
  });
}

// The set both sorts the names and merges the faces of one family, such as its regular and bold
// files.
std::vector<std::string> Font::InstalledFamilyNames() {
  std::set<std::string> names;
  for (auto& f : InstalledFaces()) names.insert(f.family);
  return {names.begin(), names.end()};
}

// The first matching face in path order is opened, whatever its style. Each call loads a new Font
// with its own id and does not register it.
FontPtr Font::FromInstalledFamily(std::string_view family) {
  for (auto& f : InstalledFaces())
    if (EqualsIgnoreCase(f.family, family)) return Load(f.file, f.index, f.family);
  return nullptr;
}

// Null and the font itself are ignored. Promoting C in the list A, B, C gives C, A, B.
void Font::PromoteFallback(const FontPtr& f) {
  if (!f || f.get() == this) return;
  auto it = std::find(fallbacks_.begin(), fallbacks_.end(), f);
  if (it != fallbacks_.end()) fallbacks_.erase(it);
  fallbacks_.insert(fallbacks_.begin(), f);
}

// Asks at the probe size, which is never evicted, so coverage checks neither reopen the file nor
// push out a size in use for drawing.
bool Font::HasGlyph(char32_t cp) const {
  TTF_Font* t = impl_->Get(*this, kProbeSize, false, false);
  return t && TTF_GlyphIsProvided32(t, Uint32(cp)) != 0;
}

namespace {
// Depth-first walk. `seen` ends it when fallbacks refer back to each other, as with A listing B
// and B listing A, and spares a font reached by two routes a second check.
const Font* Search(const Font* f, char32_t cp, std::set<const Font*>& seen) {
  if (!f || !seen.insert(f).second) return nullptr;
  if (f->HasGlyph(cp)) return f;
  for (auto& fb : f->fallbacks())
    if (auto* r = Search(fb.get(), cp, seen)) return r;
  return nullptr;
}
}  // namespace

// `seen` carries over to the global list, so fonts already tried are skipped there. The result is
// a bare pointer that lives only as long as its chain holds the font.
const Font* Font::FontFor(char32_t cp) const {
  if (HasGlyph(cp)) return this;  // the common case, without the walk
  std::set<const Font*> seen;
  if (auto* r = Search(this, cp, seen)) return r;
  for (auto& g : Reg().global)
    if (auto* r = Search(g.get(), cp, seen)) return r;
  return nullptr;
}

bool Font::HasCharacter(char32_t cp, bool searchFallbacks) const {
  return searchFallbacks ? FontFor(cp) != nullptr : HasGlyph(cp);
}

// Goes on after the first miss so that *missing is complete. Entries are appended without clearing
// it. Control characters below 0x20 are skipped like white space, while invalid bytes are checked
// as U+FFFD.
bool Font::HasCharacters(std::string_view utf8, std::vector<char32_t>* missing, bool searchFallbacks) const {
  bool all = true;
  std::set<char32_t> reported;
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (IsWhiteSpace(cp) || cp < 0x20) continue;
    if (HasCharacter(cp, searchFallbacks)) continue;
    all = false;
    if (missing && reported.insert(cp).second) missing->push_back(cp);
  }
  return all;
}

FontMetrics Font::Metrics(float pixelSize) const {
  FontMetrics m;
  TTF_Font* t = impl_->Get(*this, ClampSize(pixelSize), false, false);
  if (!t) return m;
  m.ascent = float(TTF_FontAscent(t));
  // SDL_ttf gives the descent as a negative number, so -4 becomes 4 here.
  m.descent = float(-TTF_FontDescent(t));
  m.lineHeight = float(TTF_FontLineSkip(t));
  return m;
}

// The bold variant is used only if it has the glyph; otherwise this face is thickened. Fallbacks
// are not searched, so the caller picks the face with FontFor first. All fields stay 0 when the
// face or glyph cannot be measured.
GlyphMetrics Font::Glyph(char32_t cp, float pixelSize, bool bold, bool italic) const {
  GlyphMetrics g;
  const Font* face = this;
  bool synthBold = bold;
  if (bold && bold_ && bold_->HasGlyph(cp)) {
    face = bold_.get();
    synthBold = false;
  }
  TTF_Font* t = face->impl_->Get(*face, ClampSize(pixelSize), synthBold, italic);
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  if (t && TTF_GlyphMetrics32(t, Uint32(cp), &minx, &maxx, &miny, &maxy, &adv) == 0) {
    g.advance = float(adv);
    g.minX = float(minx);
    g.maxX = float(maxx);
    g.minY = float(miny);
    g.maxY = float(maxy);
  }
  return g;
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
  TTF_Font* t = impl_->Get(*this, ClampSize(pixelSize), false, false);
  if (!t) return 0;
  return float(TTF_GetFontKerningSizeGlyphs32(t, Uint32(left), Uint32(right)));
}

// With a bold variant set, bold comes from that face and is not synthesised on top. Null when the
// size could not be opened.
void* Font::NativeHandle(int pixelSize, bool bold, bool italic) const {
  const Font* face = this;
  bool synthBold = bold;
  if (bold && bold_) {
    face = bold_.get();
    synthBold = false;
  }
  return face->impl_->Get(*face, ClampSize(float(pixelSize)), synthBold, italic);
}

// --- UTF-8 ------------------------------------------------------------------------

char32_t NextCodePoint(std::string_view s, size_t& i) {
  // Needs i < s.size(). Each path moves i by at least one byte, so a decoding loop ends.
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The lead byte's top bits give the length: 110 is 2, 1110 is 3, 11110 is 4. A stray
  // continuation byte gives 0.
  int len = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = b(i + k);
    // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh and a
    // valid character there is kept.
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC runs 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Smallest value allowed per length, indexed by len. C0 80 decodes to 0, below 0x80, and is
  // refused as overlong; such a sequence is consumed whole.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  i += len;
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
  return out;
}

// Surrogates and values above 0x10FFFF are written as U+FFFD. For U+00E9 the two-byte branch gives
// C3 A9.
std::string EncodeUtf8(char32_t cp) {
  std::string o;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    o += char(cp);
  } else if (cp < 0x800) {
    o += char(0xC0 | (cp >> 6));
    o += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    o += char(0xE0 | (cp >> 12));
    o += char(0x80 | ((cp >> 6) & 0x3F));
    o += char(0x80 | (cp & 0x3F));
  } else {
    o += char(0xF0 | (cp >> 18));
    o += char(0x80 | ((cp >> 12) & 0x3F));
    o += char(0x80 | ((cp >> 6) & 0x3F));
    o += char(0x80 | (cp & 0x3F));
  }
  return o;
}

// Includes the no-break spaces U+00A0 and U+202F, so true does not mean that a line may break
// there.
bool IsWhiteSpace(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == '\v' || cp == '\f' ||
         cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) ||
         cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// U+3000 lies in the punctuation range and also counts as white space, so the order in which a
// caller asks the two matters.
bool IsCjk(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11FF) ||   // Hangul Jamo
         (cp >= 0x2E80 && cp <= 0x2FDF) ||   // radicals
         (cp >= 0x3000 && cp <= 0x303F) ||   // CJK punctuation
         (cp >= 0x3040 && cp <= 0x30FF) ||   // kana
         (cp >= 0x3130 && cp <= 0x318F) ||   // Hangul compatibility Jamo
         (cp >= 0x31F0 && cp <= 0x31FF) ||   // kana extensions
         (cp >= 0x3400 && cp <= 0x4DBF) ||   // ideographs ext A
         (cp >= 0x4E00 && cp <= 0x9FFF) ||   // ideographs
         (cp >= 0xA960 && cp <= 0xA97F) ||   // Hangul Jamo ext A
         (cp >= 0xAC00 && cp <= 0xD7AF) ||   // Hangul syllables
         (cp >= 0xD7B0 && cp <= 0xD7FF) ||   // Hangul Jamo ext B
         (cp >= 0xF900 && cp <= 0xFAFF) ||   // compatibility ideographs
         (cp >= 0xFF00 && cp <= 0xFFEF) ||   // fullwidth forms
         (cp >= 0x20000 && cp <= 0x2FA1F);   // ideographs ext B+
}

}  // namespace eng
