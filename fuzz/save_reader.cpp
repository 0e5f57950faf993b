// Feeds arbitrary bytes to the save reader, both as a file (gzip) and as the
// record's text, and turns the run-setting pairs of what it accepts into a run
// map. Refusals are fine; crashes, hangs and unbounded allocation are not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "run/SaveReader.h"
#include "run/SaveSystem.h"

namespace {

void Check(const SaveReadResult& r) {
  if (!r.file) {
    if (r.error.empty()) std::abort();  // a refusal always says why
    return;
  }
  if (r.file->items.size() > SaveReader::kMaxItems) std::abort();
  const auto& root = r.file->root;
  if (!root.contains("runSettings") || !root["runSettings"].is_array()) return;
  std::vector<std::pair<std::string, std::string>> pairs;
  try {
    for (const auto& p : root["runSettings"]) {
      if (!p.is_object() || !p.contains("Item1") || !p["Item1"].is_string() || !p.contains("Item2")) return;
      pairs.emplace_back(p["Item1"].get<std::string>(), SaveSystem::PairValueText(p["Item2"]));
    }
    SaveSystem::TupleListToDic(pairs);
  } catch (const std::invalid_argument&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(SaveReader::ReadBytes(bytes));
  Check(SaveReader::ReadText(std::string(bytes)));
  return 0;
}
