#pragma once
// The component of each chunk object: gives the chunk's tiles a random
// rotation and mirror image, one column a frame, the first time it is drawn.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ChunkScript : public eng::Component {
 public:
  bool hasRandomized = false;
  eng::Vector2Int pos{};  // index in the chunk grid

  // Crystals register with their chunk; a chunk keeps no entity list.
  void AddEntity(eng::Component* /*crystal*/) {}

  void OnWillRenderObject() override;
  // Starts the variation as a drawn chunk does (tools and tests).
  void BeginRandomize();

  // One step of the variation generator's 64-bit multiplicative sequence.
  static uint64_t Next(uint64_t s);

 private:
  eng::Routine RandomizeTiles();
};
