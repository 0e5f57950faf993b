#pragma once
// The public number, boolean and character fields of a class by their exact
// names, read and written as invariant text (the console's field commands).
// The tables are generated from the class headers at build time.
#include <string>
#include <variant>
#include <vector>

template <class T>
struct FieldRef {
  std::variant<float T::*, int T::*, bool T::*, char T::*> member;
  template <class M>
  static FieldRef Of(M T::*m) { return FieldRef{m}; }
};

template <class T>
struct FieldEntry {
  const char* name;
  FieldRef<T> ref;
};

template <class T>
const std::vector<FieldEntry<T>>& FieldTable();

class Body;
class Limb;
template <> const std::vector<FieldEntry<Body>>& FieldTable<Body>();
template <> const std::vector<FieldEntry<Limb>>& FieldTable<Limb>();

namespace fields {
// Converts `value` to the field's type (numbers with "." as decimal point,
// booleans "true"/"false" in any letter case) and stores it; the stored value
// as text. Throws CommandError for an unknown field or an unconvertible value.
template <class T>
std::string Set(T& object, const std::string& field, const std::string& value);
template <class T>
std::vector<std::string> Names();
}  // namespace fields
