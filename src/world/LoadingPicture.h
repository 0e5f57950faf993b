#pragma once
// The loading picture of a layer: a canvas under the layer's "LoadingScreen"
// object with five parts (0 the layer's backdrop, 1 the shaft walls rushing
// past, 2 the falling pod or, on later layers, the climber, 3 the frame, 4 the
// sparks under the pod) and the pictures the layer step shows in them, all our
// own pixel art drawn here. Drawing it takes nothing from the game's random
// generator, so the layers and the play after them stay as they were.
#include <vector>

#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

class WorldGeneration;
namespace eng {
class GameObject;
}

namespace loading_picture {

constexpr int kParts = 5;
constexpr int kCharacters = 3;
constexpr int kLayers = 12;
constexpr int kSortingOrder = 31000;  // over the game's canvases while a layer is built
// The pod rattles on its way down with the rumble the earthquakes use.
constexpr const char* kPodSound = "Sounds/earthquakeloop";

// The backdrop of a layer index (11: the end lab, and any override layer).
eng::SpritePtr LayerBackdrop(int layer);
// The falling pod with the character at its window (layer 0).
eng::SpritePtr FallingPod(int charType);
// The character on its way down a later layer, drawn light for the layer's tint.
eng::SpritePtr Climber(int charType);
// The climber's tint on each layer.
eng::Color LayerTint(int layer);

// Builds the parts under `loadingObject` (a screen canvas drawn over the game)
// and fills the world's `genRects`, `podImages`, `layerGenerationImages` and
// `layerGenerationCharColors`.
void Build(WorldGeneration& w, eng::GameObject* loadingObject);

// A uniform value for the pod's shake, from a stream of its own.
float Jitter(float lo, float hi);

}  // namespace loading_picture
