#pragma once
// A small stand-in for the player's body: a root tagged "Player" with sprite
// parts named like limbs, enough for part lists, poses and puppets.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/sprite/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace rig {

inline eng::GameObject* MakeBody(float x, const std::string& name = "PlayerBody", int parts = 3) {
  eng::GameObject* root = eng::GameObject::Create(name);
  root->SetTag("Player");
  root->transform().SetPosition({x, 0, 0});
  static const char* kNames[] = {"Head", "UpTorso", "DownTorso", "UpArmF", "DownArmF", "HandF"};
  for (int i = 0; i < parts; ++i) {
    eng::GameObject* part = eng::GameObject::Create(kNames[i % 6], root);
    part->transform().SetLocalPosition({0.1f * i, 0.5f - 0.25f * i, 0});
    auto* r = part->AddComponent<eng::SpriteRenderer>();
    r->sprite = eng::Sprite::Solid(4, 4, eng::Color::white());
    r->sortingOrder = i;
  }
  return root;
}

}  // namespace rig
