// The screens of the limb, device and lock minigames, built in code like the
// treatment screens: each a rectangle with its parts as children in the order
// the minigames look them up by index, and the parts they copy as templates.
#include "minigames/MinigameDeviceScreens.h"

#include <string>

#include "body/ECGVisualizer.h"
#include "core/UIUtil.h"
#include "core/Utils.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "minigames/AEDMinigame.h"
#include "minigames/AmputationMinigame.h"
#include "minigames/HandCrankMinigame.h"
#include "minigames/KeypadMinigame.h"
#include "minigames/LockpingMinigame.h"
#include "minigames/ManualDefibMinigame.h"
#include "minigames/MinigameDevicePictures.h"
#include "minigames/ProsthesisRepairMinigame.h"
#include "minigames/SelfHarmMinigame.h"
#include "player/FilledImagePP.h"

namespace minigame_screens {
namespace {

using eng::GameObject;
using eng::ui::Image;
using eng::ui::RectTransform;
using eng::ui::Text;
namespace pics = minigame_pictures;

// Anchors and pivot are all at the middle, so pos is the offset from the parent's centre, y
// upwards, and size is in window units.
RectTransform* Place(GameObject* go, eng::Vector2 pos, eng::Vector2 size) {
  return UIUtil::PlaceRect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

// Children are appended, so the order of calls sets the index by which a minigame finds a part.
// raycast is off unless asked for, which keeps plain pictures from catching the pointer over the
// parts meant to be grabbed or pressed.
Image* Picture(GameObject* parent, const char* name, eng::SpritePtr sprite, eng::Vector2 pos, eng::Vector2 size,
               bool raycast = false) {
  GameObject* go = GameObject::Create(name, parent);
  Place(go, pos, size);
  auto* img = go->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->raycastTarget = raycast;
  return img;
}

// Made without text; a caller with a fixed caption sets it on the returned object. It is no
// raycast target, so a caption over a key leaves the key to be hit.
Text* Label(GameObject* parent, const char* name, eng::Vector2 pos, eng::Vector2 size, float fontSize,
            eng::Color colour = {1, 1, 1, 1}) {
  GameObject* go = GameObject::Create(name, parent);
  Place(go, pos, size);
  auto* t = go->AddComponent<Text>();
  t->fontSize = fontSize;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->color = colour;
  t->raycastTarget = false;
  return t;
}

GameObject* Screen(const eng::TemplateContext& ctx, const char* name) {
  GameObject* root = GameObject::Create(name, ctx.parent);
  // 1048 is twice MinigameBase::windowHalfSize (524), so the screen fills the window and its own
  // coordinates run from -524 to 524.
  Place(root, {0, 0}, {1048, 1048});
  return root;
}

// A looping source on the screen, silent until the minigame raises it.
eng::AudioSource* Loop(GameObject* screen, const char* clip, bool playing = true) {
  // With playing true the clip starts at once at volume 0, so raising the volume is enough to hear
  // it; with false it has full volume but is not started. If the clip fails to load, the source is
  // still added but not played, so later sources keep their order.
  auto* src = screen->AddComponent<eng::AudioSource>();
  src->clip = eng::AudioClip::Load(clip);
  src->loop = true;
  src->volume = playing ? 0.0f : 1.0f;
  if (playing && src->clip) src->Play();
  return src;
}

// A copy made from a part's template, kept hidden as the screen's model of it.
void Model(GameObject* parent, const char* path) {
  // The part's path has to be registered by now. If nothing is created no child is added, and the
  // siblings after it move up one index; a hidden model still takes up its own.
  if (GameObject* go = Utils::Create(path, &parent->transform())) go->SetActive(false);
}

GameObject* Amputation(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "AmputationMinigame");
  // The limb's top is where the blade starts (120); the cut is through at -380.
  Image* limb = Picture(s, "Limb", pics::LimbSide(), {0, -130}, {1000, 520});
  // A child of the limb with the same height and centre, so a fill of 0.5 reaches halfway down the
  // limb. The rectangle runs from 130 to -390; the unpainted row at each end of the limb picture,
  // about 15 units, brings the drawn limb to roughly 115 and -375.
  Image* blood = Picture(limb->gameObject(), "Blood", pics::CutBlood(), {0, 0}, {90, 520});
  blood->type = Image::Type::Filled;
  blood->fillMethod = Image::FillMethod::Vertical;
  blood->fillOrigin = 1;  // from the top, down the cut
  blood->SetFillAmount(0);
  Loop(s, "Sounds/amputationsaw");
  return s;
}

GameObject* RepairPatch(const eng::TemplateContext& ctx) {
  GameObject* go = GameObject::Create("Patch", ctx.parent);
  Place(go, {0, 0}, {64, 64});
  go->AddComponent<Image>()->sprite = pics::RepairPatch();
  return go;
}

GameObject* RepairHole(const eng::TemplateContext& ctx) {
  GameObject* go = GameObject::Create("Hole", ctx.parent);
  Place(go, {0, 0}, {64, 64});
  auto* img = go->AddComponent<Image>();
  img->sprite = pics::RepairHole();
  img->raycastTarget = false;
  return go;
}

GameObject* ProsthesisRepair(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "ProsthesisRepairScreen");
  Image* plate = Picture(s, "Prosthesis", pics::Prosthesis(), {0, 40}, {960, 760});
  // The break runs from the right edge inwards over -170..470 of the screen; it shrinks as it mends.
  Image* brk = Picture(plate->gameObject(), "Break", pics::ProsthesisBreak(), {150, -40}, {640, 100});
  // The plate sits at (0, 40), so the offset (150, -40) puts the break at (150, 0) on the screen;
  // half its 640 width either way gives -170 and 470.
  brk->type = Image::Type::Filled;
  brk->fillMethod = Image::FillMethod::Horizontal;
  brk->fillOrigin = 1;
  brk->SetFillAmount(0);
  GameObject* mask = GameObject::Create("Mask", plate->gameObject());
  Place(mask, {0, 0}, {960, 760});
  Image* pile = Picture(s, "Pile", pics::RepairPatch(), {-380, -450}, {120, 90});
  pile->color = {0.45f, 0.45f, 0.45f, 0.6f};
  Model(s, ProsthesisRepairMinigame::kPatch);
  Model(s, ProsthesisRepairMinigame::kHole);
  return s;
}

GameObject* SelfHarmCut(const eng::TemplateContext& ctx) {
  GameObject* go = GameObject::Create("Cut", ctx.parent);
  Place(go, {0, 0}, {240, 40});
  auto* img = go->AddComponent<Image>();
  img->sprite = pics::CutLine();
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->raycastTarget = false;
  return go;
}

GameObject* SelfHarmFlash(const eng::TemplateContext& ctx) {
  GameObject* go = GameObject::Create("Flash", ctx.parent);
  // Anchors at opposite corners with no extra size take on the parent's size, so what the flash
  // covers depends on the parent it is created under.
  UIUtil::PlaceRect(go, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});  // over the whole canvas
  auto* img = go->AddComponent<Image>();
  img->sprite = pics::Flash();
  img->raycastTarget = false;
  return go;
}

// Child order is cut model, flash model, eye. The arm takes no index because its image is on the
// root, which also draws it beneath the children.
GameObject* SelfHarm(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "SelfHarmMinigame");
  Model(s, SelfHarmMinigame::kCut);
  Model(s, SelfHarmMinigame::kFlash);
  Image* eye = Picture(s, "Eye", pics::Eye(), {0, 360}, {400, 240});
  Picture(eye->gameObject(), "Pupil", pics::Pupil(), {0, 0}, {110, 110});
  eye->gameObject()->SetActive(false);
  // The arm is the screen's own picture, under every part.
  auto* arm = s->AddComponent<Image>();
  arm->sprite = pics::Forearm();
  arm->preserveAspect = true;
  arm->raycastTarget = false;
  return s;
}

GameObject* AED(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "AEDMinigame");
  // Shown at 1000 x 1000 because the spots in the torso picture are worked out for that scale;
  // another size would shift the marks against the pad positions.
  Picture(s, "Torso", pics::Torso(), {0, 0}, {1000, 1000});
  Picture(s, "Pad1", pics::Pad(), AEDMinigame::desiredSpots[0], {150, 150}, true);
  Picture(s, "Pad2", pics::Pad(), AEDMinigame::desiredSpots[1], {150, 150}, true);
  Picture(s, "Shock", pics::Button(true), {390, -410}, {150, 150}, true);
  Label(s, "Status", {0, 410}, {940, 70}, 40, {0.35f, 1, 0.5f, 1});
  return s;
}

GameObject* ManualDefib(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "ManualDefibMinigame");
  Image* panelImg = Picture(s, "Panel", pics::Monitor(), {120, 150}, {760, 660});
  // Readouts are children of the panel, whose centre is (120, 150), and the numbers beside them
  // are their child indices. The dial and buttons belong to the screen, as its children 1 to 3.
  GameObject* p = panelImg->gameObject();
  Picture(s, "Dial", pics::Dial(), {-330, -330}, {230, 230}, true);
  Picture(s, "Charge", pics::Button(false), {150, -370}, {150, 150}, true);
  Picture(s, "Shock", pics::Button(true), {370, -370}, {150, 150}, true);
  const eng::Color green{0.35f, 1, 0.5f, 1}, amber{1, 0.75f, 0.25f, 1};
  Label(p, "Shocks", {250, -250}, {200, 60}, 40, amber);           // 0
  Label(p, "Stored", {-250, -250}, {200, 60}, 44, amber);          // 1
  Label(p, "Setting", {0, -250}, {200, 60}, 44, {1, 1, 1, 1});     // 2
  Image* gauge = Picture(p, "Battery", pics::Gauge(), {250, 280}, {160, 44});  // 3
  gauge->type = Image::Type::Filled;
  gauge->fillMethod = Image::FillMethod::Horizontal;
  gauge->gameObject()->AddComponent<FilledImagePP>();  // drains a whole pixel of the gauge at a time
  GameObject* trace = GameObject::Create("ECG", p);  // 4
  // Spans -15 to 255 in height, inside the dark part of the monitor picture, whose rows 30 to 59
  // come to about -21 to 289 at 660 units high.
  Place(trace, {0, 120}, {680, 270});
  auto* traceImg = trace->AddComponent<Image>();
  traceImg->raycastTarget = false;
  traceImg->color = green;
  auto* ecg = trace->AddComponent<ECGVisualizer>();
  ecg->SetUp();
  traceImg->sprite = ecg->img;
  Label(p, "Pulse", {-250, -60}, {220, 60}, 40, green);            // 5
  Label(p, "Estimate", {0, -60}, {260, 60}, 36, {1, 1, 1, 1});     // 6
  // (-450, -320) from the panel is (-330, -170) on the screen, 160 units above the dial's centre.
  Label(p, "SettingDial", {-450, -320}, {200, 60}, 40, {1, 1, 1, 1});  // 7: beside the dial
  Label(p, "Pressure", {250, -60}, {220, 60}, 36, green);          // 8
  Label(p, "Oxygen", {-250, -150}, {220, 60}, 36, {0.5f, 0.8f, 1, 1});  // 9
  Image* chargingImg = Picture(p, "Charging", pics::Button(false), {250, -150}, {60, 60});  // 10
  chargingImg->gameObject()->SetActive(false);
  return s;
}

GameObject* Keypad(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "LifepodMinigame");
  if (auto* bg = s->AddComponent<Image>()) {
    bg->sprite = pics::Keypad();
    bg->raycastTarget = false;
  }
  const eng::Color lcd{0.4f, 1, 0.55f, 1};
  Image* code = Picture(s, "Code", pics::Display(), {0, 400}, {900, 120});
  Label(code->gameObject(), "Text", {0, 0}, {880, 110}, 44, lcd);
  Image* input = Picture(s, "Input", pics::Display(), {0, 265}, {900, 120});
  Label(input->gameObject(), "Text", {0, 0}, {880, 110}, 44, lcd);
  Image* clear = Picture(s, "Clear", pics::Key(), {-230, -385}, {190, 130}, true);
  clear->color = {1, 0.7f, 0.6f, 1};
  Label(clear->gameObject(), "Label", {0, 0}, {180, 120}, 56)->SetText("C");
  // Children 0 to 2 are code, input and clear, so digit d is child 3 + d. The digit keys share one
  // name, so the index or the label has to tell them apart.
  for (int digit = 0; digit <= 9; ++digit) {
    // 1 to 9 fill rows of three from the top left: 5 gives column 1, row 1, thus (0, -50). 0 needs
    // its own case, as (0 - 1) % 3 is -1 and would put it at (-460, 115), left of the others.
    eng::Vector2 at = digit == 0 ? eng::Vector2{0, -385}
                                 : eng::Vector2{-230.0f + 230.0f * float((digit - 1) % 3), 115.0f - 165.0f * float((digit - 1) / 3)};
    Image* key = Picture(s, "Key", pics::Key(), at, {190, 130}, true);
    Label(key->gameObject(), "Label", {0, 0}, {180, 120}, 56)->SetText(std::to_string(digit));
  }
  return s;
}

GameObject* Lockpick(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "LockpickMinigame");
  Picture(s, "Plate", pics::Keypad(), {0, 0}, {700, 700});
  Picture(s, "Lock", pics::Lock(), {0, 0}, {520, 520});
  Label(s, "Precision", {0, -430}, {900, 70}, 40);
  Loop(s, "Sounds/lockpickturn");
  Loop(s, "Sounds/lockpickstrain", false);
  return s;
}

GameObject* HandCrank(const eng::TemplateContext& ctx) {
  GameObject* s = Screen(ctx, "HandCrankMinigame");
  GameObject* crank = GameObject::Create("Crank", s);
  auto* rt = Place(crank, {0, 0}, {80, HandCrankMinigame::kRadius + 40});
  rt->SetPivot({0.5f, 0.02f});  // turns about the hub at the window's centre
  auto* arm = crank->AddComponent<Image>();
  arm->sprite = pics::CrankArm();
  arm->raycastTarget = false;
  // Parts are anchored to the same point of the arm as its pivot, so offsets count from the axis:
  // the hub stays put while the handle circles at kRadius.
  auto hubPart = [&](const char* name, eng::SpritePtr sprite, eng::Vector2 at, eng::Vector2 size) {
    GameObject* go = GameObject::Create(name, crank);
    UIUtil::PlaceRect(go, {0.5f, 0.02f}, {0.5f, 0.02f}, {0.5f, 0.5f}, at, size);
    auto* img = go->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->raycastTarget = false;
  };
  hubPart("Hub", pics::CrankHandle(), {0, 0}, {70, 70});
  hubPart("Handle", pics::CrankHandle(), {0, HandCrankMinigame::kRadius}, {130, 130});
  // On the root, so the base stays still while the crank turns and is drawn under it.
  if (auto* bg = s->AddComponent<Image>()) {
    bg->sprite = pics::CrankBase();
    bg->raycastTarget = false;
  }
  Loop(s, "Sounds/handcrank");
  return s;
}

}  // namespace

void RegisterDeviceScreens() {
  auto reg = [](const char* path, eng::TemplateFactory f) {
    // A path already taken keeps its first factory, so a second call changes nothing.
    if (!eng::Templates::Exists(path)) eng::Templates::Register(path, std::move(f));
  };
  // Parts go in along with the screens because a screen factory looks them up through Model when
  // it runs, not when it is registered.
  reg(ProsthesisRepairMinigame::kPatch, RepairPatch);
  reg(ProsthesisRepairMinigame::kHole, RepairHole);
  reg(SelfHarmMinigame::kCut, SelfHarmCut);
  reg(SelfHarmMinigame::kFlash, SelfHarmFlash);
  reg(AmputationMinigame::kScreen, Amputation);
  reg(ProsthesisRepairMinigame::kScreen, ProsthesisRepair);
  reg(SelfHarmMinigame::kScreen, SelfHarm);
  reg(AEDMinigame::kScreen, AED);
  reg(ManualDefibMinigame::kScreen, ManualDefib);
  reg(KeypadMinigame::kScreen, Keypad);
  reg(LockpingMinigame::kScreen, Lockpick);
  reg(HandCrankMinigame::kScreen, HandCrank);
}

}  // namespace minigame_screens
