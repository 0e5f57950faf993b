/*
 * Builds the object trees of the bandage, syringe, shrapnel and dislocation screens and registers
 * them as templates under their minigames' paths. Each builder makes a root through Screen and
 * hangs pictures under it; the order of creation is the child index by which the minigames find
 * the parts, so adding or moving a part shifts the lookups. Register also takes in the cargo and
 * device screens, and RegisterScreens adds the treatment ones. ShowBleeding is separate: it
 * updates a wound picture from the limb's current state.
 */
#include "minigames/MinigameScreens.h"

#include <algorithm>

#include "body/Limb.h"
#include "body/WoundView.h"
#include "core/UIUtil.h"
#include "engine/core/Templates.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "minigames/BandageMinigame.h"
#include "minigames/CargoMinigame.h"
#include "minigames/DislocationMinigame.h"
#include "minigames/ShrapnelMinigame.h"
#include "minigames/SyringeMinigame.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameDeviceScreens.h"
#include "minigames/TreatmentMinigames.h"
#include "minigames/MinigamePictures.h"

namespace minigame_screens {
namespace {

using eng::GameObject;
using eng::ui::Image;
using eng::ui::RectTransform;

// Anchors and pivot are all at the centre, so a position is the offset of the part's middle from
// its parent's middle.
RectTransform* Place(GameObject* go, eng::Vector2 pos, eng::Vector2 size) {
  return UIUtil::PlaceRect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

// Pictures ignore pointer rays unless asked otherwise. Here only the shrapnel pieces and the bone
// ask, so the decoration around them does not get in the way of picking them up.
Image* Picture(GameObject* parent, const char* name, eng::SpritePtr sprite, eng::Vector2 pos, eng::Vector2 size,
               bool raycast = false) {
  GameObject* go = GameObject::Create(name, parent);
  Place(go, pos, size);
  auto* img = go->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->raycastTarget = raycast;
  return img;
}

GameObject* Screen(const eng::TemplateContext& ctx, const char* name) {
  GameObject* root = GameObject::Create(name, ctx.parent);
  Place(root, {0, 0}, {1048, 1048});
  return root;
}

GameObject* Bandage(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "BandageMinigame");
  Picture(s, "Roll", minigame_pictures::Roll(), {0, 390}, {90, 90});
  Image* ring = Picture(s, "Dressing", minigame_pictures::DressingRing(), {0, 0}, {560, 560});
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Radial360;
  ring->fillOrigin = 2;  // the top
  ring->fillClockwise = true;
  // Starts with nothing wrapped; the radial fill then grows clockwise from the top.
  ring->SetFillAmount(0);
  Picture(s, "Limb", minigame_pictures::Limb(), {0, 0}, {400, 400});
  Picture(s, "FreeEnd", minigame_pictures::Reticle(), {0, 0}, {64, 64});
  Picture(s, "Bleeding", minigame_pictures::Bleed(), {0, 0}, {120, 120});
  // The free end's marker sits on the rim: its child carries the picture out at the top.
  if (auto* marker = s->children()[3].get()) {
    // Index 3 is FreeEnd, after Roll, Dressing and Limb. Its own picture is made invisible and the
    // child's is the one seen. The ring's radius is 560 / 2 = 280, so a mark at 300 straddles the
    // rim and travels round it when the marker is turned.
    marker->GetComponent<Image>()->color = {1, 1, 1, 0};
    Image* mark = Picture(marker, "Mark", minigame_pictures::Reticle(), {0, 300}, {64, 64});
    (void)mark;
  }
  return s;
}

GameObject* Syringe(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "SyringeMinigame");
  // The syringe's position is its needle tip; it is grabbed anywhere up its barrel.
  GameObject* syr = GameObject::Create("Syringe", s);
  auto* rt = Place(syr, {0, -120}, {90, 480});
  // The pivot at the bottom centre puts the tip at y = -120. The skin's top edge is at -384 + 330
  // / 2 = -219, so the needle starts 99 units above it.
  rt->SetPivot({0.5f, 0});
  auto* body = syr->AddComponent<Image>();
  body->sprite = minigame_pictures::Syringe();
  body->raycastTarget = false;
  // Inside the barrel (rows 4 to 12 of the picture's 20, above the needle).
  Image* fill = Picture(syr, "Contents", minigame_pictures::SyringeFill(), {0, 276}, {30, 200});
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Vertical;
  // The offset of 276 counts from the bottom of the syringe. One row is 480 / 20 = 24 units, so
  // the barrel spans 168 to 384 and the contents 176 to 376. Anchored at the middle, the contents
  // would lie above the picture.
  if (auto* f = fill->gameObject()->GetComponent<RectTransform>()) f->SetAnchors({0.5f, 0}, {0.5f, 0});
  Picture(s, "Skin", minigame_pictures::SkinPatch(), {0, -384}, {1000, 330});
  auto* hiss = s->AddComponent<eng::AudioSource>();
  hiss->clip = eng::AudioClip::Load("Sounds/syringeinject");
  hiss->loop = true;
  hiss->volume = 0;
  // The loop runs silently from the start, so making it heard takes no more than a change of
  // volume. A sound that failed to load is simply not played.
  if (hiss->clip) hiss->Play();
  return s;
}

GameObject* Shrapnel(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "ShrapnelMinigame");
  // The skin sits on the root itself and not on a child, which leaves the five pieces as children
  // 0 to 4.
  auto* skin = s->AddComponent<Image>();
  skin->sprite = minigame_pictures::SkinPatch();
  skin->color = {1, 1, 1, 1};
  skin->raycastTarget = false;
  if (auto* rt = s->GetComponent<RectTransform>()) rt->SetSizeDelta({1000, 780});
  const eng::Vector2 spots[5] = {{-160, -60}, {-70, -140}, {10, -40}, {90, -120}, {170, -70}};
  for (int i = 0; i < 5; ++i) Picture(s, "Piece", minigame_pictures::Shrapnel(), spots[i], {64, 56}, true);
  auto* pull = s->AddComponent<eng::AudioSource>();
  pull->clip = eng::AudioClip::Load("Sounds/shrapnelpull");
  pull->loop = true;
  pull->volume = 0;
  if (pull->clip) pull->Play();
  return s;
}

GameObject* Dislocation(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "DislocationMinigame");
  Picture(s, "Socket", minigame_pictures::BoneBase(), {120, 54.6f}, {520, 340});
  Picture(s, "Ghost", minigame_pictures::BoneGhost(), {375, 54.6f}, {120, 120});
  Picture(s, "Bone", minigame_pictures::BoneMove(), {375, 54.6f}, {120, 120}, true);
  GameObject* textGo = GameObject::Create("Remaining", s);
  Place(textGo, {0, 380}, {600, 80});
  auto* t = textGo->AddComponent<eng::ui::Text>();
  t->fontSize = 48;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return s;
}

}  // namespace

void Register() {
  auto reg = [](const char* path, eng::TemplateFactory f) {
    // A path that is already taken is left alone, so Register can run again without harm, and a
    // template registered earlier under the same path wins.
    if (!eng::Templates::Exists(path)) eng::Templates::Register(path, std::move(f));
  };
  reg(BandageMinigame::kScreen, Bandage);
  reg(SyringeMinigame::kScreen, Syringe);
  reg(ShrapnelMinigame::kScreen, Shrapnel);
  reg(DislocationMinigame::kScreen, Dislocation);
  reg(CargoMinigame::kScreen, CargoMinigame::BuildScreen);
  RegisterDeviceScreens();
}

void ShowBleeding(Image* image, const Limb* limb) {
  if (!image) return;
  if (WoundView::view) {
    // The health panel's own bleeding picture and colour for the limb.
    // Our icons are small pixel art: they are shown at a fixed size rather than their own.
    auto [sprite, colour] = WoundView::view->BleedImageFromLimb(limb);
    // Without a sprite there is nothing to show, and the image is hidden before its sprite or
    // colour is touched.
    bool show = sprite != nullptr;
    if (image->gameObject()->activeSelf() != show) image->gameObject()->SetActive(show);
    if (!show) return;
    image->sprite = sprite;
    image->color = colour;
    if (auto* rt = image->gameObject()->GetComponent<RectTransform>()) rt->SetSizeDelta({160, 160});
    return;
  }
  // Used while there is no health panel view; a null limb counts as not bleeding.
  float bleed = limb ? limb->bleedAmount : 0;
  bool show = bleed > 0;
  if (image->gameObject()->activeSelf() != show) image->gameObject()->SetActive(show);
  if (!show) return;
  // Growth stops at a bleed amount of 30. At 15, t is 0.5, which gives a size of 190, red 0.7 and
  // opacity 0.725.
  float t = std::clamp(bleed / 30.0f, 0.0f, 1.0f);
  image->color = {0.55f + 0.3f * t, 0.02f, 0.02f, 0.5f + 0.45f * t};
  if (auto* rt = image->gameObject()->GetComponent<RectTransform>()) {
    float size = 80 + 220 * t;
    rt->SetSizeDelta({size, size});
  }
}

}  // namespace minigame_screens

void MinigameBase::RegisterScreens() {
  minigame_screens::Register();
  TreatmentMinigames::Register();
}
