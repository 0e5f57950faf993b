// The creation step of the body's movement half: the standing rigid body and
// its collider, one collision group for all limbs, and the wall-slide sound and dust.
#include "body/Body.h"
#include "body/Limb.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

void Body::SetUpMovement() {
  rb = GetComponent<eng::Rigidbody2D>();
  col = GetComponent<eng::BoxCollider2D>();
  if (col) origColSize = col->size();
  // The limbs never collide with one another, nor with the standing collider.
  int group = 0;
  for (Limb* l : limbs)
    if (l && l->rb && l->rb->group() != 0) {
      group = l->rb->group();
      break;
    }
  if (group != 0) {
    for (Limb* l : limbs)
      if (l && l->rb) l->rb->SetGroup(group);
    if (rb) rb->SetGroup(group);
  }
  if (!slideSource) {
    slideSource = gameObject()->AddComponent<eng::AudioSource>();
    slideSource->playOnAwake = false;
    slideSource->loop = false;
    slideSource->spatialBlend = 1;
    slideSource->dopplerLevel = 0;
    slideSource->volume = 0;
    slideSource->clip = eng::AudioClip::Load("Sounds/slide");
  }
  // Dust scraped off the wall while sliding down it; the grounding step plays and stops it.
  constexpr const char* kWallDust = "Special/WallSlideDust";
  if (!wallSlideParticle && eng::Templates::Exists(kWallDust))
    if (eng::GameObject* dust = eng::Templates::Instantiate(kWallDust, transform().position(), 0, gameObject())) {
      wallSlideParticle = dust->GetComponent<eng::ParticleSystem>();
      if (wallSlideParticle) {
        wallSlideParticle->playOnAwake = false;
        wallSlideParticle->Stop();
      }
    }
}
