// The scene side of a pose: samples the local body's parts. The wire side
// (ZQPlayerPose.cpp) is shared with the relay, which has no scene.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "multiplayer/session/ZQVisualPart.h"

ZQPlayerPose ZQPlayerPose::Capture(const eng::Transform& root, const std::vector<ZQVisualPart>& parts) {
  std::vector<PartSample> samples;
  size_t n = std::min(parts.size(), static_cast<size_t>(MaxParts));
  samples.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const ZQVisualPart& part = parts[i];
    PartSample s;
    s.hash = part.Hash;
    if (eng::GameObject* go = part.object()) {
      s.worldPosition = go->transform().position();
      s.worldRotation = go->transform().rotation();
      s.worldScale = go->transform().lossyScale();
    }
    s.render = part.RenderState();
    samples.push_back(s);
  }
  return FromSamples(root, samples);
}
