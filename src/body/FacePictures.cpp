/*
 * Builds a face's sprites from small character grids, so shapes are edited as text and the main
 * colours come from the caller. Make starts from the plain head or an empty grid, Stamp lays
 * mouth, wound or eye patches over it, and FromRows turns the finished grid into a texture and
 * sprite through ColourOf. Head and eye pictures share one 12 × 12 frame, so eyes centred on the
 * head fall in the right place.
 */
#include "body/FacePictures.h"

#include <string>

#include "engine/sprite/Texture.h"

namespace face_pictures {
namespace {

struct Palette {
  eng::Color body, shade, outline;
};

// '.' clear, 'k' outline, 'b' body, 's' shade, 'w' eye white, 'o' pupil,
// 'r' wound red, 'p' healed pink, 't' tear blue, 'm' mouth inside.
eng::Color ColourOf(char c, const Palette& p) {
  switch (c) {
    case 'k': return p.outline;
    case 'b': return p.body;
    case 's': return p.shade;
    case 'w': return {0.95f, 0.95f, 0.92f, 1};
    case 'o': return {0.08f, 0.07f, 0.07f, 1};
    case 'r': return {0.62f, 0.05f, 0.06f, 1};
    case 'p': return {0.86f, 0.55f, 0.55f, 1};
    case 't': return {0.45f, 0.7f, 1.0f, 1};
    case 'm': return {0.3f, 0.08f, 0.1f, 1};
    // Any letter without a case, '.' included, comes out clear, so a mistyped one leaves a gap in
    // the picture instead of failing.
    default: return eng::Color::clear();
  }
}

eng::SpritePtr FromRows(const std::vector<std::string>& rows, const Palette& p, float ppu, const std::string& name) {
  auto tex = eng::Texture::Create(kSize, kSize);
  tex->filterMode = eng::FilterMode::Point;
  tex->name = name;
  // Both loops stop at the shorter of the grid and the picture: extra rows are cut, and missing
  // ones leave their pixels unset.
  for (int y = 0; y < kSize && y < int(rows.size()); ++y)
    for (int x = 0; x < kSize && x < int(rows[size_t(y)].size()); ++x) {
      const eng::Color c = ColourOf(rows[size_t(y)][size_t(x)], p);
      if (c.a > 0) tex->SetPixel(x, y, c);  // rows run top to bottom, as the texture's
    }
  auto s = eng::Sprite::Create(tex, {0, 0, float(kSize), float(kSize)}, {0.5f, 0.5f}, ppu);
  s->name = name;
  return s;
}

const std::vector<std::string> kHead = {
    "...kkkkkk...", "..kbbbbbbk..", ".kbbbbbbbbk.", ".kbbbbbbbbk.", "kbbbbbbbbbbk", "kbbbbbbbbbbk",
    "kbbbbbbbbbbk", "kbbbbbbbbbbk", "kbbbbbbbbbbk", ".ksbbbbbbbk.", "..kssbbbbk..", "...kkkkkk..."};

// Writes `part` into `rows` at (x, y); '.' leaves the pixel as it is.
void Stamp(std::vector<std::string>& rows, int x, int y, const std::vector<std::string>& part) {
  // Nothing is checked against the grid's size: the patch must fit at (x, y). A patch four wide
  // may start at column 8 at the latest.
  for (size_t r = 0; r < part.size(); ++r)
    for (size_t c = 0; c < part[r].size(); ++c)
      if (part[r][c] != '.') rows[size_t(y) + r][size_t(x) + c] = part[r][c];
}

std::vector<std::string> Head(const std::vector<std::string>& mouth) {
  auto rows = kHead;
  // Row 8 is just under the wound patches, which cover rows 4 to 7, so mouth and wound do not
  // overwrite each other.
  Stamp(rows, 7, 8, mouth);
  return rows;
}

// Eye patches (4 × 4 at column 6, row 2 of the head), looking right; the
// backward look moves the pupil to the other side.
const std::array<std::vector<std::string>, 8> kEyes = {{
    {"....", "..ww", "..wo", "...."},  // 0 neutral
    {"....", "..kk", "..wo", "...."},  // 1 half-closed
    {"....", "....", "..kk", "...."},  // 2 closed
    {"..kk", "..ww", "..wo", "..ww"},  // 3 scared
    {".k.k", ".www", ".wwo", ".www"},  // 4 panic
    {"...k", "..kk", "..wo", "..t."},  // 5 crying
    {"....", "...k", "..k.", "...."},  // 6 happy
    {"..kk", "..wo", "....", "...."},  // 7 focused
}};

std::vector<std::string> EyeRows(std::vector<std::string> patch, bool back) {
  // Swaps a white and pupil pair once: "..wo" becomes "..ow" and ".wwo" becomes ".wow". Closed and
  // happy eyes have no pupil and stay as they are.
  if (back)
    for (auto& row : patch)
      for (size_t i = 0; i + 1 < row.size(); ++i)
        if (row[i] == 'w' && row[i + 1] == 'o') std::swap(row[i], row[i + 1]);
  std::vector<std::string> rows(kSize, std::string(kSize, '.'));
  Stamp(rows, 6, 2, patch);
  // The patch's tear lands on row 2 + 3, column 6 + 2, so this adds the pixel right below it.
  if (back && patch[3] == "..t.") rows[6][8] = 't';  // the tear runs on
  return rows;
}

}  // namespace

Set Make(eng::Color body, eng::Color shade, eng::Color outline, float ppu, const std::string& namePrefix) {
  const std::string& n = namePrefix;
  // Read with the same index as kEyes, so a new order in one needs the same in the other. The
  // texts also end up in the sprite names that skin packs match.
  static const char* const kExpressionNames[] = {"Neutral", "HalfClosed", "Closed", "Scared",
                                                 "Panic",   "Crying",     "Happy",  "Focused"};
  const Palette p{body, shade, outline};
  Set s;
  s.defaultHead = FromRows(Head({"kkk."}), p, ppu, n + "Head");
  s.defaultHeadMouth = FromRows(Head({".kkk", ".mmk", ".kk."}), p, ppu, n + "HeadMouth");
  s.defaultHeadMouthHalf = FromRows(Head({".kkk", "..mk"}), p, ppu, n + "HeadMouthHalf");
  const std::vector<std::vector<std::string>> torn = {{"r.rr", "rrr.", ".rrr", "rr.r"}, {"..rr", ".rrr", "rrr.", "rr.."}};
  // Both lists get the same wound shape at the same index, so a face keeps its shape when it
  // changes from torn to healed.
  for (size_t i = 0; i < torn.size(); ++i) {
    auto fresh = Head({".kkk", ".mmk"});
    Stamp(fresh, 5, 4, torn[i]);
    s.disfiguredHead.push_back(FromRows(fresh, p, ppu, n + "HeadTorn" + std::to_string(i)));
    auto healed = torn[i];
    for (auto& row : healed)
      for (char& c : row)
        if (c == 'r') c = 'p';
    auto scar = Head({".kkk", ".mmk"});
    Stamp(scar, 5, 4, healed);
    s.disfiguredHeadHeal.push_back(FromRows(scar, p, ppu, n + "HeadTornHealed" + std::to_string(i)));
  }
  for (size_t i = 0; i < kEyes.size(); ++i) {
    s.eyesFront[i] = FromRows(EyeRows(kEyes[i], false), p, ppu, n + "Eyes" + kExpressionNames[i]);
    s.eyesBack[i] = FromRows(EyeRows(kEyes[i], true), p, ppu, n + "Eyes" + kExpressionNames[i] + "Back");
  }
  s.eyesGone = FromRows(EyeRows({"....", "..rr", "..rm", "...r"}, false), p, ppu, n + "EyesGone");
  s.eyesGoneHealed = FromRows(EyeRows({"....", "..ks", "..sk", "...."}, false), p, ppu, n + "EyesGoneHealed");
  std::vector<std::string> bleed(kSize, std::string(kSize, '.'));
  Stamp(bleed, 10, 6, {"r.", "r.", "rr", ".r"});
  s.nosebleed = FromRows(bleed, p, ppu, n + "Nosebleed");
  return s;
}

}  // namespace face_pictures
