#pragma once
// What the hazards of the layers share: the player's body, the drawn-window test
// (a hazard acts only while the chunk that holds it is shown), our pixel-art
// palette, and the world-object shell every hazard template is built on (a
// picture, a box collider and a health record on the Descriptor layer, so it
// can be hovered, shot and broken).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

class Body;
class BuildingEntity;
namespace eng {
class GameObject;
class Transform;
struct TemplateContext;
}  // namespace eng

namespace hazard {

constexpr int kGroundLayer = 6;
constexpr float kPixelsPerUnit = 8;  // like the blocks

Body* PlayerBody();
eng::Vector2 Pos2(const eng::Transform& t);
float DistanceToPlayer(const eng::Transform& t);  // infinity without a player

// True while the renderer of the chunk that holds the point is enabled.
bool InDrawnWindow(eng::Vector2 p);
// True while the object's own picture lies in a camera's view (as of the last
// drawn frame): what the player can see, narrower than the chunk window.
bool OnScreen(eng::GameObject& go);

// No "Ground" collider (other than self's) lies between the points.
bool LineClear(eng::Vector2 from, eng::Vector2 to, const eng::Transform* self);
// Signed angle in degrees from `from` to `to`, counter-clockwise positive.
float SignedAngle(eng::Vector2 from, eng::Vector2 to);
// The difference brought into -180..180.
float DeltaAngle(float from, float to);

// Rows of palette letters, the first at the top: k near-black, d dark grey,
// g grey, l light grey, w white, s steel, r red, o orange, y yellow, c cyan,
// n brown, m moss, G leaf green, p pale skin, B blood, u bruise purple, '.' clear.
eng::SpritePtr Picture(const std::vector<std::string>& rows, eng::Vector2 pivot = {0.5f, 0.5f});

struct Shell {
  eng::GameObject* go = nullptr;
  BuildingEntity* build = nullptr;
};
// A hazard object: its picture, a collider of the picture's size (a trigger
// when asked), a health record under the locale id, on the Descriptor layer.
Shell MakeShell(const eng::TemplateContext& ctx, const std::string& name, const std::string& id, float health,
                const eng::SpritePtr& picture, bool trigger = false, int sortingOrder = 3);

}  // namespace hazard
