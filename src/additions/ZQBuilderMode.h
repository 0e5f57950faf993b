#pragma once
// Builder mode's network placement: the authority names every placed object
// with a new id and every device makes its own copy from the placement message.
// The catalogue window that sends the requests is not part of this file.
#include <string>

namespace eng { class GameObject; }

class ZQBuilderMode {
 public:
  // A random GUID as 32 lower-case hexadecimal digits.
  static std::string NewNetworkId();
  // Makes the object of a placement message; training-dummy keys make a dummy.
  static eng::GameObject* SpawnFromNetwork(const std::string& key, float x, float y, float rotation,
                                           const std::string& networkId);
  // Puts the placement operations into the extension layer's services (at start-up).
  static void Install();
};
