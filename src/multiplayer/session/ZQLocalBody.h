#pragma once
// The session's contact with the body and the player controller: where the
// local player's body is and whether a body is alive.
#include <vector>

namespace eng { class GameObject; }
class Body;

class ZQLocalBody {
 public:
  // The object of the player controller's body, or none.
  static eng::GameObject* PlayerControllerBody();
  // Objects carrying a body component, inactive ones included, in scene order.
  static std::vector<eng::GameObject*> AllBodies();
  // Whether the body on this object (else the first among its children) is
  // alive; true when none is found (no body, nothing to call dead).
  static bool IsAlive(eng::GameObject* bodyRoot);
  // The local player's body as the sync modules find it: the player
  // controller's body, else the first active non-puppet body with a player
  // controller below it, else the first body; none without bodies.
  static Body* GetLocalBody();
};
