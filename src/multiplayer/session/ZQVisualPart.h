#pragma once
// One sprite part of a body under its stable hashed path: the name by which
// poses, puppets and skins refer to parts on every device.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "multiplayer/session/ZQPlayerPose.h"

class ZQVisualPart {
 public:
  ZQVisualPart(uint32_t hash, std::string path, eng::GameObject* object, eng::Component* renderer)
      : Hash(hash), Path(std::move(path)), Object(object), Renderer(renderer) {}

  const uint32_t Hash;
  const std::string Path;
  const eng::Handle<eng::GameObject> Object;
  const eng::Handle<eng::Component> Renderer;  // the part's sprite renderer

  eng::GameObject* object() const { return Object.get(); }
  eng::Transform* transform() const { return Object ? &Object->transform() : nullptr; }
  ZQPartRenderState RenderState() const;
};
