// The controller's world aids: the placement ghost of a placeable item, the
// sound-cannon warning arrow, and the wind and underwater sounds with the
// world's audio filters.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "core/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "core/KeyBinds.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/input/Cursor.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "player/PlayerCamera.h"
#include "player/PointerPictures.h"
#include "world/WWMRLight.h"
#include "world/WorldGeneration.h"

namespace {
constexpr eng::Color kCanPlace{0.2188857f, 1, 0, 0.3764706f};
constexpr eng::Color kCannotPlace{1, 0, 0, 1};

// Capped at 1, so a long frame lands on the target instead of passing it.
float Step01(float dt, float rate) { return std::clamp(dt * rate, 0.0f, 1.0f); }
eng::Color Toward(eng::Color a, eng::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The warning arrow, pointing straight down at rotation 0 (white, tinted by the warning).
eng::SpritePtr ArrowPicture() {
  static const std::vector<std::string> rows = {
      "...www...", "...www...", "...www...", "...www...", "...www...",
      "wwwwwwwww", ".wwwwwww.", "..wwwww..", "...www...", "....w....",
  };
  eng::TexturePtr t = eng::Texture::FromRows(rows, [](char c) {
    return c == 'w' ? eng::Color{1, 1, 1, 1} : eng::Color::clear();
  });
  // The pivot is the picture's middle, so the arrow turns in place over the body.
  return eng::Sprite::Create(t, {0, 0, float(t->width()), float(t->height())}, {0.5f, 0.5f}, 8);
}

// The loop starts at once with no volume, so HandleAmbientSound only has to move volume and pitch.
// If the clip is missing, the source still exists but is never started.
eng::AudioSource* Loop(eng::GameObject* parent, const char* name, const char* clip) {
  auto* go = eng::GameObject::Create(name, parent);
  auto* src = go->AddComponent<eng::AudioSource>();
  src->clip = eng::AudioClip::Load(clip);
  src->loop = true;
  src->volume = 0;
  src->spatialBlend = 0;
  if (src->clip) src->Play();
  return src;
}
}  // namespace

// Must run before the handlers below can show or play anything; until then their null checks skip
// the work. The ghost and the arrow get no parent and are placed in world coordinates, while the
// two sounds hang on this object.
void PlayerCamera::BuildWorldAids() {
  auto* ghost = eng::GameObject::Create("PlaceSquare");
  placeSquare = ghost->AddComponent<eng::SpriteRenderer>();
  placeSquare->sprite = eng::Sprite::Solid(8, 8, {1, 1, 1, 1}, 8);  // one cell
  placeSquare->sortingOrder = 60;
  placeSquare->SetEnabled(false);
  auto* arrow = eng::GameObject::Create("SoundCannonWarn");
  soundCannonWarn = arrow->AddComponent<eng::SpriteRenderer>();
  soundCannonWarn->sprite = ArrowPicture();
  // Hidden by zero alpha rather than disabled, so the warning can fade in from here.
  soundCannonWarn->color = eng::Color{0, 0, 0, 0};
  soundCannonWarn->sortingOrder = 70;
  windSource = Loop(gameObject(), "Wind", kWindClip);
  underWaterSource = Loop(gameObject(), "UnderWater", kUnderWaterClip);
  WWMRLight::Create();
}

void PlayerCamera::HandleBlockPlaceGhost() {
  if (!placeSquare) return;
  // Hidden first, so each early return below leaves no stale ghost on screen.
  placeSquare->SetEnabled(false);
  if (!body) return;
  Item* held = body->GetItem(body->handSlot);
  if (!held || !held->Stats().HasTag("placeable")) return;
  placeSquare->SetEnabled(true);
  const eng::Vector3 bp3 = body->transform().position();
  const eng::Vector2 bp{bp3.x, bp3.y};
  eng::Vector2 d = body->targetLookPos - bp;
  const float len = d.magnitude();
  // A pointer right on the body has no direction; the zero vector avoids dividing by zero and puts
  // the ghost at the body.
  d = len < 1e-5f ? eng::Vector2{0, 0} : d / len;
  // The reach is always 5 units, however near or far the pointer is.
  eng::Vector2 at = bp + d * 5;
  if (eng::RaycastHit2D hit = eng::Physics2D::Linecast(bp, at, eng::LayerMask::GetMask({"Ground"})))
    at = hit.point + hit.normal * 0.2f;  // just in front of the surface
  // Going to a block position and back snaps the point to the grid. The push along the normal
  // above keeps it from landing on the border of the solid block.
  if (WorldGeneration* w = WorldGeneration::world) at = w->BlockToWorldPos(w->WorldToBlockPos(at));
  placeSquare->transform().SetPosition({at.x, at.y, 0});
  placeSquare->color = body->canPlaceBlock() ? kCanPlace : kCannotPlace;
}

void PlayerCamera::HandleSoundCannonWarning() {
  const float dt = eng::Time::deltaTime();
  // Keeps falling below zero after the warning ends; only its sign matters then.
  soundCannonWarnTime -= dt;
  if (!soundCannonWarn) return;
  const float rate = Step01(dt, 8);
  const float t = soundCannonWarnTime;
  if (t > 0) {
    // At 5 the arrow is white with alpha 0.3. As the time nears 0 it turns red and opaque.
    soundCannonWarn->color = Toward(soundCannonWarn->color, {1, 0.2f * t, 0.2f * t, (1 - 0.2f * t) * 0.7f + 0.3f}, rate);
    if (body) {
      const eng::Vector3 bp = body->transform().position();
      const eng::Vector2 to = soundCannonPos - eng::Vector2{bp.x, bp.y};
      // A cannon straight below gives 0, one to the right 90, one to the left -90.
      const float angle = std::atan2(to.x, -to.y) * 57.29578f;  // signed, from straight down
      soundCannonWarn->transform().SetPosition({bp.x, bp.y, 0});
      soundCannonWarn->transform().SetRotation(angle);
    }
  } else {
    soundCannonWarn->color = Toward(soundCannonWarn->color, {0, 0, 0, 0}, rate);
  }
}

float PlayerCamera::SoundCutoff(const Body& b) {
  const float c = b.consciousness * 0.01f;
  // The worst of the three impairments decides; they do not add up. Consciousness under 30 counts
  // as a flat 0.7, which is also what 30 itself gives.
  float m = std::max({b.hearingLoss * 0.01f, c < 0.3f ? 0.7f : 1 - std::min(c, 1.0f), 1 - b.brainHealth * 0.01f});
  // A hearing loss of 50 alone gives 0.25 and a cutoff of 5537.5. Water caps the factor at 0.1, a
  // cutoff of 2245.
  float e = (1 - m) * (1 - m);
  if (b.inWater) e = std::min(e, 0.1f);
  return std::min(e, 1.0f) * 21950 + 50;
}

void PlayerCamera::HandleAmbientSound() {
  // Counted in unscaled time and before the body check, so a mute runs out even when the game is
  // slowed or has no body.
  globalMuteTime = std::max(0.0f, globalMuteTime - eng::Time::unscaledDeltaTime());
  if (!body) return;
  const float dt = eng::Time::deltaTime();
  const float v = body->rb ? body->rb->velocity().magnitude() : 0;
  // The floor keeps the pitch division below from hitting zero.
  const float j = std::max(body->jumpSpeed, 1e-3f);
  const float k = Step01(dt, 15);
  // Wind is heard only above 1.4 times the jump speed. With a jump speed of 10, moving at 24 aims
  // for volume 0.8 and pitch about 1.31.
  windvol += ((v - 1.4f * j) * 0.08f - windvol) * k;
  windpitch += (v / (1.4f * j) * 0.3f + 0.8f - windpitch) * k;
  if (windSource) {
    windSource->volume = std::max(windvol, 0.0f);  // a negative target is silence
    windSource->pitch = windpitch;
  }
  if (underWaterSource)
    underWaterSource->volume += ((body->inWater ? 1.0f : 0.0f) - underWaterSource->volume) * Step01(dt, 5);
  WorldGeneration* w = WorldGeneration::world;
  eng::AudioMixer* mixer = w && w->soundMixerGroup ? w->soundMixerGroup->audioMixer() : nullptr;
  if (!mixer) return;
  const float s = eng::Time::timeScale();
  ZQMixerSafe::SetFloat(mixer, "GlobalPitch", s + (1 - s) * 0.66f);  // sounds slow a third as much as time
  ZQMixerSafe::SetFloat(mixer, "SoundCutoff", SoundCutoff(*body));
  // Each second of mute left lowers the volume by 15, down to -80: two seconds give -30. The sound
  // therefore rises back as the time runs out.
  ZQMixerSafe::SetFloat(mixer, "Volume", std::clamp(-globalMuteTime * 15, -80.0f, 0.0f));
}

void PlayerCamera::HandleCursorIcon() {
  auto held = [](const char* bind) {
    // A bind of 0 counts as not held.
    const int k = KeyBinds::GetBind(bind);
    return k != 0 && ZQInput::GetKey(k);
  };
  // Added in place, so cursor must be set back to a plain picture, 0 to 5, before each call.
  if (held("iteminteract") || held("attack")) cursor += PointerPictures::kPressedOffset;
  if (cursor == zqLastCursor) return;
  const auto& pictures = PointerPictures::All();
  if (cursor < 0 || cursor >= static_cast<int>(pictures.size())) return;
  eng::Cursor::SetPicture(pictures[size_t(cursor)], {0, 0});
  zqLastCursor = cursor;
}
