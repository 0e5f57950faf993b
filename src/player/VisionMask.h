#pragma once
// The line-of-sight mask: a band of triangles from the outline of what the
// player's body sees out to `farDistance` beyond it, drawn over the world so
// everything behind the outline is hidden. Its colour is the material's.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

class VisionMask : public eng::Renderer {
 public:
  struct Mesh {
    std::string name;
    std::vector<eng::Vector3> vertices;
    std::vector<int> triangles;  // three indices per triangle
    void Clear() {
      vertices.clear();
      triangles.clear();
    }
  };

  Mesh mesh;
  float farDistance = 50;
  std::vector<eng::Vector3> vertexBuffer;
  std::vector<int> indexBuffer;

  VisionMask();
  // Rebuilds the mesh from the outline around `playerPos`; fewer than three
  // points leave the previous mesh.
  void UpdateMask(eng::Vector2 playerPos, const std::vector<eng::Vector2>* points);
  // Empties the mesh: nothing is hidden.
  void ClearMask() { mesh.Clear(); }

  eng::Rect worldBounds() const override;
  void Draw(const eng::RenderView& view) override;
};
