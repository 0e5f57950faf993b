#pragma once
// A two-dimensional jointed chain: segments of fixed length hanging from a
// root point, bent each frame (forward-and-backward reaching) so that the last
// joint sits on a target point, and drawn as a line. Crawler legs, the grabber
// plant and the tutorial's claw arm use it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Camera;
class LineRenderer;
}  // namespace eng

struct IKSegment {
  eng::Vector2 pos{};  // the joint, in the space of the root and the target
  float length = 1;    // distance from the previous joint (or the root)
};

class IKHandle : public eng::Component {
 public:
  static int ITERATIONS;  // solver passes per frame

  eng::Vector2 targetPos{};
  std::vector<IKSegment> segments;
  eng::Vector2 rootPos{};
  bool doPos = false;          // the target follows the pointer
  static eng::Camera* mc;      // the main camera, taken at start
  bool alwaysUpdate = false;   // run where the chunk is not drawn too

  eng::LineRenderer* lineRenderer() const { return lineRenderer_; }
  void SetLineRenderer(eng::LineRenderer* r) { lineRenderer_ = r; }
  float maxLength() const { return maxLength_; }
  void SetMaxLength(float l) { maxLength_ = l; }

  void RecalculateLength();
  void UpdateIK();

  void Start() override;
  void Update() override;

 private:
  eng::LineRenderer* lineRenderer_ = nullptr;
  float maxLength_ = 0;
};
