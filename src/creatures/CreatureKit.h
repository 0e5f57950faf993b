#pragma once
// What the creatures and crystals share beyond the hazards' kit: pictures at
// any scale, looping particle emitters built in code, and a looping sound.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

namespace eng {
class AudioSource;
class GameObject;
class Light2D;
class ParticleSystem;
class SpriteRenderer;
}  // namespace eng

namespace creaturekit {

// A palette picture (HazardKit's letters) drawn at `pixelsPerUnit`.
eng::SpritePtr Picture(const std::vector<std::string>& rows, eng::Vector2 pivot, float pixelsPerUnit);
// A crystal cluster of white and light-grey facets (tinted by its renderer), w x h pixels.
std::vector<std::string> CrystalRows(int w, int h);
// A soft ring one unit across, drawn at 64 pixels; `messy` breaks it into blotches.
eng::SpritePtr Ring(bool messy);

struct Emitter {
  float rate = 10;
  eng::Vector2 lifetime{0.3f, 0.8f};
  eng::Vector2 speed{0.5f, 2};
  eng::Vector2 size{0.05f, 0.15f};
  eng::Color color{1, 1, 1, 1};
  eng::Color colorMax{1, 1, 1, 1};
  float gravity = 0;
  float radius = 0.3f;
  bool local = false;
  int sortingOrder = 20;
};
// A looping particle emitter on its own object (a child of `parent` when given).
eng::ParticleSystem* MakeEmitter(const std::string& name, eng::GameObject* parent, const Emitter& e);
// Tints a picture and its glow alike: red, green and blue each by its own random
// 0.9..1 (alpha kept), and draws the glow's intensity from minIntensity..1.
void Tint(eng::SpriteRenderer* sprite, eng::Light2D* light, eng::Color clr, float minIntensity);
// A looping positional sound that starts when its object wakes.
eng::AudioSource* AddLoop(eng::GameObject* go, const std::string& clip, float maxDistance, float volume);

}  // namespace creaturekit
