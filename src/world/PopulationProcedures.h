#pragma once
// The scatter procedures of the entity placement stage besides the plain
// DistributeEntities rows (ground and free scatters, ropes, wall turrets,
// stalactites, vines, wall holes, the deep creatures), the placement checks
// and the one loop that runs a layer's program.
#include <vector>

#include "world/PopulationPrograms.h"

class WorldGeneration;

class PopulationProcedures {
 public:
  static constexpr const char* kClimbingRope = "climbingropeextended";
  static constexpr const char* kWallTurret = "turret";
  static constexpr const char* kSandVineHook = "Special/sandvinehook";
  static constexpr const char* kSandVineRope = "Special/sandvinerope";
  static constexpr const char* kMushroomRopeEnd = "Special/mushroomropeend";
  static constexpr const char* kMushroomRope = "Special/mushroomrope";
  static constexpr const char* kVeinTop = "Special/veintop";
  static constexpr const char* kVeinLoop = "Special/veinloop";
  static constexpr const char* kVeinBottom = "Special/veinbottom";
  static constexpr const char* kWallHoles = "Special/wallholes";
  static constexpr const char* kDebugLight = "LifePodLight";

  // The fixed templates a procedure places (none for rows and scatters of a given template).
  static std::vector<const char*> TemplatesOf(PopulationStep::Kind kind);
  // The check of a row on the world's grid (empty for None).
  static bool Accepts(const WorldGeneration& w, PlaceCheck check, eng::Vector2Int cell);
  // Runs the steps in order.
  static void RunProgram(WorldGeneration& w, const std::vector<PopulationStep>& steps);
  static void RunStep(WorldGeneration& w, const PopulationStep& step);
};
