#pragma once
// Our own pixel pictures of the health panel: the body map's limb shapes and
// their overlays, the condition and mood icons and the mode toggle.
#include <array>

#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

namespace wound_pictures {

// Size in panel units and centre of each of the fifteen limb pictures on the body map.
struct LimbShape {
  eng::Vector2 centre;
  eng::Vector2 size;
};
const std::array<LimbShape, 15>& Shapes();

eng::SpritePtr LimbPicture(int limb);  // outline and skin, white-tinted by the panel
eng::SpritePtr LimbOverlay(int limb);  // inner area, tinted by condition
eng::SpritePtr LockIcon();  // a padlock, on item cells while treatments are refused
std::array<eng::SpritePtr, 18> Icons();
std::array<eng::SpritePtr, 6> MoodIcons();
eng::SpritePtr ModeHealth();
eng::SpritePtr ModeArmor();
eng::SpritePtr TourniquetIcon();  // a strap with its buckle, shown while a tourniquet sits on the limb
eng::SpritePtr SplintIcon();      // two boards bound across
eng::SpritePtr InjectionWound();  // a needle's puncture with its bruise, left by injections
eng::SpritePtr SelfHarmWound();  // shallow parallel cuts of a low-mood event
eng::SpritePtr SuicideWound();   // one long deep cut
eng::SpritePtr DisfiguredFace();  // a face with its features torn
eng::SpritePtr EyeGone();         // a face with one eye socket empty
eng::SpritePtr BothEyesGone();    // a face with both sockets empty
eng::SpritePtr CargoHeart();      // the carried heart, tinted by the panel
eng::SpritePtr White();  // one white pixel: panels, bars, fills

}  // namespace wound_pictures
