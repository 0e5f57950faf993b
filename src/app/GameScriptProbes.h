#pragma once
// What a played script may ask of the running game: the scene, the world and
// the player's body, limbs and items (tests of the state), and where things
// of the game are on the screen (pointer targets). Read-only: a script acts on
// the game with keys and the pointer alone.
#include <cstdint>
#include <set>
#include <utility>

#include "app/ScriptPlayer.h"
#include "engine/core/Handle.h"
#include "world/BuildingEntity.h"

namespace app {

class GameScriptProbes : public ScriptProbes {
 public:
  std::optional<std::string> Test(const std::vector<std::string>& words) override;
  std::optional<eng::Vector2> Aim(const std::vector<std::string>& words, std::string* why) override;
  void Observe() override;
  // "terrain" (the hash of the whole block grid, as the world sync compares it),
  // "open" (its air cells), "shown:ID" (this player's items of that id that
  // the others are shown), "proxies:ID" (the items of that id of other players
  // shown here),
  // "at:player|puppet:DX:DY" (a point beside a player) and
  // "ground:player|puppet:DX:DY" (where a body stands on ground a hand can
  // break, near that point), as the console's "X,Y".
  std::optional<std::string> Value(const std::string& name) override;

 private:
  bool marked_ = false;
  eng::Vector2 markPos_{};
  float highestSinceMark_ = 0;
  int peakLayer_ = -1;  // the layer "player peak" follows, and the highest the player stood on it
  float peak_ = 0;  // -infinity until the made layer has been seen
  bool anchored_ = false;
  eng::Vector2 anchorPos_{};  // "anchor": a place that digs aim at and "rock" reads round, however the body moves
  const void* climbTarget_ = nullptr;  // the path "climb dx" leads to, kept while it still leads up
  std::set<uint64_t> climbSkipped_;     // paths "climb skip" gave up on, by instance id
  int openCellsAtMark_ = 0;
  std::vector<std::pair<std::string, float>> bodyAtMark_;  // every number field of the body
  eng::Handle<BuildingEntity> creature_;  // the creature "creature mark" chose
  bool creatureMarked_ = false;
  float creatureHealthAtMark_ = 0;
  std::set<uint64_t> bought_;  // the bought items seen carried, by instance id
};

}  // namespace app
