#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng {

double JsonFloat(float f) {
  if (!std::isfinite(f)) return static_cast<double>(f);
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

std::string DumpJson(const json& j, int indent) {
  return j.dump(indent, ' ', false, json::error_handler_t::replace);
}

json ParseJson(const std::string& text, std::string* error) {
  try {
    return json::parse(text);
  } catch (const std::exception& ex) {
    if (error) *error = ex.what();
    return json::value_t::discarded;
  }
}

}  // namespace eng
