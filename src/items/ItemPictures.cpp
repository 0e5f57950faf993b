/*
 * Builds item sprites pixel by pixel from a JSON table of letter-coded shapes. The table is parsed
 * once, on first use, into shapes, item entries and liquid colours. Each lookup resolves an id to
 * an entry, and Draw turns that entry into a texture with one pixel per letter. Sprites of known
 * ids are shared through a cache, while an id without an entry gets a crate that is drawn anew on
 * each call. RowsFor turns a fill fraction into the row count that Get and GetFill take.
 */
#include "items/ItemPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/sprite/Texture.h"
#include "items/Item.h"
#include "substances/Liquids.h"

namespace {

// Rows run from top to bottom, one character per pixel, and may differ in length; width is that of
// the longest. A row with several 'L' cells still counts once in windowRows.
struct Shape {
  std::vector<std::string> rows;
  int width = 0;
  int windowRows = 0;  // rows holding at least one 'L'
};

// The shape pointer leads into the parsed table or to the static crate, neither of which changes
// after it is built, so copies of an Entry stay valid. shapeName stays empty for the crate.
struct Entry {
  const Shape* shape = nullptr;
  std::string shapeName;
  eng::Color a, b, c;
  bool solid = false;  // not a liquid container: its window is drawn in colour b
};

// Entries in items point at values in shapes. std::map keeps its nodes in place when it grows or
// is moved, so those pointers hold; a container that relocates its values would break them.
struct Data {
  float ppu = 8;
  std::map<std::string, Shape> shapes;
  std::unordered_map<std::string, Entry> items;
  std::unordered_map<std::string, eng::Color> liquids;
};

// Takes exactly "#rrggbb" and gives an opaque colour: "#ff8000" becomes 1, 0.502, 0. Any other
// value yields the fallback.
eng::Color Hex(const eng::json& v, eng::Color fallback) {
  if (!v.is_string()) return fallback;
  std::string s = v.get<std::string>();
  unsigned r = 0, g = 0, b = 0;
  // The length is tested first, so s[0] and the six digits exist. The count of 3 matters because
  // sscanf stops at the first bad digit: "#12zz00" converts only one pair.
  if (s.size() != 7 || s[0] != '#' || std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) return fallback;
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1};
}

const Data& D() {
  static const Data d = [] {
    Data out;
    auto text = eng::Files::ReadText(eng::Files::AssetsDir() / ItemPictures::kFile, 1u << 20);
    eng::json j = text ? eng::ParseJson(*text) : eng::json();
    // On failure the default Data is returned: a scale of 8 and empty maps, so every id falls
    // through to the crate.
    if (!j.is_object()) {
      eng::Log::Warning(std::string("[Items] cannot read ") + ItemPictures::kFile + "; items are drawn as plain crates");
      return out;
    }
    // The lower bound of 1 also keeps the divisions in Size away from zero.
    if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].is_number()) out.ppu = std::clamp(j["pixelsPerUnit"].get<float>(), 1.0f, 64.0f);
    if (j.contains("shapes") && j["shapes"].is_object())
      for (auto it = j["shapes"].begin(); it != j["shapes"].end(); ++it) {
        // A shape with more than 32 rows is dropped whole, while a row longer than 32 characters
        // is only cut, so no shape exceeds 32 by 32 pixels.
        if (!it->is_array() || it->size() > 32) continue;
        Shape s;
        for (const auto& r : *it)
          if (r.is_string()) s.rows.push_back(r.get<std::string>().substr(0, 32));
        for (const auto& r : s.rows) {
          s.width = std::max(s.width, static_cast<int>(r.size()));
          if (r.find('L') != std::string::npos) ++s.windowRows;
        }
        // A shape without any characters is not stored, so an item that names it is treated as
        // having no entry.
        if (s.width > 0) out.shapes[it.key()] = std::move(s);
      }
    if (j.contains("items") && j["items"].is_object())
      for (auto it = j["items"].begin(); it != j["items"].end(); ++it) {
        if (!it->is_object()) continue;
        // Shapes have to be read before items for this lookup to work. An item with an unknown
        // shape is skipped, which makes HasEntry false for it.
        auto sh = out.shapes.find(it->value("shape", std::string()));
        if (sh == out.shapes.end()) continue;
        Entry e;
        e.shape = &sh->second;
        e.shapeName = sh->first;
        // Indexing a missing key on non-const json inserts a null, so the reference is valid even
        // without "colors" and the array tests below simply fail.
        const eng::json& c = (*it)["colors"];
        // Each missing or malformed colour takes the one before it, so an item that lists a single
        // colour has a, b and c alike.
        e.a = Hex(c.is_array() && c.size() > 0 ? c[0] : eng::json(), {0.6f, 0.6f, 0.6f, 1});
        e.b = Hex(c.is_array() && c.size() > 1 ? c[1] : eng::json(), e.a);
        e.c = Hex(c.is_array() && c.size() > 2 ? c[2] : eng::json(), e.b);
        e.solid = it->value("solid", false);
        out.items[it.key()] = e;
      }
    // A liquid whose colour does not parse is still stored, with the same blue that LiquidColor
    // gives an unknown liquid.
    if (j.contains("liquids") && j["liquids"].is_object())
      for (auto it = j["liquids"].begin(); it != j["liquids"].end(); ++it) out.liquids[it.key()] = Hex(*it, {0.5f, 0.6f, 0.9f, 1});
    return out;
  }();
  return d;
}

// The crate drawn for an id the pictures do not know.
const Shape& Crate() {
  // The width and window count are written by hand here, not computed from the rows, so they must
  // be changed together with them.
  static const Shape s{{"oooooo", "oaaaao", "oabbao", "oaaaao", "oooooo"}, 6, 0};
  return s;
}

eng::Color CategoryColor(const std::string& id) {
  const ItemInfo* info = Item::TryGetItem(id);
  const std::string cat = info ? info->category : "";
  if (cat == "medical") return {0.9f, 0.9f, 0.92f, 1};
  if (cat == "drug") return {0.7f, 0.4f, 0.8f, 1};
  if (cat == "food") return {0.8f, 0.6f, 0.3f, 1};
  if (cat == "water") return {0.4f, 0.6f, 0.95f, 1};
  if (cat == "tool") return {0.55f, 0.55f, 0.6f, 1};
  if (cat == "container") return {0.5f, 0.4f, 0.3f, 1};
  return {0.7f, 0.7f, 0.6f, 1};
}

// Returns a copy whose shape is never null, so a caller may alter it, as GetVariant does. An
// unknown id gets the crate, with b and c at 80% of its category colour.
Entry EntryOf(const std::string& id) {
  auto it = D().items.find(id);
  if (it != D().items.end()) return it->second;
  Entry e;
  e.shape = &Crate();
  e.a = CategoryColor(id);
  e.b = e.a * 0.8f;
  e.b.a = 1;
  e.c = e.b;
  return e;
}

eng::Color Opaque(eng::Color c) {
  c.a = 1;
  return c;
}

// The colours a shape's letters stand for; see data/items/README.md.
struct Inks {
  eng::Color a, b, c, e, f, g, outline, light, shade;
  // A slot past the end of the list takes the last colour: with two colours given, c, e, f and g
  // all equal b. An empty list gives grey throughout. The outline, light and shade come from a
  // alone; a channel of 0.6 gives 0.252, 0.78 and 0.45.
  explicit Inks(const std::vector<eng::Color>& cols) {
    auto at = [&](size_t i) { return cols.empty() ? eng::Color{0.6f, 0.6f, 0.6f, 1} : cols[std::min(i, cols.size() - 1)]; };
    a = at(0), b = at(1), c = at(2), e = at(3), f = at(4), g = at(5);
    outline = Opaque(a * 0.42f);
    light = eng::Color::Lerp(a, eng::Color::white(), 0.45f);
    shade = Opaque(a * 0.75f);
  }
  // False for a clear cell. Window cells ('L') are the caller's.
  bool Of(char ch, eng::Color& out) const {
    // A letter not listed, 'L' included, leaves `out` untouched, so the caller must skip the pixel
    // or colour it itself.
    switch (ch) {
      case 'o': out = outline; return true;
      case 'a': out = a; return true;
      case 'b': out = b; return true;
      case 'c': out = c; return true;
      case 'e': out = e; return true;
      case 'f': out = f; return true;
      case 'g': out = g; return true;
      case 'h': out = light; return true;
      case 'd': out = shade; return true;
      case 'w': out = {0.96f, 0.96f, 0.94f, 1}; return true;
      case 'k': out = {0.12f, 0.12f, 0.13f, 1}; return true;
      default: return false;
    }
  }
};

eng::TexturePtr Canvas(int w, int h) {
  auto tex = eng::Texture::Create(std::max(w, 1), std::max(h, 1));
  tex->filterMode = eng::FilterMode::Point;
  return tex;
}

// `fillOnly`: the filled window pixels alone, everything else clear (the container's fill layer).
eng::SpritePtr Draw(const Entry& e, int filledRows, eng::Color liquid, bool fillOnly = false) {
  const Shape& s = *e.shape;
  const int w = s.width, h = static_cast<int>(s.rows.size());
  auto tex = Canvas(w, h);
  // Only three colours are passed, so the letters e, f and g in an item's shape all come out as c.
  const Inks inks({e.a, e.b, e.c});
  const eng::Color glass{0.78f, 0.85f, 0.9f, 0.55f};
  // A trace of glass stays in the liquid: pure red becomes about 0.967, 0.128, 0.135, at full
  // alpha.
  const eng::Color fillColor = Opaque(eng::Color::Lerp(glass, liquid, 0.85f));
  // Window rows counted from the bottom: the lowest `filledRows` show liquid.
  int windowRow = 0;
  // Goes from the last row up, since row 0 is the top. Rows without an 'L' do not advance
  // windowRow, so a bar across the window uses up no filled row.
  for (int y = h - 1; y >= 0; --y) {
    const std::string& row = s.rows[static_cast<size_t>(y)];
    bool isWindow = row.find('L') != std::string::npos;
    bool filled = isWindow && windowRow < filledRows;
    if (isWindow) ++windowRow;
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      eng::Color c;
      if (row[static_cast<size_t>(x)] == 'L')
        c = e.solid ? e.b : filled ? fillColor : glass;
      else if (fillOnly || !inks.Of(row[static_cast<size_t>(x)], c))
        continue;
      if (fillOnly && (e.solid || !filled)) continue;
      tex->SetPixel(x, y, c);
    }
  }
  // Uses the same scale as Size, which keeps the drawn picture and a box made from Size equal.
  auto sprite = eng::Sprite::FromTexture(tex, D().ppu);
  return sprite;
}

// Red, green and blue are cut to bytes and alpha is left out: 2 rows of (1, 0.5, 0) append
// "|2|ff7f00". Colours that differ by less than a byte step can share one sprite.
std::string Key(const std::string& id, int rows, eng::Color c) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "|%d|%02x%02x%02x", rows, static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                static_cast<int>(c.b * 255));
  return id + buf;
}

// Never destroyed: textures must not outlive the engine's texture bookkeeping
// at exit. Each engine reset empties it, so no texture crosses engines.
std::unordered_map<std::string, eng::SpritePtr>& Cache() {
  static auto* c = new std::unordered_map<std::string, eng::SpritePtr>();
  return *c;
}

// Initialised for its side effect, the registration of the reset. Only the sprites are dropped
// then; the parsed table in D() stays.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ItemPictures", [] { Cache().clear(); });
  return true;
}();

}  // namespace

bool ItemPictures::HasEntry(const std::string& id) { return D().items.count(id) > 0; }

eng::SpritePtr ItemPictures::Get(const std::string& id) { return Get(id, 0, eng::Color::clear()); }

eng::SpritePtr ItemPictures::Get(const std::string& id, int filledRows, eng::Color liquid) {
  const Entry e = EntryOf(id);
  filledRows = std::clamp(filledRows, 0, e.solid ? 0 : e.shape->windowRows);
  // With no row filled the colour cannot show, so clearing it lets all requests for the empty
  // picture share one cache key.
  if (filledRows == 0) liquid = eng::Color::clear();
  // Unknown ids are drawn by category, which a rebuilt catalogue may change.
  if (!HasEntry(id)) return Draw(e, filledRows, liquid);
  auto& slot = Cache()[Key(id, filledRows, liquid)];
  if (!slot) {
    slot = Draw(e, filledRows, liquid);
    slot->name = id;
  }
  return slot;
}

// Clamps like Get, but returns null instead of an empty picture. The "|fill" suffix keeps this
// layer apart from the whole picture with the same id, rows and colour.
eng::SpritePtr ItemPictures::GetFill(const std::string& id, int filledRows, eng::Color liquid) {
  const Entry e = EntryOf(id);
  filledRows = std::clamp(filledRows, 0, e.solid ? 0 : e.shape->windowRows);
  if (filledRows == 0) return nullptr;
  if (!HasEntry(id)) return Draw(e, filledRows, liquid, true);
  auto& slot = Cache()[Key(id, filledRows, liquid) + "|fill"];
  if (!slot) {
    slot = Draw(e, filledRows, liquid, true);
    slot->name = "liquidfill";
  }
  return slot;
}

// Only the shape is swapped; the colours remain the id's own, and a window is drawn empty.
eng::SpritePtr ItemPictures::GetVariant(const std::string& id, const std::string& variant) {
  Entry e = EntryOf(id);
  auto sh = D().shapes.find(e.shapeName + "." + variant);
  if (sh == D().shapes.end()) return Get(id);
  e.shape = &sh->second;
  auto& slot = Cache()[id + "." + variant];
  if (!slot) {
    slot = Draw(e, 0, eng::Color::clear());
    slot->name = id + "." + variant;
  }
  return slot;
}

int ItemPictures::WindowRows(const std::string& id) {
  const Entry e = EntryOf(id);
  return e.solid ? 0 : e.shape->windowRows;
}

int ItemPictures::RowsFor(const std::string& id, float fill) {
  const int n = WindowRows(id);
  // Written as a negated comparison so that NaN also counts as empty.
  if (n == 0 || !(fill > 0)) return 0;
  if (fill >= 1) return n;
  // A container with anything in it shows at least one row, and one that is
  // not full never shows all of them.
  return std::clamp(static_cast<int>(std::ceil(fill * static_cast<float>(n))), 1, n - 1 > 0 ? n - 1 : 1);
}

eng::Color ItemPictures::LiquidColor(const std::string& liquidId) {
  auto& reg = Liquids::Registry();
  if (auto it = reg.find(liquidId); it != reg.end()) return {it->second.color.r, it->second.color.g, it->second.color.b, 1};
  if (auto it = D().liquids.find(liquidId); it != D().liquids.end()) return it->second;
  return {0.5f, 0.6f, 0.9f, 1};
}

// Nothing is cached here: each call with a non-empty row makes a new texture, so a caller that
// draws repeatedly should keep the sprite.
eng::SpritePtr ItemPictures::DrawRows(const std::vector<std::string>& rows, const std::vector<eng::Color>& colors,
                                      float pixelsPerUnit) {
  int w = 0;
  for (const auto& r : rows) w = std::max(w, static_cast<int>(r.size()));
  if (w == 0) return nullptr;
  auto tex = Canvas(w, static_cast<int>(rows.size()));
  const Inks inks(colors);
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
      char ch = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      eng::Color c;
      if (ch == 'L') c = inks.b;
      else if (!inks.Of(ch, c)) continue;
      tex->SetPixel(x, y, c);
    }
  return eng::Sprite::FromTexture(tex, std::clamp(pixelsPerUnit, 1.0f, 64.0f));
}

std::optional<eng::Color> ItemPictures::HexColor(const std::string& text) {
  // Parsed channels lie between 0 and 1, so a negative red can only mean that Hex fell back.
  eng::Color none{-1, 0, 0, 0};
  eng::Color c = Hex(eng::json(text), none);
  if (c.r < 0) return std::nullopt;
  return c;
}

eng::Vector2 ItemPictures::Size(const std::string& id) {
  // The entry is a temporary, but its shape lives in static data, so the reference stays good. The
  // 6 by 5 crate at 8 pixels per unit measures 0.75 by 0.625.
  const Shape& s = *EntryOf(id).shape;
  return {static_cast<float>(s.width) / D().ppu, static_cast<float>(s.rows.size()) / D().ppu};
}
