/*
 * Computes 2D noise in two independent ways: the Noise class, with seeded lattice noises, fractal
 * sums and domain warping, and the free function PerlinNoise, which uses a fixed permutation and
 * returns [0, 1]. GetNoise scales the point once, skews it for the simplex types, then sums
 * octaves from Single, which picks the algorithm; each octave takes the next seed. DomainWarp
 * moves a point in unscaled space, so a caller applies it before GetNoise.
 */
#include "engine/noise/Noise.h"

#include <array>
#include <cmath>

namespace eng {
namespace {

// Cell numbers are multiplied by these before Hash XORs them; unmultiplied, cells (1, 2) and (2,
// 1) would hash alike. The step to the next cell is then one addition.
constexpr int kPrimeX = 501125321;
constexpr int kPrimeY = 1136930381;
constexpr float kSqrt3 = 1.7320508075688772f;
// kF2 skews the triangular grid onto unit squares and kG2 undoes it: (1, 1) becomes about (1.732,
// 1.732), and subtracting 3.464 * 0.2113 = 0.732 gives (1, 1) again.
constexpr float kF2 = 0.5f * (kSqrt3 - 1.0f);
constexpr float kG2 = (3.0f - kSqrt3) / 6.0f;

// Integer wrap-around arithmetic is intended in the lattice hashes.
inline int WrapMul(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int WrapAdd(int a, int b) {
  return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline uint32_t Hash(int seed, int xPrimed, int yPrimed) {
  uint32_t h = static_cast<uint32_t>(seed ^ xPrimed ^ yPrimed);
  h *= 0x27d4eb2dU;
  // Folds the high bits into the low ones, which a multiplication alone leaves poorly mixed. A
  // change here alters the patterns that existing seeds yield.
  h ^= h >> 15;
  return h;
}

// A lattice value in [-1, 1].
inline float ValCoord(int seed, int xPrimed, int yPrimed) {
  uint32_t h = Hash(seed, xPrimed, yPrimed);
  h *= 0x85ebca6bU;
  h ^= h >> 13;
  return static_cast<float>(static_cast<int32_t>(h)) * (1.0f / 2147483648.0f);
}

struct Tables {
  // 24 unit gradient directions, 15 degrees apart, none on an axis.
  std::array<float, 48> grad{};
  // 256 unit vectors for the cellular jitter, spread by the golden angle.
  std::array<float, 512> cell{};
  Tables() {
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < 24; ++k) {
      double a = (7.5 + 15.0 * k) * pi / 180.0;
      grad[2 * k] = static_cast<float>(std::cos(a));
      grad[2 * k + 1] = static_cast<float>(std::sin(a));
    }
    const double golden = pi * (3.0 - std::sqrt(5.0));
    for (int k = 0; k < 256; ++k) {
      double a = golden * k;
      cell[2 * k] = static_cast<float>(std::cos(a));
      cell[2 * k + 1] = static_cast<float>(std::sin(a));
    }
  }
};
// Built once at start-up, so the hot loops read it without a guarded call.
const Tables kTables;

// (xd, yd) is the offset from the lattice point to the sample; the result is its dot product with
// that point's gradient, so it is 0 at the point itself.
inline float GradCoord(int seed, int xPrimed, int yPrimed, float xd, float yd) {
  uint32_t idx = (Hash(seed, xPrimed, yPrimed) >> 8) % 24u;
  const auto& g = kTables.grad;
  return xd * g[2 * idx] + yd * g[2 * idx + 1];
}

inline int FastFloor(float f) { return f >= 0 ? static_cast<int>(f) : static_cast<int>(f) - 1; }
inline int FastRound(float f) { return f >= 0 ? static_cast<int>(f + 0.5f) : static_cast<int>(f - 0.5f); }
inline float Lerp(float a, float b, float t) { return a + t * (b - a); }
inline float InterpHermite(float t) { return t * t * (3 - 2 * t); }
inline float InterpQuintic(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// Folds t into a triangle wave of period 2: 1.3 gives 0.7 and 2.3 gives 0.3. Negative t is not
// folded; GetNoise adds 1 to the noise first.
inline float PingPong(float t) {
  t -= static_cast<float>(static_cast<int>(t * 0.5f) * 2);
  return t < 1 ? t : 2 - t;
}

// Sum of the kernels (r2 - d^2)^4 * (g . d) over the given skewed-lattice
// offsets; (x, y) are skewed coordinates.
template <size_t N>
float SimplexKernelSum(int seed, float x, float y, float r2, const int (&offsets)[N][2]) {
  int i = FastFloor(x), j = FastFloor(y);
  float xi = x - static_cast<float>(i), yi = y - static_cast<float>(j);
  float t = (xi + yi) * kG2;
  float x0 = xi - t, y0 = yi - t;  // unskewed offset from vertex (i, j)
  int ip = WrapMul(i, kPrimeX), jp = WrapMul(j, kPrimeY);
  float value = 0;
  for (const auto& o : offsets) {
    // Unskews the vertex offset: for (1, 1) the shift is -1 + 2 * 0.2113 = -0.577 on each axis.
    float dx = x0 - static_cast<float>(o[0]) + static_cast<float>(o[0] + o[1]) * kG2;
    float dy = y0 - static_cast<float>(o[1]) + static_cast<float>(o[0] + o[1]) * kG2;
    float a = r2 - dx * dx - dy * dy;
    // Out of the kernel's reach. The test is needed for more than speed: a is raised to the fourth
    // power, which would make a negative value count as positive.
    if (a <= 0) continue;
    a *= a;
    value += a * a * GradCoord(seed, WrapAdd(ip, WrapMul(o[0], kPrimeX)), WrapAdd(jp, WrapMul(o[1], kPrimeY)), dx, dy);
  }
  return value;
}

// The diagonal from (0, 0) to (1, 1) splits the cell into two triangles. All four corners are
// tried, and the a <= 0 test drops the one beyond the diagonal.
constexpr int kSimplexCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// Every vertex whose kernel of radius sqrt(2/3) can reach a point of cell (0, 0).
constexpr int kSimplexSCorners[8][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {-1, 0}, {0, -1}, {2, 1}, {1, 2}};

}  // namespace

// Inverse of the sum of octave amplitudes: gain 0.5 with 3 octaves gives 1 / (1 + 0.5 + 0.25) =
// 0.571. It depends on gain_ and octaves_, so it has to be rerun when either changes.
void Noise::UpdateBounding() {
  float gain = std::fabs(gain_);
  float amp = gain, total = 1;
  for (int i = 1; i < octaves_; ++i) {
    total += amp;
    amp *= gain;
  }
  bounding_ = 1 / total;
}

// Called once per sample, not per octave: the skew is linear, so multiplying by lacunarity_ later
// keeps it valid.
void Noise::TransformCoordinate(float& x, float& y) const {
  x *= frequency_;
  y *= frequency_;
  if (noiseType_ == NoiseType::OpenSimplex2 || noiseType_ == NoiseType::OpenSimplex2S) {
    float t = (x + y) * kF2;
    x += t;
    y += t;
  }
}

float Noise::SingleOpenSimplex2(int seed, float x, float y) const {
  // Kernel radius^2 0.5: only the three corners of the containing simplex reach.
  return SimplexKernelSum(seed, x, y, 0.5f, kSimplexCorners) * 99.83685446303647f;
}

float Noise::SingleOpenSimplex2S(int seed, float x, float y) const {
  return SimplexKernelSum(seed, x, y, 2.0f / 3.0f, kSimplexSCorners) * 18.24196194486065f;
}

float Noise::SinglePerlin(int seed, float x, float y) const {
  int x0 = FastFloor(x), y0 = FastFloor(y);
  float xd0 = x - static_cast<float>(x0), yd0 = y - static_cast<float>(y0);
  float xd1 = xd0 - 1, yd1 = yd0 - 1;
  float xs = InterpQuintic(xd0), ys = InterpQuintic(yd0);
  int xp0 = WrapMul(x0, kPrimeX), yp0 = WrapMul(y0, kPrimeY);
  int xp1 = WrapAdd(xp0, kPrimeX), yp1 = WrapAdd(yp0, kPrimeY);
  float a = Lerp(GradCoord(seed, xp0, yp0, xd0, yd0), GradCoord(seed, xp1, yp0, xd1, yd0), xs);
  float b = Lerp(GradCoord(seed, xp0, yp1, xd0, yd1), GradCoord(seed, xp1, yp1, xd1, yd1), xs);
  // Unit gradients peak at sqrt(0.5); scale to about [-1, 1].
  return Lerp(a, b, ys) * 1.4247691104677813f;
}

// Blends the four corner values themselves, so the result stays in their range and needs no scale
// factor.
float Noise::SingleValue(int seed, float x, float y) const {
  int x0 = FastFloor(x), y0 = FastFloor(y);
  float xs = InterpHermite(x - static_cast<float>(x0)), ys = InterpHermite(y - static_cast<float>(y0));
  int xp0 = WrapMul(x0, kPrimeX), yp0 = WrapMul(y0, kPrimeY);
  int xp1 = WrapAdd(xp0, kPrimeX), yp1 = WrapAdd(yp0, kPrimeY);
  float a = Lerp(ValCoord(seed, xp0, yp0), ValCoord(seed, xp1, yp0), xs);
  float b = Lerp(ValCoord(seed, xp0, yp1), ValCoord(seed, xp1, yp1), xs);
  return Lerp(a, b, ys);
}

float Noise::SingleCellular(int seed, float x, float y) const {
  int xr = FastRound(x), yr = FastRound(y);
  float d0 = 1e10f, d1 = 1e10f;
  uint32_t closestHash = 0;
  // Keeps each feature point inside a disc that cannot leave the 3x3 search.
  float jitter = 0.43701595f * cellularJitter_;
  const auto& vecs = kTables.cell;
  for (int xi = xr - 1; xi <= xr + 1; ++xi) {
    int xp = WrapMul(xi, kPrimeX);
    for (int yi = yr - 1; yi <= yr + 1; ++yi) {
      int yp = WrapMul(yi, kPrimeY);
      uint32_t h = Hash(seed, xp, yp);
      uint32_t idx = (h >> 4) & 255u;
      // Vector from the sample to the feature point, which lies jitter away from its lattice point
      // since the table vectors have unit length.
      float vx = static_cast<float>(xi) - x + vecs[2 * idx] * jitter;
      float vy = static_cast<float>(yi) - y + vecs[2 * idx + 1] * jitter;
      float d;
      switch (cellularDistance_) {
        case CellularDistanceFunction::Manhattan: d = std::fabs(vx) + std::fabs(vy); break;
        case CellularDistanceFunction::Hybrid: d = std::fabs(vx) + std::fabs(vy) + (vx * vx + vy * vy); break;
        // Squaring keeps the order of distances, so the root can wait until the loop is done.
        default: d = vx * vx + vy * vy; break;
      }
      // fmax(fmin(d1, d), d0) without the library calls; a NaN d is dropped
      // the same way (the comparison is false).
      float m = d < d1 ? d : d1;
      // Must run before d0 changes. With d0 = 0.2 and d1 = 0.5, a d of 0.1 makes d1 0.2, the old
      // minimum, and then d0 0.1; a d of 0.3 changes only d1.
      d1 = m < d0 ? d0 : m;
      if (d < d0) {
        d0 = d;
        closestHash = h;
      }
    }
  }
  if (cellularDistance_ == CellularDistanceFunction::Euclidean && cellularReturn_ != CellularReturnType::CellValue) {
    d0 = std::sqrt(d0);
    d1 = std::sqrt(d1);
  }
  switch (cellularReturn_) {
    case CellularReturnType::CellValue:
      return static_cast<float>(static_cast<int32_t>(closestHash)) * (1.0f / 2147483648.0f);
    case CellularReturnType::Distance: return d0 - 1;
    case CellularReturnType::Distance2: return d1 - 1;
    case CellularReturnType::Distance2Add: return (d1 + d0) * 0.5f - 1;
    case CellularReturnType::Distance2Sub: return d1 - d0 - 1;
    case CellularReturnType::Distance2Mul: return d1 * d0 * 0.5f - 1;
    // d0 never exceeds d1 here, so d1 = 0 would mean 0 / 0.
    case CellularReturnType::Distance2Div: return d1 > 0 ? d0 / d1 - 1 : -1;
  }
  return 0;
}

float Noise::Single(int seed, float x, float y) const {
  switch (noiseType_) {
    case NoiseType::OpenSimplex2: return SingleOpenSimplex2(seed, x, y);
    case NoiseType::OpenSimplex2S: return SingleOpenSimplex2S(seed, x, y);
    case NoiseType::Cellular: return SingleCellular(seed, x, y);
    case NoiseType::Perlin: return SinglePerlin(seed, x, y);
    case NoiseType::Value: return SingleValue(seed, x, y);
  }
  return 0;
}

float Noise::GetNoise(float x, float y) const {
  TransformCoordinate(x, y);
  int seed = seed_;
  // With weightedStrength_ 0 the octave amplitudes then sum to 1 in magnitude, which holds the
  // result within the range of a single octave.
  float sum = 0, amp = bounding_;
  switch (fractalType_) {
    case FractalType::FBm:
      for (int i = 0; i < octaves_; ++i) {
        float n = Single(seed++, x, y);
        sum += n * amp;
        // Low noise damps the octaves after it: at weightedStrength_ 1, n = -0.5 gives 0.5 * 0.5 =
        // 0.25 as the factor, while strength 0 leaves amp alone.
        float up = n + 1;
        // fmin(up, 2) inline: a NaN gives 2, as fmin does.
        amp *= Lerp(1.0f, (up < 2.0f ? up : 2.0f) * 0.5f, weightedStrength_);
        x *= lacunarity_;
        y *= lacunarity_;
        amp *= gain_;
      }
      return sum;
    case FractalType::Ridged:
      for (int i = 0; i < octaves_; ++i) {
        float n = std::fabs(Single(seed++, x, y));
        // Zero crossings become crests: |n| = 0 gives 1 and |n| = 1 gives -1.
        sum += (n * -2 + 1) * amp;
        amp *= Lerp(1.0f, 1 - n, weightedStrength_);
        x *= lacunarity_;
        y *= lacunarity_;
        amp *= gain_;
      }
      return sum;
    case FractalType::PingPong:
      for (int i = 0; i < octaves_; ++i) {
        float n = PingPong((Single(seed++, x, y) + 1) * pingPongStrength_);
        // Maps [0, 1] back to [-1, 1]: noise 0.25 at strength 2 gives 2.5, folded to 0.5, and adds
        // 0.
        sum += (n - 0.5f) * 2 * amp;
        amp *= Lerp(1.0f, n, weightedStrength_);
        x *= lacunarity_;
        y *= lacunarity_;
        amp *= gain_;
      }
      return sum;
    // The domain-warp fractal types land here too, since they shape DomainWarp only: one octave,
    // without bounding_.
    default:
      return Single(seed, x, y);
  }
}

// wx and wy are copies, so the sample position stays put while x and y are moved, even when a
// caller passes the same variables for both.
void Noise::WarpSingle(int seed, float amp, float freq, float& x, float& y, float wx, float wy) const {
  // Two decorrelated scalar fields give the warp vector.
  float sx = wx * freq, sy = wy * freq;
  float ox, oy;
  if (warpType_ == DomainWarpType::BasicGrid) {
    ox = SingleValue(seed, sx, sy);
    oy = SingleValue(WrapAdd(seed, 0x5bd1e995), sx, sy);
  } else {
    float t = (sx + sy) * kF2;
    ox = SingleOpenSimplex2(seed, sx + t, sy + t);
    oy = SingleOpenSimplex2(WrapAdd(seed, 0x5bd1e995), sx + t, sy + t);
  }
  x += ox * amp;
  y += oy * amp;
}

void Noise::DomainWarp(float& x, float& y) const {
  int seed = seed_;
  float amp = warpAmp_, freq = frequency_;
  switch (fractalType_) {
    case FractalType::DomainWarpProgressive:
      amp *= bounding_;
      for (int i = 0; i < octaves_; ++i) {
        // Each octave samples at the point the earlier ones have already moved.
        WarpSingle(seed++, amp, freq, x, y, x, y);
        amp *= gain_;
        freq *= lacunarity_;
      }
      break;
    case FractalType::DomainWarpIndependent: {
      amp *= bounding_;
      float wx = x, wy = y;
      for (int i = 0; i < octaves_; ++i) {
        // Each octave samples from the untouched start point; only the offsets accumulate.
        WarpSingle(seed++, amp, freq, x, y, wx, wy);
        amp *= gain_;
        freq *= lacunarity_;
      }
      break;
    }
    default:
      // One step at the full warpAmp_, also for fractal types that do not concern warping.
      WarpSingle(seed, amp, freq, x, y, x, y);
      break;
  }
}

namespace {
// Ken Perlin's reference permutation, doubled; built at start-up like the tables.
const std::array<uint8_t, 512> kPerm = [] {
  static constexpr uint8_t base[256] = {
      151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,
      142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252,
      219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,
      175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230,
      220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209,
      76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186,
      3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,
      227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,
      221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178,
      185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,
      145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,
      45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,
      215, 61,  156, 180};
  std::array<uint8_t, 512> out{};
  for (int i = 0; i < 512; ++i) out[i] = base[i & 255];
  return out;
}();

inline float Grad2(int hash, float x, float y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}
}  // namespace

float PerlinNoise(float x, float y) {
  // 0.5 is also the value at whole coordinates, where the gradients contribute 0.
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const auto& p = kPerm;
  float fx = std::floor(x), fy = std::floor(y);
  // Masking wraps negative cells too, -1 to 255, so the pattern repeats every 256 units.
  int xi = static_cast<int>(static_cast<int64_t>(fx) & 255), yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
  float xf = x - fx, yf = y - fy;
  float u = InterpQuintic(xf), v = InterpQuintic(yf);
  // The largest index is 255 + 255 + 1 = 511, which the doubled table covers without further
  // masking.
  int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1], ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
  float a = Lerp(Grad2(aa, xf, yf), Grad2(ba, xf - 1, yf), u);
  float b = Lerp(Grad2(ab, xf, yf - 1), Grad2(bb, xf - 1, yf - 1), u);
  float n = Lerp(a, b, v);  // within [-1, 1] for these gradients
  float r = 0.5f * (n + 1);
  return r < 0 ? 0 : (r > 1 ? 1 : r);
}

}  // namespace eng
