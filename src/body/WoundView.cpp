/*
 * Drives the health panel from the live state of the player's body. A scene hook creates the
 * panel; after that each Update finds the body, eases selection and flash values, fills the
 * readouts for the selected limb and the whole body, and recolours the limb pictures. Condition
 * icons are rebuilt on a slower timer. Limb pictures, tooltips, flash values and the body's limbs
 * share one index, which pointer handlers write into limbLookingAt and the update reads. Armour
 * mode swaps the meaning of pictures and icons, and the chip setting decides how much medical
 * detail they show.
 */
#include "body/WoundView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/ChilledLimb.h"
#include "body/Limb.h"
#include "body/MoodleManager.h"
#include "body/WoundViewReadouts.h"
#include "core/Locale.h"
#include "core/UITooltip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "creatures/RadiationLine.h"
#include "minigames/SplintLimb.h"
#include "minigames/TourniquetScript.h"
#include "player/PlayerCamera.h"
#include "player/FilledImagePP.h"
#include "substances/Painkillers.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "substances/Painkillers.h"
#include "world/WorldGeneration.h"

WoundView* WoundView::view = nullptr;

namespace {
// Every load of the game scene gets its health panel, handed to the scene's
// controller. Kept in this file, which the controller links, so the linker keeps it.
struct GameSceneRegistration {
  // Runs when gameSceneRegistration is initialised, before any scene is up. The panel itself is
  // made later, in the listener, and PlayerCamera::main is read only then.
  GameSceneRegistration() {
    eng::Statics::RegisterReset("WoundView.view", [] { WoundView::view = nullptr; });
    MoodleManager::Install();  // the status icons share this scene hook's linkage
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "WoundView.GameScene", [] {
      eng::Engine::current().AddSceneLoadedListener([](const std::string& name, eng::LoadSceneMode) {
        if (name == WorldGeneration::kGameScene) WoundView::CreatePanel(PlayerCamera::main);
      });
    });
  }
};
const GameSceneRegistration gameSceneRegistration;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
eng::ui::RectTransform* Rt(eng::Component* c) {
  return c ? c->gameObject()->GetComponent<eng::ui::RectTransform>() : nullptr;
}
void Show(eng::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
void Fill(eng::ui::Image* i, float v) { FilledImagePP::SetFill(i, v); }
bool Chipped() { return !WorldGeneration::unchipped(); }
int LimbIndex(const Body* b, const Limb* l) {
  if (!b) return -1;
  for (int i = 0; i < Body::kLimbCount; ++i)
    if (b->limbs[size_t(i)] == l) return i;
  return -1;
}
// Any missing player, negative index or index beyond the list counts as not revealed.
bool Revealed(int i) {
  PlayerCamera* pc = PlayerCamera::main;
  return pc && i >= 0 && size_t(i) < pc->showInfection.size() && pc->showInfection[size_t(i)];
}
// Channels on 0..255: 255 + (target - 255) * t, cut to an integer, then / 255.
eng::Color InfectionTint(float t) {
  // At t = 0.5 the channels are 209, 127 (cut from 127.5) and 218 (cut from 218.5).
  auto ch = [t](float target) { return std::trunc(255 + (target - 255) * t) / 255.0f; };
  return {ch(163), ch(0), ch(182), 1};
}
}  // namespace

// The picture list must be filled before this runs, since the per-limb arrays take their size from
// it. Resting positions are recorded here, before the pain tremor starts moving the pictures.
void WoundView::Awake() {
  eng::ClaimSingleton(view, this, false);
  view = this;
  origPositions.clear();
  for (auto* img : limbImages) origPositions.push_back(Rt(img) ? Rt(img)->anchoredPosition() : eng::Vector2{});
  limbImageFlash.assign(limbImages.size(), 0);
  limbImageLerp.assign(limbImages.size(), 0);
  if (criticalPanel && !criticalText) criticalText = criticalPanel->GetComponentInChildren<eng::ui::Text>();
}

// Adds one tooltip per picture in the same order, so the limb index fits both lists. Their text is
// composed from already localised parts, hence skipLocale.
void WoundView::Start() {
  started_ = true;
  limbTooltips.clear();
  for (auto* img : limbImages) {
    auto* tip = img->gameObject()->AddComponent<UITooltip>();
    tip->skipLocale = true;
    limbTooltips.push_back(tip);
  }
  if (!audio) audio = GetComponent<eng::AudioSource>();
  static const char* kSpecies[3] = {"experiment", "zazav", "dune"};
  if (body && speciesText && body->charType >= 0 && body->charType < 3)
    speciesText->SetText(eng::ToUpper(Locale::GetOther(kSpecies[body->charType])));
}

void WoundView::OnDestroy() { eng::ReleaseSingleton(view, this); }

void WoundView::Update() {
  // Unscaled time keeps the icon refresh at its pace when the game runs slowed.
  checkTime += eng::Time::unscaledDeltaTime();
  UpdateView();
  if (audio) {
    const bool alarm = Chipped() && body && body->isCriticallyDying();
    // Testing isPlaying first lets the alarm run on instead of restarting it every frame.
    if (alarm && !audio->isPlaying()) audio->Play();
    if (!alarm && audio->isPlaying()) audio->Stop();
  }
}

// Does nothing until a body is known and there is exactly one picture slot per limb; the helpers
// below index limbs and pictures together and rely on that. The selected index is clamped before
// the limb lookup, and the icons come after it.
void WoundView::UpdateView() {
  if (!body && PlayerCamera::main) body = PlayerCamera::main->body;
  if (!body || limbImages.size() != size_t(Body::kLimbCount)) return;
  UpdateSkillUI();
  UpdateAlert();
  LayerTimerDisplay();
  const float k = Clamp01(7 * eng::Time::deltaTime());
  // Eases the selected limb toward 1 and the others toward 0. RebuildIcons uses the value to
  // spread the icons of the selected limb.
  for (size_t i = 0; i < limbImageLerp.size(); ++i)
    limbImageLerp[i] += ((int(i) == limbLookingAt ? 1.0f : 0.0f) - limbImageLerp[i]) * k;
  timeOpen += eng::Time::unscaledDeltaTime();
  // An exponential fade: with frames of 0.05 seconds a flash of 1 goes to 0.8, then 0.64.
  const float f = Clamp01(4 * eng::Time::unscaledDeltaTime());
  for (float& v : limbImageFlash) v -= v * f;
  if (napbutton) napbutton->SetInteractable(body->canTakeNap());
  limbLookingAt = std::clamp(limbLookingAt, 0, Body::kLimbCount - 1);
  Limb* l = body->limbs[size_t(limbLookingAt)];
  if (PlayerCamera::main) PlayerCamera::main->selectedLimb = l;
  if (l) UpdateReadouts(*l);
  UpdatePictures();
  // Icons are destroyed and created anew, so this happens about ten times a second rather than
  // every frame.
  if (checkTime > 0.1f) RebuildIcons();
  UpdateSpecialButton();
}

// Blinks by switching alpha between 1 and 0 about three times a second, on unscaled time. Text
// without an alarm gets full alpha again, which also ends a blink caught in its dark half.
void WoundView::FlashText(eng::ui::Text* text, bool flash) const {
  if (!text) return;
  eng::Color c = flash ? critTextColor : normalTextColor;
  c.a = (!flash || std::sin(20 * eng::Time::unscaledTime()) > 0) ? 1.0f : 0.0f;
  text->color = c;
}

void WoundView::UpdateReadouts(Limb& l) {
  using namespace wound_readouts;
  // Sets text and alarm colour together; a label that is not wired up is skipped.
  auto put = [this](eng::ui::Text* t, const Readout& r) {
    if (!t) return;
    t->SetText(r.text);
    FlashText(t, r.alarm);
  };
  const int li = limbLookingAt;
  if (limbNameText) limbNameText->SetText(l.fullName);
  put(skinText, Skin(l));
  put(muscleText, Muscle(l));
  put(limbBleedText, LimbBleed(l));
  put(limbPainText, LimbPain(l));
  put(infecText, Infection(l, Revealed(li)));
  put(limbForceText, LimbForce(l));
  Fill(limbForceFill, l.totalForce());
  Fill(limbBleedFill, l.bleedAmount / 50);
  Show(limbBleedOuterImage, l.bleedAmount > 0.1f);
  if (limbFractureImage) {
    Show(limbFractureImage, l.broken || l.dislocated);
    // A limb that is both broken and dislocated shows the fracture icon.
    limbFractureImage->sprite = l.broken ? icons[2] : icons[1];
  }
  if (limbHealTimeText) limbHealTimeText->SetText(HealTime(l));
  Fill(muscleFill, l.muscleHealth * 0.01f);
  // A prosthetic has no skin to show, so its bar stays empty.
  Fill(skinFill, l.prostheticInfo.hasProsthetic ? 0.0f : l.skinHealth * 0.01f);
  if (happinessIcon) happinessIcon->sprite = moodIcons[size_t(MoodIndex(body->totalHappiness()))];

  const Body& b = *body;
  Fill(brainFill, b.brainHealth * 0.01f);
  Fill(bloodFill, b.bloodVolumePercentage());
  // The bar spans 28 to 40.5 degrees; 37 gives 0.72.
  Fill(tempFill, (b.temperature - 28) * 0.08f);
  Fill(foodFill, b.hunger * 0.01f);
  // Anything above 100 goes to a second bar: hunger 120 fills 0.2 of it. Thirst works the same
  // way.
  Fill(overfeedFill, (b.hunger - 100) * 0.01f);
  Fill(overhydrateFill, (b.thirst - 100) * 0.01f);
  Fill(thirstFill, b.thirst * 0.01f);
  // Two bars share stamina, 50 points each: at 70 the second receives 0.4, and at 50 or less
  // nothing above zero.
  Fill(lungFill1, b.stamina / 50);
  Fill(lungFill2, (b.stamina - 50) / 50);
  Fill(hemothoraxFill, b.hemothorax * 0.01f);
  Fill(radFill, b.radiationSickness * 0.01f);
  put(bpmText, Bpm(b));
  put(brainHealthText, BrainHealth(b));
  put(conscText, Consciousness(b));
  put(painText, Pain(b));
  put(bloodText, Blood(b));
  put(bleedText, Bleed(b));
  put(oxyText, Oxygen(b));
  put(immunityText, Immunity(b));
  put(hungerText, Hunger(b));
  put(thirstText, Thirst(b));
  put(sickText, Sickness(b));
  put(respiratoryText, Respiratory(b));
  put(energyText, Energy(b));
  put(happyText, Happiness(b));
  put(radText, Radiation(b));
  put(weightText, Weight(b));
  put(tempText, Temperature(b));
  const Painkillers* pnk = body->GetComponent<Painkillers>();
  const float opiate = pnk ? pnk->actualOpiateReception : 0;
  const Readout op = Opiate(opiate);
  // Reception can be negative. The backing is then hidden and the bar emptied, but the text is
  // still updated.
  if (opiumBack) opiumBack->SetActive(opiate > 0);
  Fill(opiumFill, opiate > 0 ? opiate / 80 : 0.0f);
  if (opiumText) {
    opiumText->SetText(op.text);
    if (!op.text.empty()) FlashText(opiumText, op.alarm);
  }
  const Readout tox = Toxin(b);
  if (toxinBack) toxinBack->SetActive(b.venomCurrent > 0);
  Fill(toxinFill, b.venomCurrent > 0 ? b.venomCurrent * 0.01f : 0.0f);
  if (toxinText) {
    toxinText->SetText(tox.text);
    if (!tox.text.empty()) FlashText(toxinText, tox.alarm);
  }
  if (miseryText) {
    Show(miseryText, !b.aboveMedicalCutoff());
    if (!b.aboveMedicalCutoff()) {
      miseryText->SetText(eng::FormatNumber(b.totalHappiness(), "0.0"));
      // The random alpha, drawn anew at each update, makes the number flicker.
      miseryText->color = {1, 0, 0, eng::Random::Range(0.8f, 1.0f)};
    }
  }
  if (sleepTip) {
    std::string s = Locale::GetOther("napinfo");
    const std::string q = Locale::GetOther("sleepquality" + std::to_string(b.curSleep));
    // Continues after the inserted text, so a quality name containing the mark is not expanded
    // again.
    for (size_t p = s.find("<>"); p != std::string::npos; p = s.find("<>", p + q.size())) s.replace(p, 2, q);
    sleepTip->tipName = s;
  }
  if (sleepImage) {
    static const eng::Color kSleep[4] = {{1, 0, 0, 1}, {1, 0.5f, 0, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}};
    if (b.curSleep >= 0 && b.curSleep < 4) sleepImage->color = kSleep[b.curSleep];
    // Must come after the quality colour, because grey overrides it whenever a nap is impossible.
    if (!b.canTakeNap()) sleepImage->color = {0.5f, 0.5f, 0.5f, 1};
  }
}

// Colours and places each limb picture from its rest state. The picture itself stands for the skin
// and its first child, when present, for the muscle or the armour; a missing limb or picture is
// passed over.
void WoundView::UpdatePictures() {
  const float H = std::max(1.0f, float(eng::Screen::height()));
  const bool chipped = Chipped();
  for (size_t i = 0; i < limbImages.size(); ++i) {
    Limb* L = body->limbs[i];
    eng::ui::Image* P = limbImages[i];
    if (!L || !P) continue;
    eng::ui::Image* O = P->gameObject()->transform().childCount() > 0
                            ? P->gameObject()->transform().GetChild(0)->gameObject()->GetComponent<eng::ui::Image>()
                            : nullptr;
    const eng::Color base = L->GetBaseColor();
    const float f = limbImageFlash[i];
    eng::Vector3 corners[4];
    Rt(P)->GetWorldCorners(corners);
    const float y = (corners[0].y + corners[2].y) * 0.5f;
    // A sweep up the screen as timeOpen grows from zero: a picture at height 0 is fully visible
    // after about 0.18 seconds, while one at the top starts at 0.75 and is complete near 1.08.
    // Dismembered limbs stay invisible.
    const float appear = L->dismembered ? 0.0f : Clamp01(((timeOpen + 0.15f) * 12 - 10.8f * y / H) * 0.25f);
    const float alpha = base.a * appear;
    if (armorMode) {
      // The value acts as a divisor: 4 puts the gradient at 0.25 and the tooltip at 75 percent,
      // and 1 means 0 percent.
      const float r = L->GetArmorReduction();
      const eng::Color c = limbArmorGradient.Evaluate(1 / r);
      P->color = L->dismembered ? eng::Color{0, 0, 0, 0} : eng::Color{1, 1, 1, 1};
      if (O) O->color = {c.r, c.g, c.b, L->dismembered ? 0.0f : c.a};
      if (i < limbTooltips.size() && limbTooltips[i]) {
        limbTooltips[i]->tipName = L->fullName;
        limbTooltips[i]->tipDesc = "<sprite index=13 tint=1>" + Locale::GetOther("damagereduction") +
                                   wound_readouts::R((1 - 1 / r) * 100) + "%\n<sprite index=14 tint=1>" +
                                   Locale::GetOther("bodyinsulation") +
                                   wound_readouts::R(body->GetTotalInsulation() * 100) + "%";
      }
    } else {
      // Green and blue follow health, so skin at 50 gives a half-red tint. A prosthetic uses its
      // muscle value instead. A fresh flash lowers all channels by 0.6, so a healthy picture
      // darkens to 0.4 grey.
      const float h = (L->prostheticInfo.hasProsthetic ? L->muscleHealth : L->skinHealth) * 0.01f;
      P->color = {1 - 0.6f * f, h - 0.6f * f, h - 0.6f * f, alpha};
      if (O) {
        // With the chip, muscle damage raises the red channel. Without it, infection shifts blue
        // instead: 20 leaves the base colour, 70 adds 0.5.
        if (chipped) {
          const float t = Clamp01(1 - L->muscleHealth / 100);
          O->color = {base.r + (1 - base.r) * t, base.g, base.b, alpha};
        } else {
          O->color = {base.r, base.g, base.b + L->infectionAmount * 0.01f - 0.2f, alpha};
        }
        if ((chipped && L->muscleHealth < 10) || (!chipped && L->pain > 80)) {
          // A triangle wave from black to red and back every half second. It replaces the colour
          // chosen above, so it has to come last.
          const float p = 1 - std::fabs(std::fmod(4 * eng::Time::unscaledTime(), 2.0f) - 1);
          O->color = {p, 0, 0, alpha};
        }
      }
    }
    // Pain 100 shakes the picture by up to 2 units on each axis. The offset is added to the
    // recorded rest position, not the current one, so the picture cannot drift away.
    const float tremor = 0.02f * L->pain;
    Rt(P)->SetAnchoredPosition(origPositions[i] +
                               eng::Vector2{eng::Random::Range(-tremor, tremor), eng::Random::Range(-tremor, tremor)});
  }
}

// Picks the icon by bleeding strength, with a separate set for bandaged limbs: a bleed of 10 gives
// icon 0, or 14 under a bandage. The limits are exclusive, so exactly 8 falls in the band below. A
// null limb counts as not bleeding and gets icon 7.
std::pair<eng::SpritePtr, eng::Color> WoundView::BleedImageFromLimb(const Limb* limb) const {
  const float b = limb ? limb->totalBleedAmount() : 0;
  const bool bandaged = limb && limb->bandageSlowAmount > 0.5f;
  int k = b > 20 ? 8 : b > 8 ? 0 : b > 3.75f ? 9 : 7;
  if (bandaged) k = b > 20 ? 15 : b > 8 ? 14 : b > 3.75f ? 13 : 12;
  return {icons[size_t(k)], bleedGradient.Evaluate(b * 0.01f)};
}

// Takes a world position. If the panel's rect starts at 0 and is 800 wide, its centre is 400, and
// a local x of 500 becomes an anchored x of 100.
eng::GameObject* WoundView::PanelElementAt(const char* name, float x, float y) {
  auto* go = eng::GameObject::Create(name, gameObject());
  auto* rt = go->AddComponent<eng::ui::RectTransform>();
  // A UI element's place is its anchored position: the point's offset from the panel's centre.
  auto* panel = Rt(this);
  const eng::Vector2 local = panel ? panel->WorldToLocal({x, y}) : eng::Vector2{x, y};
  const eng::Rect r = panel ? panel->rect() : eng::Rect{};
  rt->SetAnchoredPosition({local.x - (r.x + r.width * 0.5f), local.y - (r.y + r.height * 0.5f)});
  go->transform().SetLocalScale({1, 1, 1});
  go->transform().SetLocalRotation(0);
  return go;
}

eng::ui::Image* WoundView::GenerateIcon(float x, float y, const eng::SpritePtr& sprite) {
  eng::GameObject* go = PanelElementAt("icon", x, y);
  auto* img = go->AddComponent<eng::ui::Image>();
  // Keeps the icon from catching the pointer meant for the limb picture beneath it.
  img->raycastTarget = false;
  img->sprite = sprite;
  img->SetNativeSize();
  return img;
}

// Replaces all icons and armour numbers. Everything created here is recorded in iconObj, which is
// how the next call finds and destroys it; an object left out of the list would stay on the panel.
void WoundView::RebuildIcons() {
  checkTime = 0;
  Show(disfiguredImage, body->disfigured);
  Show(eyeGoneImage, body->eyeGone);
  Show(bothEyesGoneImage, body->bothEyesGone);
  Show(cargoImage, body->hasCargo);
  for (auto* o : iconObj)
    if (o) eng::Engine::Destroy(o);
  iconObj.clear();
  const bool chipped = Chipped();
  for (size_t i = 0; i < limbImages.size(); ++i) {
    Limb* L = body->limbs[i];
    eng::ui::Image* P = limbImages[i];
    if (!L || !P || L->dismembered) continue;
    // The laid-out centre of the picture (its transform alone does not hold the rect's place).
    eng::Vector3 c[4];
    Rt(P)->GetWorldCorners(c);
    const eng::Vector3 at{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f, 0};
    // Armour mode shows a single percentage per limb and skips the condition icons.
    if (armorMode) {
      // Over its limb's picture, in the icons' layer.
      eng::GameObject* go = PanelElementAt("LimbArmorNum", at.x, at.y);
      go->GetComponent<eng::ui::RectTransform>()->SetSizeDelta({90, 30});
      if (iconLayer) go->transform().SetParent(&iconLayer->transform(), false);
      auto* t = go->AddComponent<eng::ui::Text>();
      t->fontSize = 20;
      t->alignment = eng::TextAnchor::MiddleCenter;
      t->raycastTarget = false;
      t->color = {0.08f, 0.1f, 0.12f, 1};  // dark on the white armour-mode picture
      t->SetText(wound_readouts::R((1 - 1 / L->GetArmorReduction()) * 100) + "%");
      iconObj.push_back(go);
      continue;
    }
    std::vector<std::pair<eng::SpritePtr, eng::Color>> list;
    if (L->totalBleedAmount() > 1) list.push_back(BleedImageFromLimb(L));
    // Infection is shown from 25 upward, or earlier once it has been revealed for this limb. The
    // icon differs while the infection is growing.
    if (L->infectionAmount >= 25 || Revealed(int(i)))
      list.push_back({icons[L->GetInfectionSpeed() > 0 ? 11 : 10], InfectionTint(Clamp01(L->infectionAmount * 0.01f))});
    const bool pro = L->prostheticInfo.hasProsthetic;
    if (L->broken) {
      // The timer sets the tint: 100 is pure red, 40 leaves green and blue at 0.6, and 0 is white.
      // Dislocation is tinted the same way.
      const float g = 1 - 0.01f * L->boneHealTimer;
      list.push_back({icons[pro ? 17 : 2], {1, g, g, 1}});
    }
    if (L->dislocated) {
      const float g = 1 - 0.01f * L->dislocationTimer;
      list.push_back({icons[pro ? 16 : 1], {1, g, g, 1}});
    }
    if (L->disinfectionTime > 0 && chipped) {
      // The added 0.1 keeps the icon from fading to full black as the time runs out: 110 left
      // gives 0.6.
      const float v = L->disinfectionTime / 220 + 0.1f;
      list.push_back({icons[4], {v, v, v, 1}});
    }
    if (L->hasShrapnel()) list.push_back({icons[5], {173 / 255.0f, 106 / 255.0f, 54 / 255.0f, 1}});
    if (auto* c = L->GetComponent<ChilledLimb>()) {
      // Moves from blue at full time to mid grey at the end; a zero maximum counts as run out,
      // avoiding a division by zero.
      const float t = c->maxTime > 0 ? Clamp01(c->timeLeft / c->maxTime) : 0;
      const eng::Color to{54 / 255.0f, 137 / 255.0f, 1, 1};
      list.push_back({icons[6], {0.5f + (to.r - 0.5f) * t, 0.5f + (to.g - 0.5f) * t, 0.5f + (to.b - 0.5f) * t, 1}});
    }
    const int n = int(list.size());
    for (int k = 0; k < n; ++k) {
      // Centres the row on the limb: three icons sit at -50, 0 and 50 when the limb is selected,
      // and shrink together to -10, 0 and 10 when it is not. The height rises by a fifth of the
      // offset, so the row slants.
      const float dx = (50.0f * k - 25.0f * (n - 1)) * (0.2f + 0.8f * limbImageLerp[i]);
      // Panel units to world units of the canvas.
      const float s = gameObject()->transform().lossyScale().x;
      eng::ui::Image* icon = GenerateIcon(at.x + dx * s, at.y + 0.2f * dx * s, list[size_t(k)].first);
      if (iconLayer) icon->gameObject()->transform().SetParent(&iconLayer->transform(), false);
      icon->color = list[size_t(k)].second;
      iconObj.push_back(icon->gameObject());
    }
  }
}

// Tooltips are written only in armour mode, so they are cleared on leaving it; otherwise the last
// armour figures would remain over the health view.
void WoundView::ToggleMode() {
  armorMode = !armorMode;
  if (modeToggleImage) modeToggleImage->sprite = armorMode ? modeToggleArmor : modeToggleHealth;
  body_services::PlaySound("miniclick", body_services::SoundFlat());
  if (!armorMode)
    for (auto* t : limbTooltips)
      if (t) t->tipName.clear(), t->tipDesc.clear();
}

void WoundView::UpdateAlert() {
  // Steps through 1, 2, 3, changing each second: at 7.4 seconds it is 2, which selects the second
  // text of the current alert.
  const int n = int(std::floor(eng::Time::unscaledTime())) % 3 + 1;
  const bool blinkOn = std::sin(20 * eng::Time::unscaledTime()) > 0;
  std::string key;
  // Critical dying takes precedence over radiation and needs the chip; the radiation alert does
  // not.
  if (body->isCriticallyDying() && Chipped()) key = "healthchipcriticalalert";
  else if (RadiationLine::line && RadiationLine::line->active) key = "healthchipradalert";
  if (criticalPanel) criticalPanel->SetActive(!key.empty());
  if (!key.empty() && criticalText) {
    Show(criticalText, blinkOn);
    criticalText->SetText(Locale::GetOther(key + std::to_string(n)));
  }
}

// Offers one treatment for the selected limb. The order of the tests is the priority: a tourniquet
// hides shrapnel, which hides a splint, which hides a dislocation. A prosthetic is never offered
// the dislocation fix.
void WoundView::UpdateSpecialButton() {
  Limb* L = body->limbs[size_t(limbLookingAt)];
  if (!specialUseButton || !L) return;
  auto* rt = specialUseButton->GetComponent<eng::ui::RectTransform>();
  auto* P = Rt(limbImages[size_t(limbLookingAt)]);
  if (rt && P) {
    // Adding the parent's offset puts the target in the same space as the button, 60 units above
    // the picture. The button glides there instead of jumping.
    const eng::Vector2 target = P->anchoredPosition() + P->parentRect()->anchoredPosition() + eng::Vector2{0, 60};
    const float k = Clamp01(4 * eng::Time::unscaledDeltaTime());
    rt->SetAnchoredPosition(rt->anchoredPosition() + (target - rt->anchoredPosition()) * k);
  }
  std::string label, desc;
  bool shown = true;
  if (L->GetComponent<TourniquetScript>()) label = "removetourniquet";
  else if (L->hasShrapnel()) label = "removeshrapnel", desc = "removeshrapneldsc";
  else if (L->GetComponent<SplintLimb>()) label = "removesplint", desc = "removesplintdsc";
  else if (L->dislocated && !L->prostheticInfo.hasProsthetic) label = "fixdislocation", desc = "fixdislocationdsc";
  else shown = false;
  specialUseButton->SetActive(shown);
  if (shown && specialUseText) specialUseText->SetText(Locale::GetOther(label));
  if (specialUseTip) {
    // The tourniquet has no description, so an empty text replaces that of the previous treatment.
    if (shown) specialUseTip->tipDesc = desc.empty() ? std::string() : Locale::GetOther(desc);
    specialUseTip->tipName = specialUseText ? specialUseText->text() : "";
  }
}

// Gathers the world's layer state and leaves all formatting to Timer. Skipped without a world or
// when either label is missing.
void WoundView::LayerTimerDisplay() {
  WorldGeneration* W = WorldGeneration::world;
  if (!W || !timeTextBar || !timeTextBottom) return;
  const auto t = wound_readouts::Timer(body && body->hasCargo, W->biomeDepth,
                                       W->biomeOverride == WorldGeneration::OverrideSceneType::Tutorial,
                                       W->maxTimePerLayer, W->layerTimeSpent, eng::Time::time(),
                                       Locale::GetOther("missionhurry"));
  timeTextBar->SetText(t.bar);
  timeTextBottom->SetText(t.clock);
}

void WoundView::UpdateSkillUI() {
  const Skills& S = body->skills;
  const float v[3] = {Skills::ToNextNormalized(S.expSTR, float(S.minSTR), float(S.maxSTR)),
                      Skills::ToNextNormalized(S.expRES, float(S.minRES), float(S.maxRES)),
                      Skills::ToNextNormalized(S.expINT, float(S.minINT), float(S.maxINT))};
  // Equal bounds, as at the saturated top of the experience table, make the division non-finite;
  // the bar is then empty. Normally a total of 590 between 540 and 640 gives 0.5.
  for (int i = 0; i < 3; ++i) Fill(skillBars[size_t(i)], std::isfinite(v[i]) ? v[i] : 0.0f);
  // Four groups of three, each in the order strength, resilience, intelligence: level, lower
  // bound, current total, upper bound. The labels in skillTexts must be wired in this same order.
  const std::string t[12] = {std::to_string(S.STR), std::to_string(S.RES), std::to_string(S.INT),
                             std::to_string(S.minSTR), std::to_string(S.minRES), std::to_string(S.minINT),
                             wound_readouts::R(S.expSTR), wound_readouts::R(S.expRES), wound_readouts::R(S.expINT),
                             std::to_string(S.maxSTR), std::to_string(S.maxRES), std::to_string(S.maxINT)};
  for (int i = 0; i < 12; ++i)
    if (skillTexts[size_t(i)]) skillTexts[size_t(i)]->SetText(t[i]);
}

// Shows the details and also stores them, so they are kept even when the labels are absent. The
// version number is appended directly: 3 gives "v2.03".
void WoundView::SetCharDetails(int32_t height, int32_t age, int32_t id, int32_t ver) {
  if (bodyStatText)
    bodyStatText->SetText(std::to_string(height) + "cm | " + std::to_string(age) + "y | #" + std::to_string(id));
  if (versionText) versionText->SetText("DOR-IVIZAR v2.0" + std::to_string(ver));
  cInfo = {height, age, id, ver};
  firmwareVer = "v2.0" + std::to_string(ver);
  specimenId = id;
}

void WoundView::TakeANap() {
  if (PlayerCamera::main && PlayerCamera::main->body) PlayerCamera::main->body->TakeANap();
}

// Pins a wound picture to the centre of a limb's picture. Returns null if the limb is not on the
// body or has no picture slot. The caller must not count on the returned image staying alive: the
// object is destroyed when its condition becomes true or, without a condition, after 300 seconds.
eng::ui::Image* WoundView::AddImageToLimb(Limb* limb, const eng::SpritePtr& sprite, bool flip,
                                          LimbCondition removeCondition) {
  // A closed panel has not looked up its body yet; the limb knows it.
  const int k = LimbIndex(body ? body : (limb ? limb->body : nullptr), limb);
  if (k < 0 || size_t(k) >= limbImages.size()) return nullptr;
  auto* go = eng::GameObject::Create(sprite ? sprite->name : "wound", limbImages[size_t(k)]->gameObject());
  auto* rt = go->AddComponent<eng::ui::RectTransform>();
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetAnchoredPosition({0, 0});
  // A negative x scale mirrors the picture without needing a second sprite.
  go->transform().SetLocalScale({flip ? -1.0f : 1.0f, 1, 1});
  auto* img = go->AddComponent<eng::ui::Image>();
  img->raycastTarget = false;
  img->sprite = sprite;
  img->SetNativeSize();
  if (removeCondition) {
    auto* w = go->AddComponent<OnLimbWound>();
    w->condition = std::move(removeCondition);
    w->limb = limb;
  } else {
    eng::Engine::Destroy(go, 300);
  }
  return img;
}

// Selects the hovered limb and starts its flash; the panel's next update passes the choice on to
// the player. A missing or dismembered limb leaves the selection unchanged.
void WoundViewLimb::PointerEnter() {
  // In trackpad pointer mode passing over pictures leaves the selection alone.
  if (ZQTouchModeConfig::Pointer() == ZQPointerMode::Trackpad) return;
  PlayerCamera* pc = PlayerCamera::main;
  if (!pc || !pc->body || !woundview) return;
  Limb* l = pc->body->limbs[size_t(std::clamp(limb, 0, Body::kLimbCount - 1))];
  if (!l || l->dismembered) return;
  woundview->limbLookingAt = limb;
  if (size_t(limb) < woundview->limbImageFlash.size()) woundview->limbImageFlash[size_t(limb)] = 1;
}

// Explicit selection, which also works without a panel because the player's limb is set directly.
// An index out of range is refused, not clamped, and false means nothing was changed.
bool WoundViewLimb::SelectFor(PlayerCamera* player) {
  if (!player || !player->body || limb < 0 || limb >= Body::kLimbCount) return false;
  Limb* l = player->body->limbs[size_t(limb)];
  if (!l || l->dismembered) return false;
  player->selectedLimb = l;
  if (woundview) {
    woundview->limbLookingAt = limb;
    if (size_t(limb) < woundview->limbImageFlash.size()) woundview->limbImageFlash[size_t(limb)] = 1;
  }
  return true;
}

// Polled every frame with the stored limb; the first true result removes the whole wound picture,
// this component included.
void OnLimbWound::Update() {
  if (condition && condition(limb)) eng::Engine::Destroy(gameObject());
}
