#pragma once
// The component classes saved with the scene object they sit on (a carried
// item, the player's body or one of its limbs), each with its saved fields.
// A component map holds one entry per class, keyed by the class's qualified
// name; the loader resolves a key by the class name before the first comma.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace eng {
class Component;
class GameObject;
}  // namespace eng

struct SaveableClass {
  std::string name;  // the class name
  // The component when it is of this class (or derives from it), else none.
  std::function<eng::Component*(eng::Component*)> match;
  std::function<eng::Component*(eng::GameObject*)> get;
  std::function<eng::Component*(eng::GameObject*)> add;
  std::function<eng::json(const eng::Component*)> write;
  enum class SetResult { Ok, NoField, BadValue };
  std::function<SetResult(eng::Component*, const std::string& field, const eng::json&, std::string* err)> set;

  // "Name, <module qualifiers>": the key of the class in a component map.
  std::string QualifiedName() const;
};

class Saveable {
 public:
  static constexpr const char* kQualifiers = "Vessrin, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

  static const std::vector<SaveableClass>& Classes();
  // The class a component is saved as, or none.
  static const SaveableClass* ForComponent(eng::Component* c);
  // The class a component-map key names (by the name before the first comma), or none.
  static const SaveableClass* ForKey(const std::string& key);
  // The component map of one object: its saveable components in listed order.
  // Throws std::runtime_error when two components of one class sit on the object.
  static eng::json ComponentMap(const eng::GameObject* go);
};
