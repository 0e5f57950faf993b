#pragma once
// Inputs a hostile peer or a careless player would hand the game, and the
// means to see what they cost: small files that claim huge decoded sizes, and
// the process's peak memory over a piece of work.
#include <cstdint>
#include <functional>
#include <string>

namespace test {

// A valid PNG of w x h one-bit grey pixels, all black: a few kilobytes of file
// for any size (8192 x 8192 is about 8 KB), which decodes to w * h * 4 bytes.
std::string BombPng(uint32_t w, uint32_t h);

// How far the process's peak resident memory rose above its resident memory
// at the start while `work` ran, in bytes (Linux: the peak is reset first).
int64_t PeakMemoryRise(const std::function<void()>& work);

}  // namespace test
