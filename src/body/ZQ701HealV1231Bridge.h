#pragma once
// Puts a body's whole medical state back to healthy after a full heal or a
// revive (the multiplayer heal calls it before restoring the rest).
class Body;

class ZQ701HealV1231Bridge {
 public:
  static void RestoreCirculationState(Body* body);
  static void Restore701MedicalState(Body* body);
};
