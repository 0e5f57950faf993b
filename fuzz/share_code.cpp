// Run-settings share codes over arbitrary bytes: as pasted text, and as the
// JSON text inside a well-formed code, so the pair and value checks are
// reached. A code is refused with a reason or yields only values within their
// settings' limits and choices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "run/PreRunScript.h"
#include "run/RunSettings.h"

namespace {
void Read(const std::string& code) {
  try {
    for (const auto& [name, value] : PreRunScript::ReadShareCode(code)) RunSettings::CheckValue(name, value);
  } catch (const std::exception& e) {
    if (!*e.what()) std::abort();  // a refusal always says why
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Read(bytes);
  Read(PreRunScript::CompressString(bytes));
  return 0;
}
