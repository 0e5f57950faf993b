// Language packs over arbitrary bytes (a mod's or the player's language
// file): read whole or refused, never crashing or hanging.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Locale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Language out;
  Locale::TryRead(std::string(reinterpret_cast<const char*>(data), size), out);
  return 0;
}
