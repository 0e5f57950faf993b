#pragma once
// An FNV-1a hash over what a physics run reports, for tests that compare a run
// against values recorded from an earlier build.
#include <cstdint>
#include <cstring>
#include <string>

namespace testsupport {

struct Trace {
  uint64_t h = 0xcbf29ce484222325ull;
  int calls = 0;
  void Byte(uint8_t b) { h = (h ^ b) * 0x100000001b3ull; }
  void Int(uint32_t v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Float(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    Int(b);
  }
  void Text(const std::string& s) {
    for (char c : s) Byte(static_cast<uint8_t>(c));
    Byte(0);
  }
};

}  // namespace testsupport
