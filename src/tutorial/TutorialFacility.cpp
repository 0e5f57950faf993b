#include "tutorial/TutorialFacility.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Locale.h"
#include "core/UIUtil.h"
#include "creatures/IKHandle.h"
#include "creatures/Talker.h"
#include "creatures/BarbedFence.h"
#include "creatures/TurretScript.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/Climbable.h"
#include "tutorial/BasicCourse.h"
#include "tutorial/CraftingCourse.h"
#include "tutorial/EscapeCourse.h"
#include "tutorial/FirstAidCourse.h"
#include "tutorial/MovementCourse.h"
#include "tutorial/SandboxCourse.h"
#include "tutorial/SettleOnGround.h"
#include "tutorial/TerminalScript.h"
#include "tutorial/TutorialDoor.h"
#include "tutorial/TutorialHandler.h"
#include "tutorial/ZQSevenProgress.h"
#include "world/BuildingEntity.h"
#include "world/TutorialTerrain.h"

namespace {
using eng::Color;
using eng::GameObject;
using eng::Vector2;
namespace ui = eng::ui;

constexpr Vector2 kClawRoot{0, 23.5f};
constexpr int kClawSegments = 8;
constexpr float kClawSegmentLength = 4.6f;

// --- Our pixel art -----------------------------------------------------------------
std::shared_ptr<eng::Sprite> Pixels(int w, int h, float ppu, const std::function<Color(int, int)>& at) {
  auto tex = eng::Texture::Create(w, h);
  tex->filterMode = eng::FilterMode::Point;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) tex->SetPixel(x, y, at(x, y));
  return eng::Sprite::FromTexture(tex, ppu);
}

// The claw head, 12 × 12 pixels: a hub and two jaws, open, shut, spread to
// place a block, or a blade.
std::shared_ptr<eng::Sprite> ClawSprite(int look) {
  const Color steel{0.62f, 0.64f, 0.68f, 1}, dark{0.25f, 0.27f, 0.3f, 1}, blade{0.86f, 0.88f, 0.92f, 1};
  const Color clear{0, 0, 0, 0}, lamp = look == 3 ? Color{0.9f, 0.2f, 0.15f, 1} : Color{0.3f, 0.85f, 0.5f, 1};
  return Pixels(12, 12, 12, [=](int x, int y) {
    if (y >= 8 && x >= 4 && x <= 7) return (x == 5 || x == 6) && y == 9 ? lamp : dark;  // hub
    if (look == 3) return (x >= 5 && x <= 6 && y < 8) || (x == 4 && y > 2 && y < 8) ? blade : clear;
    const int spread = look == 0 ? 3 : look == 1 ? 1 : 4;  // open, closed, place
    const int lx = 5 - spread + (7 - y) / 4, rx = 6 + spread - (7 - y) / 4;
    if (y < 8 && (x == lx || x == rx)) return steel;
    if (y == 7 && x > lx && x < rx) return steel;
    return clear;
  });
}

// A hollow frame for the highlights (sliced, so its edge keeps its width).
std::shared_ptr<eng::Sprite> FrameSprite() {
  auto tex = eng::Texture::Create(12, 12);
  tex->filterMode = eng::FilterMode::Point;
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 12; ++y) {
      const bool edge = x < 3 || y < 3 || x > 8 || y > 8;
      tex->SetPixel(x, y, edge ? Color{1, 0.85f, 0.25f, 1} : Color{0, 0, 0, 0});
    }
  return eng::Sprite::Create(tex, eng::Rect{0, 0, 12, 12}, {0.5f, 0.5f}, 100, eng::SpriteBorder{4, 4, 4, 4});
}

std::shared_ptr<eng::Sprite> White() { return eng::Sprite::Solid(4, 4, Color::white(), 4); }

// --- Interface helpers -------------------------------------------------------------------
ui::RectTransform* Rect(GameObject* go, Vector2 anchor, Vector2 pos, Vector2 size) {
  auto* rt = go->AddComponent<ui::RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

ui::Text* Label(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, float font) {
  auto* go = GameObject::Create(name, parent);
  Rect(go, anchor, pos, size);
  auto* t = go->AddComponent<ui::Text>();
  t->fontSize = font;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

ui::Button* TextButton(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& text) {
  auto* go = GameObject::Create(name, parent);
  Rect(go, {0.5f, 0.5f}, pos, size);
  auto* img = go->AddComponent<ui::Image>();
  img->sprite = White();
  img->color = {0.16f, 0.19f, 0.22f, 0.95f};
  img->raycastTarget = true;
  auto* b = go->AddComponent<ui::Button>();
  auto* label = Label(go, "Text", {0.5f, 0.5f}, {0, 0}, size, 30);
  label->SetText(text);
  return b;
}

ui::Image* HighlightImage(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
  auto* go = GameObject::Create(name, parent);
  Rect(go, anchor, pos, size);
  auto* img = go->AddComponent<ui::Image>();
  img->sprite = FrameSprite();
  img->type = ui::Image::Type::Sliced;
  img->color = {0, 0, 0, 0};
  img->raycastTarget = false;
  return img;
}

// The interface canvas: speaker panel, course select screen, highlights.
void BuildCanvas(TutorialHandler* h) {
  if (!ui::EventSystem::current()) GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
  GameObject* root = GameObject::Create("Tutorial Canvas");
  auto* canvas = root->AddComponent<ui::Canvas>();
  // Over the health and crafting panels and the minigames: the lines and the
  // highlights are about what those show.
  canvas->SetSortingOrder(450);
  auto* scaler = root->AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1;
  root->AddComponent<ui::GraphicRaycaster>();

  // A dark backing under the line keeps it readable over a busy panel.
  GameObject* speakerBack = GameObject::Create("SpeakerBack", root);
  Rect(speakerBack, {0.5f, 1}, {0, -TutorialHandler::kSpeakerLineTop + 8}, {0, 0})->SetPivot({0.5f, 1});
  h->speakerBack = speakerBack->AddComponent<ui::Image>();
  h->speakerBack->sprite = White();
  h->speakerBack->color = {0.03f, 0.05f, 0.06f, 0.7f};
  h->speakerBack->raycastTarget = false;
  speakerBack->SetActive(false);
  h->speakerUI = Label(root, "SpeakerPanel", {0.5f, 1}, {0, -TutorialHandler::kSpeakerLineTop},
                       {TutorialHandler::kSpeakerLineWidth, TutorialHandler::kSpeakerLineBox}, 30);
  h->speakerUI->rectTransform()->SetPivot({0.5f, 1});
  h->speakerUI->alignment = eng::TextAnchor::UpperCenter;
  h->speakerUI->color = {0.75f, 0.95f, 0.85f, 1};

  GameObject* select = GameObject::Create("CourseSelect", root);
  Rect(select, {0.5f, 0.5f}, {0, -80}, {1600, 520});
  auto* back = select->AddComponent<ui::Image>();
  back->sprite = White();
  back->color = {0.03f, 0.05f, 0.07f, 0.88f};
  back->raycastTarget = true;
  GameObject* carousel = GameObject::Create("Carousel", select);  // the first child holds the entries
  Rect(carousel, {0.5f, 0.5f}, {0, 60}, {1240, 120});  // between the arrows
  carousel->AddComponent<ui::RectMask2D>();  // entries sliding past the arrows are cut off
  for (const auto& row : TutorialHandler::availableCourses()) {
    ui::Text* entry = Label(carousel, row.key, {0.5f, 0.5f}, {0, 0}, {440, 110}, 56);
    entry->SetText(Locale::GetOther(row.key));
    h->courseTexts.push_back(entry);
  }
  auto* title = Label(select, "Title", {0.5f, 0.5f}, {0, 200}, {1200, 70}, 40);
  title->SetText(Locale::GetOther("tutorialselect"));
  h->unlockRequirement = Label(select, "UnlockRequirement", {0.5f, 0.5f}, {0, -40}, {1200, 60}, 28);
  h->unlockRequirement->color = {1, 0.45f, 0.4f, 1};
  ui::Button* left = TextButton(select, "Left", {-700, 60}, {110, 110}, "<");
  ui::Button* right = TextButton(select, "Right", {700, 60}, {110, 110}, ">");
  ui::Button* start = TextButton(select, "Start", {0, -170}, {360, 90}, Locale::GetOther("tutorialstart"));
  left->onClick.AddListener([h] { h->ChangeSelectedCourse(-1); });
  right->onClick.AddListener([h] { h->ChangeSelectedCourse(1); });
  start->onClick.AddListener([h] { h->StartSelectedCourse(); });
  h->leftButton = left->gameObject();
  h->rightButton = right->gameObject();
  h->courseSelectScreen = select;

  h->healthPanelHighlight = HighlightImage(root, "HealthPanelHighlight", {0, 0}, {36, 60}, {84, 84});
  h->customHighlight = HighlightImage(root, "CustomHighlight", {0.5f, 0.5f}, {0, 0}, {200, 200});
  // On the interface layer, so the pointer over the select screen neither
  // hovers nor strikes the world behind it.
  UIUtil::PutOnUiLayer(root);
}

// A climbable path the body grabs while "up" is held and travels along: a
// ladder (two points) or a cable (a polyline), and its drawing.
// `local`: the points and the drawing are in the object's own space (templates).
GameObject* Climb(GameObject* parent, const std::string& name, std::vector<Vector2> points, bool ladder,
                  bool local = false) {
  GameObject* go = GameObject::Create(name, parent);
  if (!local) go->transform().SetPosition({points[0].x, points[0].y, 0.4f});
  auto* c = go->AddComponent<Climbable>();
  c->points = points;
  c->localPoints = local;
  c->climbSounds = {"ladder1", "ladder2"};
  auto line = [&](std::vector<eng::Vector3> pts, float width, Color col) {
    auto* part = GameObject::Create("Line", go);
    auto* lr = part->AddComponent<eng::LineRenderer>();
    lr->useWorldSpace = !local;
    lr->startWidth = lr->endWidth = width;
    lr->startColor = lr->endColor = col;
    lr->SetPositions(std::move(pts));
  };
  if (!ladder) {
    std::vector<eng::Vector3> pts;
    for (const Vector2& p : points) pts.push_back({p.x, p.y + 1.2f, 0.4f});  // held at hand height
    line(std::move(pts), 0.14f, {0.55f, 0.47f, 0.3f, 1});
    return go;
  }
  const float x = points[0].x, y0 = points[0].y, y1 = points[1].y;
  for (float side : {-0.4f, 0.4f}) line({{x + side, y0, 0.4f}, {x + side, y1, 0.4f}}, 0.12f, {0.55f, 0.5f, 0.3f, 1});
  for (float y = y0 + 0.5f; y < y1; y += 1) line({{x - 0.4f, y, 0.4f}, {x + 0.4f, y, 0.4f}}, 0.1f, {0.5f, 0.45f, 0.28f, 1});
  return go;
}

GameObject* BuildFacility(const eng::TemplateContext& ctx) {
  GameObject* root = GameObject::Create("TutorialStructure", ctx.parent);

  GameObject* spawn = GameObject::Create(TutorialHandler::kSpawnName, root);
  spawn->transform().SetPosition({0, 0, 0});

  GameObject* hgo = GameObject::Create(TutorialHandler::kObjectName, root);
  auto* h = hgo->AddComponent<TutorialHandler>();

  // The claw arm: a chain from the ceiling and the claw head at its end.
  GameObject* arm = GameObject::Create("ClawArm", root);
  arm->transform().SetPosition({kClawRoot.x, kClawRoot.y, 0.2f});
  auto* line = arm->AddComponent<eng::LineRenderer>();
  line->startWidth = 0.45f;
  line->endWidth = 0.25f;
  line->startColor = {0.35f, 0.37f, 0.4f, 1};
  line->endColor = {0.5f, 0.52f, 0.56f, 1};
  line->sortingOrder = 20;
  auto* ik = arm->AddComponent<IKHandle>();
  ik->alwaysUpdate = true;
  ik->rootPos = kClawRoot;
  for (int i = 0; i < kClawSegments; ++i)
    ik->segments.push_back({{kClawRoot.x, kClawRoot.y - kClawSegmentLength * (i + 1) * 0.5f}, kClawSegmentLength});
  h->clawArm = ik;
  h->handPosCurrent = {0, 14};
  GameObject* head = GameObject::Create("ClawHead", root);
  head->transform().SetPosition({0, 14, 0.1f});
  h->clawHead = head->AddComponent<eng::SpriteRenderer>();
  h->clawHead->sortingOrder = 21;
  h->clawArmOpen = ClawSprite(0);
  h->clawArmClosed = ClawSprite(1);
  h->clawArmPlace = ClawSprite(2);
  h->clawArmKnife = ClawSprite(3);
  h->clawHead->sprite = h->clawArmOpen;
  GameObject* motor = GameObject::Create("ClawMotor", root);
  h->clawArmSound = motor->AddComponent<eng::AudioSource>();
  h->clawArmSound->clip = eng::AudioClip::Load("Sounds/tutorialclawloop");
  h->clawArmSound->loop = true;
  h->clawArmSound->volume = 0;
  h->clawArmSound->playOnAwake = true;

  // The speaker and the course sign.
  GameObject* speaker = GameObject::Create("Speaker", root);
  speaker->transform().SetPosition({0, 16, 0});
  h->speakerTalker = speaker->AddComponent<Talker>();
  GameObject* sign = GameObject::Create("CourseSign", root);
  sign->transform().SetPosition({0, 22.2f, 0});
  h->courseText = sign->AddComponent<eng::TextRenderer>();
  h->courseText->size = 0.9f;
  h->courseText->width = 30;
  h->courseText->color = {0.95f, 0.8f, 0.35f, 1};
  h->courseText->sortingOrder = 30;

  // Guard turrets in their alcoves outside the room, facing into it: a body
  // that breaks through a side wall walks into their sight. And the exit door.
  const struct { Vector2 pos; float facing; } turrets[] = {{{-27.5f, 0.5f}, 1}, {{26.5f, 0.5f}, -1}};
  for (const auto& t : turrets) {
    if (GameObject* go = eng::Templates::Instantiate(TurretScript::kTemplate, {t.pos.x, t.pos.y, 0}, 0, root)) {
      go->transform().SetLocalScale({t.facing, 1, 1});
      h->turrets.push_back(go->GetComponent<TurretScript>());
    }
  }
  GameObject* door = GameObject::Create("ExitDoor", root);
  door->transform().SetPosition({22.9f, -0.5f, 0.3f});
  auto* doorSprite = door->AddComponent<eng::SpriteRenderer>();
  doorSprite->sprite = Pixels(4, 30, 10, [](int x, int y) {
    return x == 0 || x == 3 || y == 0 || y == 29 ? Color{0.3f, 0.32f, 0.35f, 1} : Color{0.5f, 0.52f, 0.5f, 1};
  });
  doorSprite->sortingOrder = 4;
  h->doorAnimator = door->AddComponent<TutorialDoor>();

  // Ladders: to the ledge beside the climbing structure's shelf, and up
  // beside the small platform of the tool chapter (a post on the floor stops
  // a body walking right beside it). The cable over the obstacle: grabbed on
  // the floor right of it, travelled back ("down") over the top and let go on
  // the floor past the fence, since a walking body cannot jump.
  Climb(root, "LadderShelf", {{-22.5f, -2}, {-22.5f, 16.5f}}, true);
  Climb(root, "LadderPlatform", {{16.5f, -2}, {16.5f, 14}}, true);
  Climb(root, "ObstacleCable", {{-18, -0.5f}, {-18, 10}, {-2.5f, 10}, {-2.5f, -0.5f}, {5, -0.5f}}, false);

  BuildCanvas(h);
  return root;
}

// The barbed-wire fence the obstacle chapter drops: the layers' fence, which
// settles on the ground below it once the claw lets go.
GameObject* BuildFence(const eng::TemplateContext& ctx) {
  GameObject* go = BarbedFence::Build(ctx);
  go->AddComponent<SettleOnGround>();
  return go;
}
}  // namespace

namespace tutorial_facility {
void RegisterAll() {
  eng::Templates::Register(kTutorialFenceTemplate, BuildFence);
  TurretScript::RegisterTemplates();
  eng::Templates::Register(kTutorialStructureTemplate, BuildFacility);
  TutorialHandler::RegisterCourseType(BasicCourse::kTypeName,
                                      [](GameObject* go) { return go->AddComponent<BasicCourse>(); });
  TutorialHandler::RegisterCourseType(EscapeCourse::kTypeName,
                                      [](GameObject* go) { return go->AddComponent<EscapeCourse>(); });
  eng::Templates::Register(TerminalScript::kTemplate, TerminalScript::Build);
  // Ladders of whole lengths for the course areas, their foot at the object.
  for (int n = 1; n <= kMaxLadderLength; ++n)
    eng::Templates::Register(kLadderTemplatePrefix + std::to_string(n), [n](const eng::TemplateContext& ctx) {
      return Climb(ctx.parent, "Ladder", {{0, 0}, {0, static_cast<float>(n)}}, true, true);
    });
  TutorialHandler::RegisterCourseType(MovementCourse::kTypeName,
                                      [](GameObject* go) { return go->AddComponent<MovementCourse>(); });
  TutorialHandler::RegisterCourseType(FirstAidCourse::kTypeName,
                                      [](GameObject* go) { return go->AddComponent<FirstAidCourse>(); });
  TutorialHandler::RegisterCourseType(SandboxCourse::kTypeName,
                                      [](GameObject* go) { return go->AddComponent<SandboxCourse>(); });
  TutorialHandler::RegisterCourseType(CraftingCourse::kTypeName,
                                      [](GameObject* go) { return go->AddComponent<CraftingCourse>(); });
  CraftingCourse::RegisterTemplates();
}
}  // namespace tutorial_facility

void RegisterTutorialInstallers() {
  eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "TutorialFacility", [] { tutorial_facility::RegisterAll(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQSevenProgressTracker.Install",
                            [] { ZQSevenProgressTracker::Install(); });
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQSevenTutorialRuntime.Install",
                            [] { ZQSevenTutorialRuntime::Install(); });
}
