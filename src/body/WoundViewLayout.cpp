// The health panel's layout, built in code on a 1920 × 1080 reference canvas
// scaled by height: every element sits within 960 units of the centre, so a
// 16:9 screen shows all of it and a wider phone screen only adds margin.
#include <string>

#include "body/Body.h"
#include "body/WoundView.h"

#include "engine/core/Layers.h"
#include "body/WoundViewPictures.h"
#include "core/Locale.h"
#include "core/UITooltip.h"
#include "core/UIUtil.h"
#include "items/InvButton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/FilledImagePP.h"
#include "player/PlayerCamera.h"

namespace {
using eng::GameObject;
using eng::Vector2;
namespace ui = eng::ui;

constexpr float kRowH = WoundView::kRowHeight;
constexpr int kBarPixels = WoundView::kBarPixels;  // the bars' picture, one pixel tall
constexpr float kFont = 24;
const eng::Color kLabelColour{0.55f, 0.75f, 0.6f, 1};

Vector2 At(const WoundView::FillPlace& p) { return {p.x, p.y}; }
Vector2 Size(const WoundView::FillPlace& p) { return {p.width, p.height}; }

// Both anchors are the parent's centre, so pos is an offset from that centre and size is absolute.
// Resizing a parent therefore never moves or stretches the children placed here; only moving it
// does.
ui::RectTransform* Place(GameObject* go, Vector2 pos, Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  return UIUtil::PlaceRect(go, {0.5f, 0.5f}, {0.5f, 0.5f}, pivot, pos, size);
}

// Neither wraps nor catches the pointer: a long value is not broken to fit its width, and a label
// on top of a button or picture leaves the pointer events to what lies under it.
ui::Text* Label(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, eng::TextAnchor align,
                float font = kFont) {
  auto* go = GameObject::Create(name, parent);
  Place(go, pos, size);
  auto* t = go->AddComponent<ui::Text>();
  t->fontSize = font;
  t->alignment = align;
  t->enableWordWrapping = false;
  t->raycastTarget = false;
  return t;
}

// The plain white sprite takes its look entirely from the tint. Callers that want another picture
// replace the sprite afterwards, and a box that must be clickable has to switch raycastTarget back
// on, as TextButton does.
ui::Image* Box(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, eng::Color c) {
  auto* go = GameObject::Create(name, parent);
  Place(go, pos, size);
  auto* img = go->AddComponent<ui::Image>();
  img->sprite = wound_pictures::White();
  img->color = c;
  img->raycastTarget = false;
  return img;
}

// A fill without a back of its own, drawn over whatever lies under it.
ui::Image* BarFill(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, eng::Color c) {
  // Box supplies the placed, tinted image, then its white sprite is swapped for the bar picture.
  // On a 480-unit bar each of the 48 pixels covers 10 units, so that is the smallest visible step
  // of the fill.
  ui::Image* fill = Box(parent, name, pos, size, c);
  // A pixel-art bar of kBarPixels: its fill moves a whole pixel at a time.
  fill->sprite = eng::Sprite::Solid(kBarPixels, 1, {1, 1, 1, 1}, kBarPixels);
  fill->type = ui::Image::Type::Filled;
  fill->fillMethod = ui::Image::FillMethod::Horizontal;
  fill->gameObject()->AddComponent<FilledImagePP>();
  return fill;
}

// A horizontal bar: a dark back and a fill that the panel sets.
ui::Image* Bar(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, eng::Color c) {
  // The back is created first because later siblings draw on top; the other way round it would
  // hide the fill. Only the fill is returned, as the back keeps its full width.
  Box(parent, name + "Back", pos, size, {0.1f, 0.16f, 0.12f, 1});
  return BarFill(parent, name, pos, size, c);
}

// One readout row of a column: a localized label on the left, the value on the right.
ui::Text* Row(GameObject* col, const char* key, int row, float width) {
  // Row 0 is centred on the column object and later rows hang below it. With a width of 480 the
  // label covers x from -240 to 20 and the value 40 to 240, so the two rectangles stay 20 units
  // apart.
  const float y = -row * kRowH;
  // The key serves both as the locale key of the label and as the object name of the value, so
  // renaming one changes the other.
  auto* l = Label(col, std::string(key) + "Label", {-width * 0.5f + 130, y}, {260, kRowH}, eng::TextAnchor::MiddleLeft);
  l->SetText(Locale::GetOther(key));
  l->color = kLabelColour;
  return Label(col, key, {width * 0.5f - 100, y}, {200, kRowH}, eng::TextAnchor::MiddleRight);
}

ui::Button* TextButton(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, ui::Text** text) {
  // The back doubles as the click area. The text is its child, so it moves and hides with the
  // button. The text pointer is written without a check, so callers must pass a valid address even
  // if they leave the label empty.
  ui::Image* back = Box(parent, name, pos, size, {0.12f, 0.3f, 0.2f, 0.95f});
  back->raycastTarget = true;
  auto* b = back->gameObject()->AddComponent<ui::Button>();
  *text = Label(back->gameObject(), "Text", {0, 0}, size, eng::TextAnchor::MiddleCenter, 22);
  return b;
}
}  // namespace

// Builds in dependency order: canvas, limb pictures, the component, then the columns and buttons
// whose pointers are stored in it, and last the hand-over through view and the controller. With a
// null pc the panel is still built and published in view, but it gets no item list and no
// controller holds it.
WoundView* WoundView::CreatePanel(PlayerCamera* pc) {
  GameObject* root = GameObject::Create("Health Canvas");
  auto* canvas = root->AddComponent<ui::Canvas>();
  canvas->SetSortingOrder(300);
  auto* scaler = root->AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  // The whole reference stays on screen: narrower screens than 16:9 (4:3
  // windows) shrink the panel instead of cutting its columns off.
  scaler->screenMatchMode = ui::CanvasScaler::ScreenMatchMode::Expand;
  root->AddComponent<ui::GraphicRaycaster>();

  GameObject* panel = GameObject::Create("WoundView", root);
  // Switched off before anything is added, so the panel is never shown half built. The canvas root
  // above it stays active; opening and closing acts on this child alone.
  panel->SetActive(false);  // closed; the controller opens it
  auto* prt = panel->AddComponent<ui::RectTransform>();
  prt->Stretch();
  auto* bg = panel->AddComponent<ui::Image>();
  bg->sprite = wound_pictures::White();
  bg->color = {0.02f, 0.05f, 0.04f, 0.93f};

  // Body map.
  GameObject* map = GameObject::Create("LimbPictures", panel);
  Place(map, {0, -40}, {360, 720});
  std::vector<ui::Image*> pictures;
  // The loop index is the limb number everywhere: it picks the shape, the picture and the overlay,
  // and becomes the position in limbImages and the selector's limb. Reordering one of these would
  // make a picture select or show another limb.
  for (int i = 0; i < kLimbs; ++i) {
    const auto& s = wound_pictures::Shapes()[size_t(i)];
    GameObject* p = GameObject::Create("Limb" + std::to_string(i), map);
    Place(p, s.centre, s.size);
    auto* img = p->AddComponent<ui::Image>();
    img->sprite = wound_pictures::LimbPicture(i);
    GameObject* o = GameObject::Create("Overlay", p);
    // Stretched over its parent, the overlay follows the picture's size without a place of its
    // own. It ignores the pointer so that hovering reaches the limb picture, which carries the
    // selector.
    o->AddComponent<ui::RectTransform>()->Stretch();
    auto* oi = o->AddComponent<ui::Image>();
    oi->sprite = wound_pictures::LimbOverlay(i);
    oi->raycastTarget = false;
    pictures.push_back(img);
  }
  // Created after the map, so as a later sibling it draws over all the limb pictures. Icons
  // parented to a single limb could be covered by the next limb's picture.
  GameObject* iconLayer = GameObject::Create("Icons", panel);
  iconLayer->AddComponent<ui::RectTransform>()->Stretch();

  // The component is added last so that its creation step sees the pictures.
  panel->SetActive(false);
  // The fields below are filled only after AddComponent returns, while the panel is still
  // inactive. Code that runs inside that call cannot rely on them.
  auto* wv = panel->AddComponent<WoundView>();
  wv->limbImages = pictures;
  wv->iconLayer = iconLayer;
  for (int i = 0; i < kLimbs; ++i) {
    // The selector sits on the same object as the raycast picture, since that object receives the
    // pointer event. It needs wv, so it cannot be added in the picture loop above.
    auto* sel = pictures[size_t(i)]->gameObject()->AddComponent<WoundViewLimb>();
    sel->limb = i;
    sel->woundview = wv;
  }
  wv->icons = wound_pictures::Icons();
  wv->moodIcons = wound_pictures::MoodIcons();
  // The first list holds colours with their positions, the second alphas with theirs. Bleeding
  // goes from orange through red at 0.3 to dark red at 1 and stays opaque throughout.
  wv->bleedGradient.SetKeys({{{1, 0.75f, 0.3f, 1}, 0}, {{0.9f, 0.1f, 0.05f, 1}, 0.3f}, {{0.45f, 0, 0, 1}, 1}},
                            {{1, 0}, {1, 1}});
  // Unlike the bleeding gradient this one also fades: alpha falls from 1 at position 0 to 0.2 at
  // position 1, which is about 0.6 halfway.
  wv->limbArmorGradient.SetKeys({{{0.2f, 0.4f, 1, 1}, 0}, {{0.3f, 0.9f, 1, 1}, 0.5f}, {{0.25f, 0.3f, 0.3f, 1}, 1}},
                                {{1, 0}, {0.2f, 1}});

  // Vitals column (left).
  GameObject* vit = GameObject::Create("Vitals", panel);
  Place(vit, {-700, 360}, {480, 40});
  // The order here is the row order and must match the v[] assignments below. Inserting a key in
  // the middle shifts every later readout, and also the rows that the toxin back (17), opiate back
  // (3) and mood icon (13) are placed on by number.
  const char* vitalKeys[] = {"woundpulse", "woundbrain", "woundconsc", "woundpain", "woundblood",  "woundbleed",
                             "woundoxygen", "woundimmunity", "woundhunger", "woundthirst", "woundsick", "woundbreath",
                             "woundenergy", "woundmood", "woundrad",    "woundweight", "woundtemp", "woundtoxin"};
  ui::Text* v[18];
  for (int i = 0; i < 18; ++i) v[i] = Row(vit, vitalKeys[i], i, 480);
  wv->bpmText = v[0], wv->brainHealthText = v[1], wv->conscText = v[2], wv->painText = v[3], wv->bloodText = v[4];
  wv->bleedText = v[5], wv->oxyText = v[6], wv->immunityText = v[7], wv->hungerText = v[8], wv->thirstText = v[9];
  wv->sickText = v[10], wv->respiratoryText = v[11], wv->energyText = v[12], wv->happyText = v[13];
  wv->radText = v[14], wv->weightText = v[15], wv->tempText = v[16], wv->toxinText = v[17];
  wv->toxinBack = Box(vit, "ToxinBack", {0, -17 * kRowH}, {480, kRowH - 4}, {0.3f, 0.45f, 0.1f, 0.35f})->gameObject();
  // The back is created after the row texts and would tint over them; as first sibling it draws
  // behind them.
  wv->toxinBack->transform().SetSiblingIndex(0);
  wv->brainFill = Bar(vit, "BrainFill", {0, -18.6f * kRowH}, {480, 8}, {0.85f, 0.55f, 0.8f, 1});
  wv->bloodFill = Bar(vit, "BloodFill", {0, -19.1f * kRowH}, {480, 8}, {0.8f, 0.1f, 0.1f, 1});
  wv->tempFill = Bar(vit, "TempFill", {0, -19.6f * kRowH}, {480, 8}, {1, 0.6f, 0.2f, 1});
  // Food and drink share one line: two 236-wide bars centred at -122 and 122 cover -240 to -4 and
  // 4 to 240, leaving a gap of 8. The overfeed and overhydrate fills repeat these numbers and must
  // move along with them.
  wv->foodFill = Bar(vit, "FoodFill", {-122, -20.1f * kRowH}, {236, 8}, {0.7f, 0.55f, 0.3f, 1});
  wv->thirstFill = Bar(vit, "ThirstFill", {122, -20.1f * kRowH}, {236, 8}, {0.3f, 0.6f, 1, 1});
  wv->lungFill1 = Bar(vit, "LungFill1", At(WoundView::kLungFill1), Size(WoundView::kLungFill1), {0.8f, 0.9f, 0.9f, 1});
  wv->lungFill2 = Bar(vit, "LungFill2", At(WoundView::kLungFill2), Size(WoundView::kLungFill2), {0.8f, 0.9f, 0.9f, 1});
  wv->radFill = Bar(vit, "RadFill", {0, -21.1f * kRowH}, {480, 8}, {0.5f, 1, 0.2f, 1});
  // Over the bars they exceed: a meal past full, drink past full, blood in the chest.
  wv->overfeedFill = BarFill(vit, "OverfeedFill", {-122, -20.1f * kRowH}, {236, 8}, {1, 0.9f, 0.55f, 1});
  wv->overhydrateFill = BarFill(vit, "OverhydrateFill", {122, -20.1f * kRowH}, {236, 8}, {0.7f, 0.95f, 1, 1});
  // Spans both lung bars and the gap between them. Its height is written out here rather than
  // taken from kLungFill1, so a change of that constant has to be repeated on this line.
  wv->hemothoraxFill = BarFill(vit, "HemothoraxFill", {0, -20.6f * kRowH}, {480, 8}, {0.55f, 0.02f, 0.08f, 0.9f});
  // Thin fills along the bottom edge of their row's back.
  const Vector2 gaugeAt{0, -(kRowH - 4) * 0.5f + 2};
  // The back is 32 high, so gaugeAt is -16 + 2 = -14 and the 4-unit fill ends flush with the
  // bottom edge. As a child of the back, the fill disappears when the back is switched off.
  wv->toxinFill = BarFill(wv->toxinBack, "ToxinFill", gaugeAt, {480, 4}, {0.55f, 0.85f, 0.15f, 1});
  // The opiate gauge shares the pain row: its back, a thin fill and the felt amount mid-row.
  wv->opiumBack = Box(vit, "OpiumBack", {0, -3 * kRowH}, {480, kRowH - 4}, {0.45f, 0.3f, 0.6f, 0.35f})->gameObject();
  // Moves in front of the toxin back in sibling order. They lie on different rows, so only their
  // place behind the texts matters.
  wv->opiumBack->transform().SetSiblingIndex(0);
  wv->opiumFill = BarFill(wv->opiumBack, "OpiumFill", gaugeAt, {480, 4}, {0.75f, 0.55f, 1, 1});
  wv->opiumText = Label(wv->opiumBack, "OpiumText", {40, 0}, {140, kRowH}, eng::TextAnchor::MiddleCenter, 20);
  wv->opiumBack->SetActive(false);
  wv->toxinBack->SetActive(false);
  // The face, eye and cargo marks above the body map.
  const std::pair<ui::Image**, eng::SpritePtr> marks[] = {{&wv->disfiguredImage, wound_pictures::DisfiguredFace()},
                                                          {&wv->eyeGoneImage, wound_pictures::EyeGone()},
                                                          {&wv->bothEyesGoneImage, wound_pictures::BothEyesGone()},
                                                          {&wv->cargoImage, wound_pictures::CargoHeart()}};
  // Centres fall at x = -90, -30, 30 and 90, in the order of marks. Each entry pairs a sprite with
  // the address of the field that receives the image, so the fields are null until this loop has
  // run.
  for (size_t i = 0; i < 4; ++i) {
    ui::Image* img = Box(panel, "StatusMark" + std::to_string(i), {-90 + 60 * float(i), 352}, {40, 40}, {1, 1, 1, 1});
    img->sprite = marks[i].second;
    img->gameObject()->SetActive(false);
    *marks[i].first = img;
  }
  // The other marks keep the white tint, which shows their sprites unchanged. This has to follow
  // the loop, where cargoImage gets its value.
  wv->cargoImage->color = {0.3f, 0.95f, 1, 1};
  GameObject* mood = GameObject::Create("MoodIcon", vit);
  Place(mood, {-10, -13 * kRowH}, {28, 28});
  wv->happinessIcon = mood->AddComponent<ui::Image>();
  wv->happinessIcon->raycastTarget = false;

  // Selected limb column (right).
  GameObject* lc = GameObject::Create("LimbDetails", panel);
  Place(lc, {700, 360}, {480, 40});
  // The limb's name takes row 0 of the column, which is why the detail rows below start at i + 1.
  wv->limbNameText = Label(lc, "LimbName", {0, 0}, {480, 44}, eng::TextAnchor::MiddleCenter, 30);
  // Same rule as for the vitals: the order must match the d[] assignments. The fracture picture on
  // row 6 and the bleed picture on row 3 belong to the force and bleeding rows, and have to follow
  // if these move.
  const char* limbKeys[] = {"woundskin", "woundmuscle", "woundlimbbleed", "woundlimbpain", "woundinfection",
                            "woundforce", "woundhealtime"};
  ui::Text* d[7];
  for (int i = 0; i < 7; ++i) d[i] = Row(lc, limbKeys[i], i + 1, 480);
  wv->skinText = d[0], wv->muscleText = d[1], wv->limbBleedText = d[2], wv->limbPainText = d[3];
  wv->infecText = d[4], wv->limbForceText = d[5], wv->limbHealTimeText = d[6];
  // Two lines of 18 add up to 36, the height of one row; the default size of 24 would need 48.
  for (ui::Text* t : {d[2], d[6]}) t->fontSize = 18;  // two-line values
  wv->skinFill = Bar(lc, "SkinFill", {0, -8.5f * kRowH}, {480, 8}, {1, 0.8f, 0.7f, 1});
  wv->muscleFill = Bar(lc, "MuscleFill", {0, -9 * kRowH}, {480, 8}, {0.85f, 0.3f, 0.3f, 1});
  wv->limbForceFill =
      Bar(lc, "ForceFill", At(WoundView::kLimbForceFill), Size(WoundView::kLimbForceFill), {0.9f, 0.9f, 0.5f, 1});
  wv->limbBleedFill = Bar(lc, "LimbBleedFill", At(WoundView::kLimbBleedFill), Size(WoundView::kLimbBleedFill),
                          {0.8f, 0.05f, 0.05f, 1});
  GameObject* frac = GameObject::Create("FractureImage", lc);
  Place(frac, {-20, -6 * kRowH}, {28, 28});
  wv->limbFractureImage = frac->AddComponent<ui::Image>();
  wv->limbFractureImage->raycastTarget = false;
  ui::Image* outer = Box(lc, "BleedOuterImage", {-20, -3 * kRowH}, {28, 28}, {0.9f, 0.1f, 0.05f, 1});
  // Reads the icon table stored in the component earlier, so that assignment must stay ahead of
  // this column.
  outer->sprite = wv->icons[7];
  outer->gameObject()->SetActive(false);
  wv->limbBleedOuterImage = outer;

  // Skills (right, lower): level, then min · exp · max of each.
  GameObject* sk = GameObject::Create("Skills", panel);
  Place(sk, {700, -60}, {480, 40});
  auto* skTitle = Label(sk, "SkillsTitle", {0, 0}, {480, kRowH}, eng::TextAnchor::MiddleCenter);
  skTitle->SetText(Locale::GetOther("woundskills"));
  skTitle->color = kLabelColour;
  const char* skillKeys[] = {"woundstr", "woundres", "woundint"};
  for (int i = 0; i < 3; ++i) {
    // The skills are 1.6 rows apart, 57.6 units, to leave room for the small min, exp and max
    // texts 14 units below each level.
    const float y = -(i + 1) * kRowH * 1.6f;
    auto* n = Label(sk, skillKeys[i], {-180, y}, {120, kRowH}, eng::TextAnchor::MiddleLeft);
    n->SetText(Locale::GetOther(skillKeys[i]));
    n->color = kLabelColour;
    // skillTexts is grouped by kind, not by skill: 0 to 2 are levels, 3 to 5 minimums, 6 to 8
    // experience, 9 to 11 maximums. The skill at index 1 thus uses entries 1, 4, 7 and 10.
    wv->skillTexts[size_t(i)] = Label(sk, "Level", {-90, y}, {60, kRowH}, eng::TextAnchor::MiddleRight);
    wv->skillBars[size_t(i)] = Bar(sk, "SkillBar", {90, y + 6}, {260, 10}, {0.4f, 0.9f, 0.5f, 1});
    wv->skillTexts[size_t(3 + i)] = Label(sk, "Min", {-30, y - 14}, {80, 22}, eng::TextAnchor::MiddleLeft, 16);
    wv->skillTexts[size_t(6 + i)] = Label(sk, "Exp", {90, y - 14}, {120, 22}, eng::TextAnchor::MiddleCenter, 16);
    wv->skillTexts[size_t(9 + i)] = Label(sk, "Max", {210, y - 14}, {80, 22}, eng::TextAnchor::MiddleRight, 16);
  }

  // Layer timer (right, bottom).
  wv->timeTextBar = Label(panel, "TimeBar", {700, -330}, {480, 40}, eng::TextAnchor::MiddleLeft, 30);
  wv->timeTextBottom = Label(panel, "TimeClock", {700, -372}, {480, 34}, eng::TextAnchor::MiddleLeft, 22);
  wv->timeTextBar->color = {0.4f, 1, 0.5f, 1};

  // Alert banner (top), identity lines and buttons (bottom).
  ui::Image* crit = Box(panel, "CriticalPanel", {0, 470}, {900, 70}, {0.45f, 0.02f, 0.02f, 0.9f});
  wv->criticalPanel = crit->gameObject();
  wv->criticalText = Label(wv->criticalPanel, "CriticalText", {0, 0}, {880, 64}, eng::TextAnchor::MiddleCenter, 34);
  wv->criticalPanel->SetActive(false);
  wv->speciesText = Label(panel, "Species", {-700, -420}, {480, 32}, eng::TextAnchor::MiddleLeft, 22);
  wv->bodyStatText = Label(panel, "BodyStat", {-700, -452}, {480, 32}, eng::TextAnchor::MiddleLeft, 20);
  wv->versionText = Label(panel, "Version", {-700, -484}, {480, 32}, eng::TextAnchor::MiddleLeft, 18);
  wv->miseryText = Label(panel, "Misery", {0, 405}, {300, 50}, eng::TextAnchor::MiddleCenter, 40);
  wv->miseryText->gameObject()->SetActive(false);

  ui::Text* modeText = nullptr;
  ui::Button* mode = TextButton(panel, "ModeToggle", {-300, -470}, {64, 64}, &modeText);
  // TextButton always makes a label; this button shows a picture instead, so the label stays
  // empty.
  modeText->SetText("");
  GameObject* modeImg = GameObject::Create("ModeImage", mode->gameObject());
  Place(modeImg, {0, 0}, {48, 48});
  wv->modeToggleImage = modeImg->AddComponent<ui::Image>();
  wv->modeToggleImage->raycastTarget = false;
  wv->modeToggleHealth = wound_pictures::ModeHealth();
  wv->modeToggleArmor = wound_pictures::ModeArmor();
  // Starts on the health picture to agree with armorMode, which is false in a new component.
  wv->modeToggleImage->sprite = wv->modeToggleHealth;
  // The listener keeps a bare pointer to the component. That holds because button and component
  // live under the same panel; a listener stored elsewhere could outlast it.
  mode->onClick.AddListener([wv] { wv->ToggleMode(); });

  ui::Text* napText = nullptr;
  wv->napbutton = TextButton(panel, "NapButton", {300, -470}, {160, 56}, &napText);
  napText->SetText(Locale::GetOther("woundnap"));
  wv->napbutton->onClick.AddListener([wv] { wv->TakeANap(); });
  wv->sleepImage = wv->napbutton->GetComponent<ui::Image>();
  wv->sleepTip = wv->napbutton->gameObject()->AddComponent<UITooltip>();
  wv->sleepTip->skipLocale = true;

  // The workout control beside the nap: it unfolds the list of the three
  // workouts; the controller starts the chosen one and closes the panel.
  ui::Text* workoutText = nullptr;
  ui::Button* workout = TextButton(panel, "WorkoutButton", {480, -470}, {180, 56}, &workoutText);
  workoutText->SetText(Locale::GetOther("woundworkout"));
  wv->workoutList = GameObject::Create("WorkoutList", panel);
  // The list is centred at -470 + 128 = -342 and is 192 high, so it spans -438 to -246 and opens
  // upwards, 4 units above the button's top edge at -442.
  Place(wv->workoutList, {480, -470 + 64 * 2}, {180, 3 * 64});
  for (int i = 0; i < 3; ++i) {
    ui::Text* choiceText = nullptr;
    ui::Button* choice =
        TextButton(wv->workoutList, "Workout" + std::to_string(i), {0, 64.0f * (1 - i)}, {180, 56}, &choiceText);
    choiceText->SetText(Locale::GetOther("workout" + std::to_string(i)));
    // The index is copied into the listener, because the loop variable is gone when the click
    // arrives. The controller is looked up at click time, so a click without one does nothing.
    choice->onClick.AddListener([i] {
      if (PlayerCamera::main) PlayerCamera::main->DoBodyWorkout(i);
    });
  }
  wv->workoutList->SetActive(false);
  // The state is read from the list itself on each click, so the toggle stays right even if other
  // code has closed the list in between.
  workout->onClick.AddListener([wv] { wv->workoutList->SetActive(!wv->workoutList->activeSelf()); });

  // The item list: one cell per body slot; an item is dragged from here onto a
  // limb picture to treat that limb.
  if (pc && pc->body) {
    GameObject* list = GameObject::Create("ItemList", panel);
    Place(list, {-24, -470}, {470, 72});
    // The slot count is read once, while building. Slots added to the body later get no cell until
    // a new panel is created.
    const int n = int(pc->body->slots.size());
    for (int i = 0; i < n; ++i) {
      const std::string name = "WoundItem" + std::to_string(i);
      // Centres the row for any slot count at a step of 78. With six slots the offsets run -195,
      // -117, -39, 39, 117, 195.
      InvButton* cell =
          PlayerCamera::MakeInventoryCell(name.c_str(), list, {(float(i) - float(n - 1) * 0.5f) * 78, 0}, i, 68);
      cell->woundView = true;
      ui::Image* lock = Box(cell->gameObject(), "Lock", {22, 22}, {24, 24}, eng::Color::white());
      lock->sprite = wound_pictures::LockIcon();
      lock->raycastTarget = false;
      lock->gameObject()->SetActive(false);
      // The cell keeps the pointer to its lock mark, which starts hidden in the upper right part
      // of the cell.
      cell->locked = lock;
    }
  }

  ui::Text* useText = nullptr;
  ui::Button* use = TextButton(panel, "SpecialUse", {0, 0}, {240, 44}, &useText);
  wv->specialUseButton = use->gameObject();
  wv->specialUseText = useText;
  wv->specialUseTip = use->gameObject()->AddComponent<UITooltip>();
  wv->specialUseTip->skipLocale = true;
  // Captures nothing and asks for the current controller on each click, so it works the same
  // whether or not pc was given here.
  use->onClick.AddListener([] {
    if (PlayerCamera::main) PlayerCamera::main->WoundSpecialAction();
  });
  wv->specialUseButton->SetActive(false);

  auto* src = panel->AddComponent<eng::AudioSource>();
  // The alarm loops but must not begin by itself when the panel opens; it stays silent until code
  // plays it through the audio field.
  src->playOnAwake = false;
  src->loop = true;
  src->clip = eng::AudioClip::Load("Sounds/healthalarm");
  wv->audio = src;

  // Fresh pictures record their places now that they are laid out.
  wv->origPositions.clear();
  // Clearing first keeps entries recorded earlier from shifting the indexes. Position, flash and
  // lerp lists all end up as long as limbImages, so one limb number is valid in each of them.
  for (auto* img : pictures) wv->origPositions.push_back(img->gameObject()->GetComponent<ui::RectTransform>()->anchoredPosition());
  wv->limbImageFlash.assign(pictures.size(), 0);
  wv->limbImageLerp.assign(pictures.size(), 0);
  // Each build replaces the shared pointer, so the newest panel is the one that view refers to.
  WoundView::view = wv;
  // The controller receives the panel object and not the canvas root, since it is the panel's
  // active state that means open or closed.
  if (pc) pc->woundView = panel;
  // The whole panel counts as interface: the world is not hovered or dropped on through it.
  UIUtil::PutOnUiLayer(root);
  return wv;
}
