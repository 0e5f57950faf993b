/*
 * Registers a template for the spread-out bag and eases its width open or shut by watching
 * usingSleepingBag on the camera's body. The flag must be set before the first Update, because a
 * new bag starts at width 0.1 and would otherwise be destroyed straight away.
 */
#include "items/SleepingBagUse.h"

#include <algorithm>

#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "items/ItemPictures.h"
#include "player/PlayerCamera.h"

void SleepingBagUse::RegisterTemplate() {
  if (eng::Templates::Exists(kTemplate)) return;
  eng::Templates::Register(kTemplate, [](const eng::TemplateContext& ctx) {
    auto* go = eng::GameObject::Create("sleepingbaguse", ctx.parent);
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    // The bag spread out flat: quilted green with a pillow at one end.
    sr->sprite = ItemPictures::DrawRows({"oooooooooooooooooooooooo", "obbbbabbbbabbbbabbbbacco",
                                         "oaaaaaaaaaaaaaaaaaaaacco", "oooooooooooooooooooooooo"},
                                        {{0.16f, 0.2f, 0.14f, 1}, {0.3f, 0.42f, 0.26f, 1}, {0.86f, 0.84f, 0.78f, 1}},
                                        8);
    sr->sortingOrder = -1;
    go->transform().SetLocalScale({0.1f, 1, 1});
    go->AddComponent<SleepingBagUse>();
    return go;
  });
}

void SleepingBagUse::Update() {
  // Closes a share of the remaining gap each frame, 0.1 of it for 0.02 s. Unscaled time keeps the
  // pace the same when game time runs faster.
  const float f = std::clamp(5 * eng::Time::unscaledDeltaTime(), 0.0f, 1.0f);
  const Body* b = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  const eng::Vector3 s = transform().localScale();
  const bool inBag = b && b->usingSleepingBag;
  const float tx = inBag ? 1.0f : 0.1f;
  transform().SetLocalScale({s.x + (tx - s.x) * f, s.y + (1 - s.y) * f, s.z + (1 - s.z) * f});
  // Easing only creeps towards 0.1, so the bag goes once it is narrower than 0.2.
  if (!inBag && transform().localScale().x < 0.2f) eng::Engine::Destroy(gameObject());
}
