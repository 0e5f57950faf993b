/*
 * Draws the health panel's pictures in code: a picture is a list of text rows, one character per
 * pixel, which FromMap colours through Ink and wraps in a sprite. Small icons are spelled out as
 * rows, some altered by Banded or Metal first. Limb pictures are computed: LimbRows walks the
 * pixels of a limb's frame from Shapes(), asks Inside whether each lies on the body, peels the
 * result into depth rings and adds lines from LineDist. The limb number, 0 to 14, ties Shapes() to
 * kParts, so both tables must keep one order. No sprite is kept here; a call draws it afresh.
 */
#include "body/WoundViewPictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/sprite/Texture.h"

namespace wound_pictures {
namespace {

// A character without a case, such as the '.' of empty pixels, becomes fully clear, so a mistyped
// letter shows as a hole and raises no error. 'r' is the one coloured ink.
eng::Color Ink(char c) {
  switch (c) {
    case '#': return {1, 1, 1, 1};
    case '+': return {0.72f, 0.72f, 0.72f, 1};
    case 'o': return {0.1f, 0.1f, 0.1f, 1};
    case '-': return {0.4f, 0.4f, 0.4f, 1};    // a limb's rim
    case ':': return {0.66f, 0.66f, 0.66f, 1};  // a limb's inner lines
    case 'r': return {0.62f, 0.04f, 0.04f, 1};     // an open cut
    default: return eng::Color::clear();
  }
}

eng::SpritePtr FromMap(const std::vector<std::string>& rows, const char* name) {
  auto tex = eng::Texture::FromRows(rows, Ink, name);
  // The rectangle is taken from the texture, so a map may have its own size: the lock is 10 by 10,
  // the other hand-drawn icons 12 by 12. The 0.5 pair puts the pivot in the middle either way.
  auto s = eng::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f}, 16);
  s->name = name;
  return s;
}

// The body map's limbs, drawn from a few shapes in map units (the frame of
// Shapes(), y up) and rasterised at one pixel per kUnit. The shapes are those of
// the front limbs (on the right of the map); the back limbs mirror them and the
// head and torso are symmetric. Neutral greys only, so the panel's tint shows.
constexpr float kUnit = 3;  // map units per pixel: 2 screen pixels at 720 lines

struct P {
  float x, y;
};

// Distance from p to the segment a-b, with the position of the nearest point along it (0 at a, 1
// at b) handed back through t if wanted. For p = (5, 5) and a segment from (0, 0) to (10, 0), u is
// 0.5 and the distance 5.
float SegDist(P p, P a, P b, float* t = nullptr) {
  const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // A segment of zero length would divide by zero here, so it counts as the single point a.
  float u = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  // Clamping keeps the nearest point on the segment. Without it the distance would be to the
  // endless line, and capsules would lose their round ends.
  u = u < 0 ? 0 : u > 1 ? 1 : u;
  if (t) *t = u;
  return std::hypot(p.x - a.x - u * dx, p.y - a.y - u * dy);
}
// A limb segment that narrows from radius ra at a to rb at b.
bool Capsule(P p, P a, float ra, P b, float rb) {
  float t = 0;
  const float d = SegDist(p, a, b, &t);
  // The allowed radius is blended at the nearest point: the upper arm goes from 16 to 11, so
  // halfway down it is 13.5.
  return d <= ra + (rb - ra) * t;
}
bool Ellipse(P p, P c, float rx, float ry) {
  // Both radii must be non-zero, as they divide directly.
  const float u = (p.x - c.x) / rx, v = (p.y - c.y) / ry;
  return u * u + v * v <= 1;
}
bool Box(P p, float x0, float y0, float x1, float y1) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
template <size_t N>
bool Polygon(P p, const P (&v)[N]) {
  // Even-odd test: a ray to the right flips `in` at each edge it crosses. Starting j at the last
  // vertex closes the outline, so tables need not repeat their first point. The two y comparisons
  // must differ before the division runs, which rules out level edges and a zero divisor, and a
  // vertex shared by two edges is not counted twice.
  bool in = false;
  for (size_t i = 0, j = N - 1; i < N; j = i++)
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      in = !in;
  return in;
}
template <size_t N>
float PolylineDist(P p, const P (&v)[N]) {
  // The line is open: the last point is not joined to the first. The large start value only has to
  // exceed a real map distance.
  float d = 1e9f;
  for (size_t i = 0; i + 1 < N; ++i) d = std::min(d, SegDist(p, v[i], v[i + 1]));
  return d;
}

enum class Part { Head, UpperTorso, LowerTorso, UpperArm, Forearm, Hand, Thigh, Shin, Foot };
// Indexed by limb number in the order of Shapes(): 3 to 5 and 6 to 8 are the two arms, 9 to 11 and
// 12 to 14 the two legs. Front and back share a Part because LimbRows mirrors the point, not the
// shape.
constexpr Part kParts[15] = {Part::Head,     Part::UpperTorso, Part::LowerTorso, Part::UpperArm, Part::Forearm,
                             Part::Hand,     Part::UpperArm,   Part::Forearm,    Part::Hand,     Part::Thigh,
                             Part::Shin,     Part::Foot,       Part::Thigh,      Part::Shin,     Part::Foot};

// Inside the silhouette; `p` in front-limb map units (x = |x| for the symmetric parts).
bool Inside(Part part, P p) {
  // Overlapping shapes are simply or-ed together, so their seams never show; the rim is worked out
  // later from the union. For head and torso only the half with x >= 0 is described, which is why
  // one ear at x = 30 yields two.
  switch (part) {
    case Part::Head:
      return Ellipse(p, {0, 262}, 31, 35) || Ellipse(p, {0, 242}, 25, 26) || Ellipse(p, {30, 252}, 5, 9) ||
             Box(p, 0, 199, 13, 232);
    case Part::UpperTorso: {
      // Half an outline, closed along x = 0. The strict comparison in Polygon does not count that
      // edge for a point at exactly x = 0, so the middle column stays inside.
      static const P v[] = {{0, 191},  {12, 191}, {22, 188}, {34, 185}, {46, 182}, {54, 178}, {60, 172},
                            {63, 163}, {62, 150}, {58, 132}, {52, 110}, {46, 85},  {41, 60},  {40, 49}, {0, 49}};
      return Polygon(p, v);
    }
    case Part::LowerTorso: {
      static const P v[] = {{0, 46},   {40, 46},  {42, 30},  {48, 12},  {55, -5},  {58, -22},
                            {57, -40}, {54, -52}, {30, -54}, {12, -52}, {5, -46},  {0, -44}};
      return Polygon(p, v);
    }
    case Part::UpperArm:
      return Capsule(p, {94, 162}, 16, {100, 74}, 11);
    case Part::Forearm:
      // The ellipse adds the muscle's bulge: at y = 22 the capsule is only about 11.4 wide to each
      // side, the ellipse 13.5.
      return Capsule(p, {102, 42}, 12.5f, {107, -46}, 7.5f) || Ellipse(p, {103, 22}, 13.5f, 22);
    case Part::Hand: {
      const bool palm = Capsule(p, {100, -77}, 5, {100, -88}, 5) || Capsule(p, {114, -77}, 5, {114, -88}, 5) ||
                        Box(p, 100, -93, 114, -72);
      const bool wrist = Box(p, 100, -76, 114, -60);
      // Fingers stand 6 units apart with radius 3, so neighbours just touch and would melt into
      // one block. The lines at x = 101, 107 and 113 in LineDist draw the gaps; move both
      // together.
      const bool fingers = Capsule(p, {98, -90}, 3, {98, -101}, 3) || Capsule(p, {104, -90}, 3, {104, -106}, 3) ||
                           Capsule(p, {110, -90}, 3, {110, -105}, 3) || Capsule(p, {116, -90}, 3, {116, -100}, 3);
      const bool thumb = Capsule(p, {116, -74}, 5.5f, {126, -90}, 4.5f);
      return palm || wrist || fingers || thumb;
    }
    case Part::Thigh:
      return Capsule(p, {35, -85}, 25, {34, -174}, 14);
    case Part::Shin:
      return Capsule(p, {34, -209}, 13.5f, {37, -302}, 7.5f) || Ellipse(p, {35, -238}, 15.5f, 26);
    case Part::Foot: {
      static const P v[] = {{24, -350}, {72, -350}, {77, -348}, {79, -343}, {77, -338},
                            {69, -334}, {57, -330}, {47, -325}, {40, -322}, {30, -330}};
      return Polygon(p, v) || Ellipse(p, {33, -340}, 12, 10) || Box(p, 29, -334, 45, -317);
    }
  }
  return false;
}

// Distance to the part's inner lines (jaw, chest, hips, joints, fingers, toes).
float LineDist(Part part, P p) {
  // The points use the same folded coordinates as Inside, so the half jaw, chest and hip lines
  // appear on both sides, and a back limb gets its lines mirrored.
  switch (part) {
    case Part::Head: {
      static const P jaw[] = {{0, 216}, {8, 217.5f}, {14, 221}};
      return PolylineDist(p, jaw);
    }
    case Part::UpperTorso: {
      static const P chest[] = {{2, 140}, {12, 134}, {26, 132}, {38, 136}, {46, 146}};
      static const P sternum[] = {{0, 172}, {0, 140}};
      static const P collar[] = {{8, 176}, {34, 172}};
      return std::min({PolylineDist(p, chest), PolylineDist(p, sternum), PolylineDist(p, collar)});
    }
    case Part::LowerTorso: {
      static const P hip[] = {{50, 4}, {38, -16}, {24, -32}, {10, -44}};
      static const P navel[] = {{0, 4}, {0, 10}};
      return std::min(PolylineDist(p, hip), PolylineDist(p, navel));
    }
    case Part::UpperArm: {
      static const P deltoid[] = {{79, 146}, {90, 139}, {103, 140}, {110, 146}};
      return PolylineDist(p, deltoid);
    }
    case Part::Forearm: {
      static const P elbow[] = {{95, 40}, {102, 37}, {109, 40}};
      return PolylineDist(p, elbow);
    }
    case Part::Hand: {
      static const P f1[] = {{101, -93}, {101, -104}};
      static const P f2[] = {{107, -93}, {107, -106}};
      static const P f3[] = {{113, -93}, {113, -104}};
      return std::min({PolylineDist(p, f1), PolylineDist(p, f2), PolylineDist(p, f3)});
    }
    case Part::Thigh:
      // A distance beyond any line width means that no line is drawn.
      return 1e9f;
    case Part::Shin: {
      static const P knee[] = {{28, -211}, {31, -215}, {37, -215}, {40, -211}};
      return PolylineDist(p, knee);
    }
    case Part::Foot: {
      static const P t1[] = {{64, -333}, {64, -339}};
      static const P t2[] = {{69, -335}, {69, -341}};
      static const P t3[] = {{74, -337}, {74, -342}};
      return std::min({PolylineDist(p, t1), PolylineDist(p, t2), PolylineDist(p, t3)});
    }
  }
  return 1e9f;
}

// The picture of a limb ('-' rim, '#' skin, ':' inner lines) or, for the
// overlay, only its inner area: the pixels at least two inside the rim.
std::vector<std::string> LimbRows(int limb, bool overlay) {
  // limb must be 0 to 14, since it indexes both tables directly.
  const LimbShape& s = Shapes()[size_t(limb)];
  const Part part = kParts[limb];
  const bool symmetric = part == Part::Head || part == Part::UpperTorso || part == Part::LowerTorso;
  // A negative centre marks a back limb. The symmetric parts are centred on x = 0 and are folded
  // instead.
  const bool back = !symmetric && s.centre.x < 0;
  // Rounding means a pixel is only about 3 units: a 50-unit width gives 17 pixels of about 2.94.
  // mapPoint therefore divides by w and h and not by kUnit, so the picture fills its frame
  // exactly.
  const int w = std::max(4, int(std::lround(s.size.x / kUnit))), h = std::max(4, int(std::lround(s.size.y / kUnit)));
  auto mapPoint = [&](int x, int y) {
    // Samples the pixel's centre, hence the 0.5. Rows run downwards while map y runs up, so row 0
    // starts from the top edge of the frame.
    P p{s.centre.x - s.size.x / 2 + (float(x) + 0.5f) * s.size.x / float(w),
        s.centre.y + s.size.y / 2 - (float(y) + 0.5f) * s.size.y / float(h)};
    if (back) p.x = -p.x;
    if (symmetric) p.x = std::fabs(p.x);
    return p;
  };
  // Depth: 0 outside, 1 on the rim, 2 just inside it, 3 and more the inner area.
  std::vector<int> depth(size_t(w * h), 0);
  // The large value means "inside, ring not known yet"; it must stay above 3 so that the passes
  // below can still lower it.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) depth[size_t(y * w + x)] = Inside(part, mapPoint(x, y)) ? 1 << 20 : 0;
  // Neighbours beyond the picture count as outside, so a shape cut off by its frame, like the
  // upper torso that reaches y = 191 in a frame ending at 190, still gets a rim there.
  auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : depth[size_t(y * w + x)]; };
  // Peels one ring per pass, from the outside in. Updating in place is fine because a pass looks
  // for ring - 1 but writes ring, so its own results cannot spread. A strip five pixels wide ends
  // as 1 2 3 2 1, and only its middle pixel reaches the overlay. Deeper pixels keep the large
  // value.
  for (int ring = 1; ring <= 3; ++ring)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int& d = depth[size_t(y * w + x)];
        if (d > ring && std::min({at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)}) == ring - 1) d = ring;
      }
  std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
  // Measured to each side of the line, so a line is about 3.3 units thick, slightly over one
  // pixel, which keeps it from breaking up between pixel centres.
  const float lineWidth = 0.55f * kUnit;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int d = depth[size_t(y * w + x)];
      if (d == 0 || (overlay && d < 3)) continue;
      char c = d == 1 ? '-' : '#';
      // The rim wins over an inner line, so the outline stays unbroken where a line runs into it.
      if (d > 1 && LineDist(part, mapPoint(x, y)) < lineWidth) c = ':';
      rows[size_t(y)][size_t(x)] = c;
    }
  return rows;
}

// These maps are 12 rows of 12 characters, which Banded and Metal rely on when they index fixed
// rows and columns. They are built during static initialisation, so Icons() and ModeHealth() must
// not be called from another file's static initialisers.
const std::vector<std::string> kDrop = {
    ".....#......", ".....##.....", "....####....", "....####....", "...######...", "..########..",
    "..########..", "..########..", "..########..", "...######...", "....####....", "............"};
const std::vector<std::string> kDropSmall = {
    "............", "............", "............", ".....#......", "....###.....", "...#####....",
    "...#####....", "...#####....", "....###.....", "............", "............", "............"};
const std::vector<std::string> kDrops = {
    "..#......#..", "..##....##..", ".####..####.", ".####..####.", ".####..####.", "..##....##..",
    ".....#......", "....###.....", "...#####....", "...#####....", "....###.....", "............"};
const std::vector<std::string> kDropHuge = {
    ".....##.....", "....####....", "...######...", "..########..", ".##########.", ".##########.",
    "############", "############", "############", ".##########.", "..########..", "...######..."};
const std::vector<std::string> kBone = {
    "##........##", "###......###", ".###....###.", "..###..###..", "...######...", "....####....",
    "....####....", "...######...", "..###..###..", ".###....###.", "###......###", "##........##"};
const std::vector<std::string> kJoint = {
    "....####....", "...######...", "...##..##...", "...######...", "....####....", "............",
    "............", "....####....", "...######...", "...##..##...", "...######...", "....####...."};
const std::vector<std::string> kCross = {
    "............", "....####....", "....####....", "....####....", ".##########.", ".##########.",
    ".##########.", ".##########.", "....####....", "....####....", "....####....", "............"};
const std::vector<std::string> kShard = {
    "..........##", ".........###", "........###.", ".......###..", "......###...", ".....###....",
    "....###.....", "...###......", "..###.......", ".###........", "###.........", "##.........."};
const std::vector<std::string> kFlake = {
    ".....##.....", "..#..##..#..", "...#.##.#...", "....####....", ".##########.", ".##########.",
    "....####....", "...#.##.#...", "..#..##..#..", ".....##.....", "............", "............"};
const std::vector<std::string> kGerm = {
    "............", "...#....#...", "....####....", "...######...", "..##.##.##..", "..########..",
    "..##.##.##..", "...######...", "....####....", "...#....#...", "............", "............"};
const std::vector<std::string> kGermSpread = {
    "#..........#", ".#.#....#.#.", "....####....", "...######...", "#.##.##.##.#", "..########..",
    "#.##.##.##.#", "...######...", "....####....", ".#.#....#.#.", "#..........#", "............"};

// A bandaged drop: the drop with a band across it.
std::vector<std::string> Banded(std::vector<std::string> m) {
  // The band fills both middle rows from edge to edge, blank pixels included. The map comes in by
  // value, so the shared constant stays unbanded.
  for (int y : {5, 6})
    for (char& c : m[size_t(y)]) c = '+';
  return m;
}
// A prosthesis mark: a square corner cut into the icon.
std::vector<std::string> Metal(std::vector<std::string> m) {
  // Overwrites the lower right 4 by 4 pixels: the first row and column become a dark edge that
  // sets the mark off from the icon, the other nine pixels grey.
  for (int y = 8; y < 12; ++y)
    for (int x = 8; x < 12; ++x) m[size_t(y)][size_t(x)] = (x == 8 || y == 8) ? 'o' : '+';
  return m;
}

// mood must be 0 to 5, the range MoodIndex in the readouts returns, as it indexes the mouths
// unchecked.
std::vector<std::string> Face(int mood) {
  std::vector<std::string> m = {"...######...", "..#......#..", ".#........#.", "#..##..##..#", "#..##..##..#",
                                "#..........#", "#..........#", "#..........#", "#..........#", ".#........#.",
                                "..#......#..", "...######..."};
  // Mouth from a wide smile (0) to a deep frown (5).
  static const char* mouths[6][2] = {{"#.#......#.#", "#..######..#"}, {"#..#....#..#", "#...####...#"},
                                     {"#..........#", "#..######..#"}, {"#...####...#", "#..#....#..#"},
                                     {"#..######..#", "#.#......#.#"}, {"#.########.#", "##........##"}};
  m[7] = mouths[mood][0];
  m[8] = mouths[mood][1];
  if (mood == 5) m[5] = "#..#....#..#";  // tears
  return m;
}

}  // namespace

// The static table lives until the program ends, so callers may hold on to the reference. LimbRows
// takes both pixel count and map position from an entry, so changing a size or centre changes
// which part of the silhouette is cut out.
const std::array<LimbShape, 15>& Shapes() {
  // Head, upper and lower torso, then front arm (upper, lower, hand), back arm,
  // front leg (thigh, shin, foot) and back leg; the back limbs sit to the left.
  static const std::array<LimbShape, 15> s{{
      {{0, 250}, {90, 100}},    {{0, 120}, {130, 140}},  {{0, -5}, {120, 100}},
      {{95, 120}, {50, 120}},   {{105, 0}, {44, 110}},   {{110, -85}, {44, 48}},
      {{-95, 120}, {50, 120}},  {{-105, 0}, {44, 110}},  {{-110, -85}, {44, 48}},
      {{35, -125}, {54, 130}},  {{35, -255}, {48, 120}}, {{45, -335}, {70, 34}},
      {{-35, -125}, {54, 130}}, {{-35, -255}, {48, 120}}, {{-45, -335}, {70, 34}},
  }};
  return s;
}

eng::SpritePtr LimbPicture(int limb) { return FromMap(LimbRows(limb, false), "woundlimb"); }
// Has the same pixel size as LimbPicture for that limb, so the two line up when laid over each
// other.
eng::SpritePtr LimbOverlay(int limb) { return FromMap(LimbRows(limb, true), "woundlimboverlay"); }

eng::SpritePtr LockIcon() {
  return FromMap({"...++++...", "..+....+..", "..+....+..", "..+....+..", "##########", "####oo####",
                  "####oo####", "#####o####", "##########", "##########"},
                 "lockIcon");
}

// The index is the contract with callers, so entries must not be reordered.
std::array<eng::SpritePtr, 18> Icons() {
  std::array<eng::SpritePtr, 18> a{};
  a[0] = FromMap(kDrop, "bleedheavy");
  a[1] = FromMap(kJoint, "dislocation");
  a[2] = FromMap(kBone, "fracture");
  a[3] = FromMap(kDropSmall, "unused");
  a[4] = FromMap(kCross, "disinfection");
  a[5] = FromMap(kShard, "shrapnel");
  a[6] = FromMap(kFlake, "chill");
  a[7] = FromMap(kDropSmall, "bleedlight");
  a[8] = FromMap(kDropHuge, "bleedsevere");
  a[9] = FromMap(kDrops, "bleedmoderate");
  a[10] = FromMap(kGerm, "infection");
  a[11] = FromMap(kGermSpread, "infectionspreading");
  // The bandaged drops from 12 on run light, moderate, heavy, severe, unlike the open ones: 7
  // pairs with 12, 9 with 13, 0 with 14 and 8 with 15.
  a[12] = FromMap(Banded(kDropSmall), "bleedlightbandaged");
  a[13] = FromMap(Banded(kDrops), "bleedmoderatebandaged");
  a[14] = FromMap(Banded(kDrop), "bleedheavybandaged");
  a[15] = FromMap(Banded(kDropHuge), "bleedseverebandaged");
  a[16] = FromMap(Metal(kJoint), "dislocationprosthesis");
  a[17] = FromMap(Metal(kBone), "fractureprosthesis");
  return a;
}

std::array<eng::SpritePtr, 6> MoodIcons() {
  std::array<eng::SpritePtr, 6> a{};
  // Slot i holds mood i, from the widest smile at 0 to the tearful frown at 5.
  for (int i = 0; i < 6; ++i) a[size_t(i)] = FromMap(Face(i), "mood");
  return a;
}

eng::SpritePtr ModeHealth() { return FromMap(kCross, "modehealth"); }
eng::SpritePtr ModeArmor() {
  return FromMap({"############", "#++++++++++#", "#++++++++++#", "#++++++++++#", "#++++++++++#", ".#++++++++#.",
                  ".#++++++++#.", "..#++++++#..", "..#++++++#..", "...#++++#...", "....#++#....", ".....##....."},
                 "modearmor");
}

eng::SpritePtr TourniquetIcon() {
  return FromMap({"............", "............", "............", "++++++++++++",
                                           "############", "####oooo####", "####o##o####", "############",
                                           "++++++++++++", "............", "............", "............"},
                                          "tourniquetIcon");
}

eng::SpritePtr SplintIcon() {
  return FromMap({"..++....++..", "..##....##..", "..##....##..", "oooooooooooo",
                                           "..##....##..", "..##....##..", "..##....##..", "..##....##..",
                                           "oooooooooooo", "..##....##..", "..##....##..", "..++....++.."},
                                          "splintIcon");
}

eng::SpritePtr InjectionWound() {
  return FromMap({"............", "............", "............", "....++++....", "...+####+...", "...+#oo#+...",
                  "...+#oo#+...", "...+####+...", "....++++....", "............", "............", "............"},
                 "injectionWound");
}

eng::SpritePtr SelfHarmWound() {
  return FromMap({"............", "..r.........", "...r..r.....", "....r..r....", ".....r..r...", "......r..r..",
                  ".......r..r.", "..r.....r...", "...r........", "....r.......", ".....r......", "............"},
                 "selfHarmWound");
}

// A face outline, then its eyes and mouth.
static std::vector<std::string> Face(const char* eyes, const char* mouth, const char* scar) {
  // Eyes land in row 4, the scar in row 6 and the mouth in row 8, though the mouth is passed
  // before the scar. Each string replaces a whole row, so it needs 12 characters with '#' at both
  // ends to keep the outline closed.
  return {"...######...", "..#++++++#..", ".#++++++++#.", "#++++++++++#", std::string(eyes),  "#++++++++++#",
          std::string(scar), "#++++++++++#", std::string(mouth), ".#++++++++#.", "..#++++++#..", "...######..."};
}
eng::SpritePtr DisfiguredFace() {
  return FromMap(Face("#+oo++r+oo+#", "#++rr++oo++#", "#+rr+rr+r++#"), "wounddisfigured");
}
eng::SpritePtr EyeGone() { return FromMap(Face("#+oo++++rr+#", "#+++oooo+++#", "#++++++++r+#"), "woundeyegone"); }
eng::SpritePtr BothEyesGone() {
  return FromMap(Face("#+rr++++rr+#", "#+++oooo+++#", "#+r++++++r+#"), "woundbotheyesgone");
}
eng::SpritePtr CargoHeart() {
  return FromMap({"............", "..##....##..", ".####..####.", "############", "#####++#####", "####++++####",
                  ".##########.", "..########..", "...######...", "....####....", ".....##.....", "............"},
                 "woundcargo");
}

eng::SpritePtr SuicideWound() {
  return FromMap({"............", ".r..........", ".rr.........", "..rr........", "...rr.......", "....rr......",
                  ".....rr.....", "......rr....", ".......rr...", "........rr..", ".........rr.", "..........r."},
                 "suicideWound");
}

eng::SpritePtr White() {
  auto tex = eng::Texture::Create(1, 1, {1, 1, 1, 1});
  // This sprite bypasses FromMap, so the name is set by hand, and on the texture only.
  tex->name = "woundwhite";
  return eng::Sprite::FromTexture(tex, 1);
}

}  // namespace wound_pictures
