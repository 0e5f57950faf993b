// The animator studio's project file over arbitrary bytes: it is refused with
// a reason or read into a project that writes out and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "animator/ZQAnimatorProjectData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZQAnimatorProjectData project;
  std::string error;
  if (!ZQAnimatorProjectData::FromText(std::string(reinterpret_cast<const char*>(data), size), project, &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string text = project.ToText();
  ZQAnimatorProjectData again;
  if (!ZQAnimatorProjectData::FromText(text, again, &error) || again.ToText() != text) std::abort();
  return 0;
}
