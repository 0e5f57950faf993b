/*
 * Fill loads the looks and squeaks side by side, Start settles on one index for both, and
 * collisions play the chosen squeak. Fill has to run before Start, which does nothing while the
 * sprite list is empty.
 */
#include "items/PlushScript.h"

#include <array>
#include <string>

#include "core/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/ItemPictures.h"

namespace {
// The picture variants of the "plushie" shape and their squeaks.
constexpr std::array<const char*, 4> kVariants{"", "bunny", "fish", "cat"};
// Must be at least as long as kVariants and in the same order, because Fill reads both with one
// index.
constexpr std::array<const char*, 4> kSounds{"Sounds/plush1", "Sounds/plush2", "Sounds/plush3", "Sounds/plush4"};
}  // namespace

int PlushScript::VariantCount() { return static_cast<int>(kVariants.size()); }

void PlushScript::Fill(PlushScript* plush) {
  if (!plush) return;
  plush->possibleSprites.clear();
  plush->possibleSounds.clear();
  for (size_t i = 0; i < kVariants.size(); ++i) {
    // The empty name stands for the base picture, which is fetched without a variant.
    plush->possibleSprites.push_back(*kVariants[i] ? ItemPictures::GetVariant("plushie", kVariants[i])
                                                   : ItemPictures::Get("plushie"));
    plush->possibleSounds.push_back(eng::AudioClip::Load(kSounds[i]));
  }
}

void PlushScript::Start() {
  if (possibleSprites.empty()) return;
  const int n = static_cast<int>(possibleSprites.size());
  // A valid saved index is kept, so a loaded plush looks the same; -1 or an index beyond the list
  // draws a new one.
  if (index < 0 || index >= n) index = eng::Random::Range(0, n);
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->sprite = possibleSprites[static_cast<size_t>(index)];
  // With fewer sounds than sprites the plush keeps its look and stays silent.
  if (static_cast<size_t>(index) < possibleSounds.size()) selectedSound = possibleSounds[static_cast<size_t>(index)];
}

void PlushScript::Squeak() {
  if (selectedSound) Sound::Play(selectedSound, eng::Vector2(transform().position()), false, false);
}

void PlushScript::OnCollisionEnter2D(const eng::Collision2D& c) {
  // Slow contacts, at a relative speed of 2 or less, make no sound.
  if (c.relativeVelocity.magnitude() > 2) Squeak();
}
