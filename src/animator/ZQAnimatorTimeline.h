#pragma once
// The open project with its playhead: inserts keys at the playhead (a key at
// the time of one of its kind replaces it), advances
// it while playing, and poses the body, its limbs and the view camera from the
// keys around it.
#include <memory>
#include <utility>

#include "animator/ZQAnimatorProjectData.h"

class Body;
class Limb;

class ZQAnimatorTimeline {
 public:
  ZQAnimatorProjectData Project;
  float CurrentTime = 0;
  bool Playing = false;

  // Opens the project (a new default one for none), repairs it and rewinds.
  void SetProject(const ZQAnimatorProjectData* project);
  // The lists are plain vectors, never missing: nothing to repair.
  void NormalizeLists() {}
  void Tick();
  void Tick(float unscaledDelta);
  void Apply(Body* body);
  void AddTransformKey(Body* body);
  void AddLimbKey(Limb* limb);
  std::pair<const ZQAnimatorTransformKey*, const ZQAnimatorTransformKey*> FindTransformPair(float time) const;
  void ApplyBody(Body* body);
  void ApplyLimbs(Body* body);
  void ApplyCamera();

  static float Fraction(float t0, float t1, float t);
  static float BlendAngle(float a0, float a1, float f);
  static std::string LimbName(const Limb& limb);
};
