/*
 * Fires a rifle shot along its own up direction when a body or limb is right over it and its
 * cooldown has run out. Update does all the work in order: flash, screen check, ray, cooldown,
 * shot. The template supplies the shell and the flash sprite that Update switches on and off.
 */
#include "creatures/GunmineScript.h"

#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/GunShot.h"
#include "world/BuildingEntity.h"
#include "world/PopulationTable.h"

void GunmineScript::Update() {
  const float dt = eng::Time::deltaTime();
  // Handled before the screen check, so a flash still goes out after the mine has left the view.
  if (flash && flashTime_ > 0) {
    flashTime_ -= dt;
    flash->SetEnabled(flashTime_ > 0);
  }
  const eng::Vector2 here = hazard::Pos2(transform());
  // Off screen the cooldown stands still as well.
  if (!hazard::OnScreen(*gameObject())) return;
  const eng::Vector2 up = transform().up();
  const bool over = static_cast<bool>(eng::Physics2D::Raycast(here, up, 1, eng::LayerMask::GetMask({"Body", "Limb"})));
  // The cooldown falls only while nothing is above, so someone who stays on the mine after a shot
  // is not shot again until they step off and it runs down.
  if (!over) cooldown -= dt;
  // The reload sound comes when less than one second remains; didReload limits it to once per
  // shot.
  if (cooldown < 1 && !didReload) {
    didReload = true;
    Sound::Play("reload", here);
  }
  if (cooldown > 0 || !over) return;
  Sound::Play("rifleshot", here, true);
  FireInfo f;
  f.pos = here + up * 0.25f;
  f.dir = up;
  f.ignoreTrans = &transform();
  GunShot::Fire(f);
  if (flash) {
    flash->SetEnabled(true);
    // Counting down starts with the next Update, so even a frame longer than 0.06 s shows the
    // flash once.
    flashTime_ = 0.06f;
  }
  didReload = false;
  cooldown = kCooldown;
}

void GunmineScript::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "GunMine", "gunmine", 150,
                                        hazard::Picture({
                                            "...kk...",
                                            "..dggd..",
                                            ".dsllsd.",
                                            "kkkkkkkk",
                                        }, {0.5f, 0}));
    s.build->metallic = true;
    s.build->hitSound = "steel";
    auto* m = s.go->AddComponent<GunmineScript>();
    auto* fl = eng::GameObject::Create("MuzzleFlash", s.go);
    fl->transform().SetLocalPosition({0, 0.75f, -0.01f});
    auto* fsr = fl->AddComponent<eng::SpriteRenderer>();
    fsr->sprite = hazard::Picture({".y.", "yoy", ".y.", ".o."}, {0.5f, 0});
    fsr->sortingOrder = 6;
    // Hidden until the first shot; Update leaves it alone while its timer is at zero.
    fsr->SetEnabled(false);
    m->flash = fsr;
    return s.go;
  });
}
