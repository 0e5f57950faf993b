#pragma once
// The watcher: one figure per game scene that hovers around the view at a
// distance that shrinks with depth and comes close at dramatic moments. With
// the run setting "immortalsnail" it crawls slowly but relentlessly toward the
// player instead and maims them when it arrives.
#include "engine/core/Component.h"

namespace eng {
class SpriteRenderer;
}

class Observer : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Special/Observer";
  static Observer* main;
  float distance = 60;
  bool immortalSnail = false;
  eng::SpriteRenderer* spr = nullptr;

  // The wanted hover distance on a layer.
  static float HoverDistance(int biomeDepth);
  static void RegisterTemplates();

  void RolledLastStand() { distance = 1; }
  void GunSuicide() { distance = 5; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Hover();
  void Crawl();
  void Strike();
};
