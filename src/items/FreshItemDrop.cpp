/*
 * Gives a dropped item a spell of reduced gravity and damped motion, with a white rim and
 * particles that are children of the item. Awake decides through active_ whether the effect runs
 * at all, and the other callbacks return at once without it. Update counts timeLeft down for both
 * the look and FixedUpdate's gravity, and ends the effect by destroying this component alone.
 * OnDestroy then hands the item back with gravity 1 and without the extra children.
 */
#include "items/FreshItemDrop.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "items/Item.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"

namespace {
// The item's picture in plain white with its own alpha, drawn a little larger
// behind the item so that a rim of light shows around it.
eng::SpritePtr Silhouette(const eng::SpritePtr& s) {
  if (!s || !s->texture) return s;
  const int x0 = static_cast<int>(std::lround(s->rect.x)), y0 = static_cast<int>(std::lround(s->rect.y));
  const int w = static_cast<int>(std::lround(s->rect.width)), h = static_cast<int>(std::lround(s->rect.height));
  if (w <= 0 || h <= 0) return s;
  static std::unordered_map<std::string, eng::SpritePtr> cache;
  // The texture's version is in the key, so a repainted texture gets a new outline instead of the
  // stale one.
  const std::string key = std::to_string(s->texture->id()) + ":" + std::to_string(s->texture->version()) + ":" +
                          std::to_string(x0) + ":" + std::to_string(y0) + ":" + std::to_string(w) + ":" + std::to_string(h);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto tex = eng::Texture::Create(w, h);
  tex->name = s->texture->name + "_outline";
  tex->filterMode = s->texture->filterMode;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = x0 + x, sy = y0 + y;
      if (sx < 0 || sy < 0 || sx >= s->texture->width() || sy >= s->texture->height()) continue;
      tex->SetPixel(x, y, {1, 1, 1, s->texture->GetPixel(sx, sy).a});
    }
  auto out = eng::Sprite::Create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, s->pivot, s->pixelsPerUnit);
  if (cache.size() > 512) cache.clear();  // a bound for long runs; pictures are drawn again on demand
  cache.emplace(key, out);
  return out;
}
}  // namespace

void FreshItemDrop::Awake() {
  if (!Item::itemFloating) {
    eng::Engine::Destroy(this);
    return;
  }
  active_ = true;
  timeLeft = 10;
  rb = GetComponent<eng::Rigidbody2D>();
  if (rb) rb->SetGravityScale(0);
}

void FreshItemDrop::Start() {
  if (!active_) return;
  auto* itemSr = GetComponent<eng::SpriteRenderer>();
  auto* o = eng::GameObject::Create("Outline", gameObject());
  o->transform().SetLocalScale({1.125f, 1.125f, 1});
  outline = o->AddComponent<eng::SpriteRenderer>();
  if (itemSr) {
    outline->sprite = Silhouette(itemSr->sprite);
    outline->sortingOrder = itemSr->sortingOrder - 1;
    outline->sortingLayerID = itemSr->sortingLayerID;
  }
  if (eng::GameObject* p = eng::Templates::Instantiate("Special/ItemOutlineParticle", transform().position(), 0,
                                                       gameObject()))
    part = p->GetComponent<eng::ParticleSystem>();
}

void FreshItemDrop::Update() {
  if (!active_) return;
  timeLeft -= eng::Time::deltaTime();
  // Clamp01 holds the alpha at 0.4 until the last second and then fades it: 0.5 seconds left gives
  // 0.2.
  if (outline) outline->color = eng::Color{1, 1, 1, 0.4f * eng::mathf::Clamp01(timeLeft)};
  if (timeLeft < 1 && part) part->Stop();
  // Gaining a parent ends the effect early unless forceOn is set.
  if (timeLeft < 0 || (gameObject()->parent() && !forceOn)) eng::Engine::Destroy(this);
}

void FreshItemDrop::FixedUpdate() {
  if (!active_ || !rb) return;
  // Gravity is 0.5 until the last second and then climbs to 1, so 0.5 seconds left gives 0.75 and
  // the item gets no jolt at the end.
  rb->SetGravityScale(1 - 0.5f * eng::mathf::Clamp01(timeLeft));
  // These factors apply once per physics step, so how fast the item slows depends on the step
  // rate.
  rb->SetVelocity(rb->velocity() * 0.96f);
  rb->SetAngularVelocity(rb->angularVelocity() * 0.97f);
}

void FreshItemDrop::OnDestroy() {
  if (!active_) return;
  if (rb) rb->SetGravityScale(1);
  // The item outlives this component, so its children have to be removed by hand.
  if (part) eng::Engine::Destroy(part->gameObject());
  if (outline) eng::Engine::Destroy(outline->gameObject());
}
