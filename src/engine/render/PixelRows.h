#pragma once
// Row kernels for passes over a frame's RGBA pixels: a coarse grid spread back
// to full resolution one row at a time (bilinear, in fixed point), and the
// per-value multiply and mix that apply it. Kept apart and built for speed:
// the light layer and the screen blur run them over every pixel of every frame.
#include <cstdint>
#include <vector>

namespace eng {

// A grid of gw x gh texels (four 16-bit values each, RGBA), one texel per
// `scale` x `scale` pixels, texel (i, j) centred on pixel (scale * i + scale / 2 - 1/2 - offset, ...);
// outside the centres the edge texels hold.
class CoarseRows {
 public:
  // `grid` must outlive the rows read from it.
  void Begin(const uint16_t* grid, int gw, int gh, int scale, int outW, int offset = 0);
  // Row y at full resolution: outW * 4 values, valid until the next call. `zero` tells
  // whether every value in it is 0.
  const uint16_t* Row(int y, bool* zero = nullptr);
  // Row y as the two spread texel rows around it and the lower one's share in 1/64 (0: `a` alone);
  // `zero` as for Row.
  int Pair(int y, const uint16_t** a, const uint16_t** b, bool* zero = nullptr);

  // Runs of columns [x0, x1) read from the same two texels of a row (at their value indices: texel * 4),
  // left to right; spread a run at a time.
  struct Run {
    int32_t x0, x1, left, right;
  };
  const std::vector<Run>& runs() const { return runs_; }

 private:
  const uint16_t* Spread(int j, bool* zero);

  const uint16_t* grid_ = nullptr;
  int gw_ = 0, gh_ = 0, scale_ = 1, outW_ = 0, offset_ = 0;
  // By pixel column: the right texel's share in 1/64, four times (one per value); and the runs of columns.
  std::vector<int16_t> weight_;
  std::vector<Run> runs_;
  std::vector<uint16_t> spread_[2];
  int spreadRow_[2] = {-1, -1};
  bool spreadZero_[2] = {false, false};
  std::vector<uint16_t> out_;
};

// px[k] = min(255, px[k] * mul[k] / 256 + add[k]) for n values; `add` may be null.
void MultiplyRow(uint8_t* px, const uint16_t* mul, const uint16_t* add, int n);
// MultiplyRow by rows that are each between two spread rows (a, b, and b's share in 1/64, as Pair
// gives them), with the same results as spreading them first; `addA` may be null.
void MultiplyRows(uint8_t* px, const uint16_t* mulA, const uint16_t* mulB, int mulT, const uint16_t* addA,
                  const uint16_t* addB, int addT, int n);
// px[k] += (other[k] - px[k]) * share[k] / 256 for n values (shares 0..256).
void MixRow(uint8_t* px, const uint16_t* other, const uint16_t* share, int n);
// MixRow by a row between two spread rows (as Pair gives them; values 0..255), with the same results as
// spreading it first.
void MixRows(uint8_t* px, const uint16_t* otherA, const uint16_t* otherB, int otherT, const uint16_t* share, int n);

}  // namespace eng
