#pragma once
// The world's doorway to services of other subsystems that are installed
// later (sound playback, item creation). Until a backend is installed, sounds
// are only recorded and items are made from their object templates.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng { class GameObject; }
class Body;

namespace world_services {

struct WorldSound {
  std::string clip;
  eng::Vector2 pos{};
  bool pitchShift = true;
};

// A sound in world space at `pos` with random pitch shift, volume 1, pitch 1.
void PlaySound(const std::string& clip, eng::Vector2 pos);
void SetSoundSink(std::function<void(const WorldSound&)> sink);

// Makes the item `id` at `pos` (z 0) and sets its condition when >= 0.
// The default backend creates the item from its template (Utils::Create).
eng::GameObject* CreateItem(const std::string& id, eng::Vector2 pos, float condition = -1);
void SetItemFactory(std::function<eng::GameObject*(const std::string&, eng::Vector2, float)> f);

// A body's reaction the body subsystem carries out ("scream", "eatMediocre").
void BodyRemark(Body* body, const std::string& what);
void SetBodyRemarkSink(std::function<void(Body*, const std::string&)> sink);
const std::vector<std::string>& RecentRemarks();

struct CreatedItem {
  std::string id;
  eng::Vector2 pos{};
  float condition = -1;
};
// What was asked for since the last reset (newest last, at most 256 of each).
const std::vector<WorldSound>& RecentSounds();
const std::vector<CreatedItem>& RecentItems();
void ClearRecent();

}  // namespace world_services
