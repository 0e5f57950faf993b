/*
 * Looks a field up by exact name in the class's table and converts the text to the type its member
 * pointer carries, so one template serves the float, int, bool and char fields of Body and Limb.
 * The template bodies stand in this file, so other files can link only to the instantiations at
 * its end.
 */
#include "body/FieldTable.h"

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Command.h"
#include "core/ConsoleParsers.h"

namespace fields {

template <class T>
std::string Set(T& object, const std::string& field, const std::string& value) {
  for (const auto& e : FieldTable<T>()) {
    if (field != e.name) continue;
    return std::visit(
        [&](auto member) -> std::string {
          using M = std::remove_reference_t<decltype(object.*member)>;
          if constexpr (std::is_same_v<M, float>) {
            object.*member = console::ParseFloat(value);
            // The reply is made from the stored value, so it shows what the conversion really
            // kept.
            return console::ShortNumber(object.*member);
          } else if constexpr (std::is_same_v<M, int>) {
            object.*member = console::ParseInt(value);
            return std::to_string(object.*member);
          } else if constexpr (std::is_same_v<M, bool>) {
            object.*member = console::ParseBool(value);
            return object.*member ? "True" : "False";
          } else {
            // Size counts bytes, so an empty text or a multi-byte UTF-8 character is refused
            // before the field is touched.
            if (value.size() != 1) throw CommandError("\"" + value + "\" is not a single character!");
            object.*member = value[0];
            return value;
          }
        },
        e.ref.member);
  }
  throw CommandError("\"" + field + "\" is not a settable field!");
}

template <class T>
std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const auto& e : FieldTable<T>()) out.emplace_back(e.name);
  return out;
}

template std::string Set<Body>(Body&, const std::string&, const std::string&);
template std::string Set<Limb>(Limb&, const std::string&, const std::string&);
template std::vector<std::string> Names<Body>();
template std::vector<std::string> Names<Limb>();

}  // namespace fields
