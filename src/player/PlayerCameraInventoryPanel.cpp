// The inventory overlay of the game scene: the radial ring of body slots around
// the use-or-wear disc, the worn-item row, the container grid beside it, and
// their per-frame animation. Sizes are canvas units of a 1080-unit-high canvas
// (docs/INVENTORY_LAYOUT.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/UITooltip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Container.h"
#include "items/InvButton.h"
#include "items/Item.h"
#include "player/InventoryPictures.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"
#include "substances/WaterContainerItem.h"

namespace {
// One block cell's outline in our pixel scale (eight pixels a unit).
eng::SpritePtr CellOutline() {
  auto tex = eng::Texture::Create(8, 8, {0, 0, 0, 0});
  tex->filterMode = eng::FilterMode::Point;
  tex->name = "cell outline";
  // One pass draws all four edges: i runs along an edge while j picks the first or last row and
  // column. The inner pixels stay transparent, so the block shows through.
  for (int i = 0; i < 8; ++i)
    for (int j : {0, 7}) {
      tex->SetPixel(i, j, {1, 1, 1, 1});
      tex->SetPixel(j, i, {1, 1, 1, 1});
    }
  // Eight pixels at eight pixels a unit make the sprite one world unit wide. The pivot is in the
  // middle, so it has to be positioned at a block's centre.
  return eng::Sprite::Create(tex, eng::Rect(0, 0, 8, 8), {0.5f, 0.5f}, 8);
}
constexpr const char* kContainerItemTemplate = "ContainerItem";
constexpr const char* kWearButtonTemplate = "GraphicWearDropButton";
constexpr float kCell = 60;         // inventory cell edge (grid pitch 66)
constexpr float kRingRadius = 216;  // between the ring's hit radii 152 and 281
constexpr float kDiscDiameter = 290;

eng::ui::RectTransform* Rect(eng::GameObject* go, eng::Vector2 pos, eng::Vector2 size,
                             eng::Vector2 anchor = {0.5f, 0.5f}) {
  auto* rt = go->AddComponent<eng::ui::RectTransform>();
  // Both anchors sit on the same point, so the size delta is the plain size and the position is an
  // offset from that point.
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

// Pass raycast as false for pictures and fill bars laid over another panel; otherwise they would
// catch the pointer in place of the panel beneath.
eng::ui::Image* Panel(const char* name, eng::GameObject* parent, eng::Vector2 pos, eng::Vector2 size, eng::Color c,
                      bool raycast = true) {
  auto* go = eng::GameObject::Create(name, parent);
  go->SetLayer(eng::LayerMask::NameToLayer("UI"));
  Rect(go, pos, size);
  auto* img = go->AddComponent<eng::ui::Image>();
  img->color = c;
  img->raycastTarget = raycast;
  return img;
}

eng::ui::Text* Label(const char* name, eng::GameObject* parent, eng::Vector2 pos, eng::Vector2 size, float fontSize) {
  auto* go = eng::GameObject::Create(name, parent);
  go->SetLayer(eng::LayerMask::NameToLayer("UI"));
  Rect(go, pos, size);
  auto* t = go->AddComponent<eng::ui::Text>();
  t->fontSize = fontSize;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

InvButton* Cell(const char* name, eng::GameObject* parent, eng::Vector2 pos, int slot, float edge = kCell) {
  return PlayerCamera::MakeInventoryCell(name, parent, pos, slot, edge);
}
}  // namespace

// One inventory cell: a dark square with the item picture inside.
InvButton* PlayerCamera::MakeInventoryCell(const char* name, eng::GameObject* parent, eng::Vector2 pos, int slot,
                                           float edge) {
  auto* bg = Panel(name, parent, pos, {edge, edge}, eng::Color{1, 1, 1, 0.85f});
  bg->sprite = inventory_pictures::Plate();
  bg->type = eng::ui::Image::Type::Sliced;
  // The picture is inset by 4 units on each side and ignores the pointer, so hits land on the cell
  // that carries the button.
  auto* pic = Panel("Item", bg->gameObject(), {0, 0}, {edge - 8, edge - 8}, eng::Color::white(), false);
  bg->gameObject()->AddComponent<UITooltip>();
  auto* b = bg->gameObject()->AddComponent<InvButton>();
  b->slot = slot;
  // A slot cell shows what kind of slot it is while empty (the hands their hand).
  b->mutedSprite = bg->sprite;
  b->normalSprite = bg->sprite;
  // Only the first two slots get a hand plate, and only as normalSprite; mutedSprite stays the
  // plain plate. Template cells pass slot -1 and keep the plain plate for both.
  if (slot == 0 || slot == 1) b->normalSprite = inventory_pictures::HandPlate(slot == 0);
  b->itemImg = pic;
  // Must match the edge of the picture rectangle made above, or item pictures would be fitted to a
  // different size than their frame.
  b->maxImageSize = edge - 8;
  b->UpdateRefs();
  return b;
}

void PlayerCamera::RegisterInventoryTemplates() {
  // Both carry a button with a negative slot, so they show their refItem.
  for (const char* path : {kContainerItemTemplate, kWearButtonTemplate}) {
    // Skipping names already registered makes repeated calls harmless.
    if (eng::Templates::Exists(path)) continue;
    // The path is captured by value. It points at a string constant, so it stays valid when the
    // template is instantiated long after this function has returned.
    eng::Templates::Register(path, [path](const eng::TemplateContext& ctx) -> eng::GameObject* {
      InvButton* b = Cell(path, ctx.parent, {0, 0}, -1);
      return b->gameObject();
    });
  }
}

void PlayerCamera::BuildInventoryPanel() {
  // The canvas doubles as the built flag. A second run would create another set of objects and
  // append its cells to radialSlotButtons.
  if (inventoryCanvas) return;
  MarkPlayerBody();
  RegisterInventoryTemplates();
  if (!eng::ui::EventSystem::current()) eng::GameObject::Create("EventSystem")->AddComponent<eng::ui::EventSystem>();

  inventoryCanvas = eng::GameObject::Create("InventoryCanvas");
  inventoryCanvas->SetLayer(eng::LayerMask::NameToLayer("UI"));
  auto* canvas = inventoryCanvas->AddComponent<eng::ui::Canvas>();
  canvas->SetSortingOrder(10);
  auto* scaler = inventoryCanvas->AddComponent<eng::ui::CanvasScaler>();
  scaler->uiScaleMode = eng::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  // Matching by height alone keeps the canvas 1080 units high on every screen, while its width
  // follows the aspect ratio. HandleRadialMenu relies on this when it takes uiScale as screen
  // height over 1080.
  scaler->matchWidthOrHeight = 1;
  inventoryCanvas->AddComponent<eng::ui::GraphicRaycaster>();

  // The menu: a centred, scaled group. Its scale is the open fraction.
  auto* menuGo = eng::GameObject::Create("RadialMenu", inventoryCanvas);
  menuGo->SetLayer(eng::LayerMask::NameToLayer("UI"));
  radialMenu = Rect(menuGo, {0, 0}, {600, 600});
  // Starts at the same small scale that closing eases towards, so the first opening grows like the
  // later ones.
  menuGo->transform().SetLocalScale({0.01f, 0.01f, 1});

  radialCircle = Panel("RadialCenter", menuGo, {0, 0}, {kDiscDiameter, kDiscDiameter},
                       eng::Color{0, 0, 0, 0.66f});
  radialCircle->sprite = inventory_pictures::Disc();
  radialCircle->gameObject()->SetTag("RadialCenter");
  radialText = Label("RadialText", menuGo, {0, 0}, {260, 60}, 30);
  radialText->SetText(Locale::GetOther("inventory"));

  // The body must be set before the panel is built: without one, n is 0 and the ring gets no slot
  // cells.
  const int n = body ? static_cast<int>(body->slots.size()) : 0;
  // The angle runs from pi down to 0, so the cells cover the upper half of an ellipse. With five
  // slots, slot 0 lands at (-216, 20), slot 2 at about (0, 214) and slot 4 at (216, 20). The max
  // in the divisor keeps a single slot from dividing by zero.
  for (int i = 0; i < n; ++i) {
    // Slot 0 at the left, going clockwise over the top.
    const float a = std::numbers::pi_v<float> * (1.0f - static_cast<float>(i) / std::max(1, n - 1));
    char name[32];
    std::snprintf(name, sizeof name, "Slot%d", i);
    InvButton* b = Cell(name, menuGo, {kRingRadius * std::cos(a), kRingRadius * std::sin(a) * 0.9f + 20}, i);
    b->centerButtons = true;
    radialSlotButtons.push_back(b);
  }
  for (int i = 0; i < 2; ++i)
    radialEdgeImages.push_back(Panel(i == 0 ? "EdgeLeft" : "EdgeRight", menuGo, {i == 0 ? -300.0f : 300.0f, 0},
                                     {6, 560}, eng::Color{1, 1, 1, 0}, false));

  weightText = Label("WeightText", menuGo, {0, 320}, {400, 40}, 26);
  auto* drain = Panel("LiquidDrain", menuGo, {-200, -250}, {90, 90}, eng::Color{0.1f, 0.25f, 0.5f, 0.8f});
  Label("Text", drain->gameObject(), {0, 0}, {90, 90}, 18)->SetText(Locale::GetOther("pourout"));
  // HandleRadialMenu finds this child by the name "Fill" to set the level, so the name must stay
  // the same in both places.
  auto* fill = Panel("Fill", drain->gameObject(), {0, 0}, {80, 80}, eng::Color{0.3f, 0.6f, 1, 0.6f}, false);
  fill->type = eng::ui::Image::Type::Filled;
  fill->fillMethod = eng::ui::Image::FillMethod::Vertical;
  liquidDrainObject = drain->gameObject();
  liquidDrainObject->SetActive(false);
  customizeOpenObject = Panel("Customize", menuGo, {200, -250}, {90, 90}, eng::Color{0.35f, 0.3f, 0.1f, 0.8f})
                            ->gameObject();
  customizeOpenObject->SetActive(false);

  auto* wear = eng::GameObject::Create("WearPopulate", menuGo);
  // A rectangle without size, used only as the origin from which UpdateWearables lays out its
  // rows.
  wearPopulate = Rect(wear, {0, -360}, {0, 0});

  // The container panel: right of the ring, 3 columns of 66 units, 12 rows tall.
  auto* cont = Panel("ContainerMenu", inventoryCanvas, {560, 0}, {220, 900}, eng::Color{0.05f, 0.05f, 0.07f, 0.8f});
  containerMenu = cont->gameObject();
  containerMenu->SetTag("ContainerBack");
  containerIcon = Panel("Icon", containerMenu, {-70, 410}, {36, 36}, eng::Color::white(), false);
  containerText = Label("Text", containerMenu, {25, 410}, {150, 36}, 22);
  containerFill = Panel("Fill", containerMenu, {0, 380}, {200, 8}, eng::Color{0.8f, 0.6f, 0.75f, 1}, false);
  containerFill->type = eng::ui::Image::Type::Filled;
  containerFill->fillMethod = eng::ui::Image::FillMethod::Horizontal;
  auto* pop = eng::GameObject::Create("ContPopulate", containerMenu);
  // Half of the three 66-unit columns is 99, so starting at -99 centres the grid. With the 34.5
  // offset used in RepopulateContainer, the column centres fall at -64.5, 1.5 and 67.5.
  contPopulate = Rect(pop, {-99, 360}, {0, 0});
  containerMenu->SetActive(false);
  // Left inactive on purpose: HandleRadialMenu takes the switch to active as the moment of opening
  // and fills the worn-item row then.
  menuGo->SetActive(false);

  // The dragged item's picture, above every panel; anchored at the lower-left
  // corner so its position is the pointer in canvas units.
  auto* drag = eng::GameObject::Create("DragImage", inventoryCanvas);
  drag->SetLayer(eng::LayerMask::NameToLayer("UI"));
  Rect(drag, {0, 0}, {64, 64}, {0, 0});
  dragImage = drag->AddComponent<eng::ui::Image>();
  dragImage->raycastTarget = false;
  drag->SetActive(false);

  // World aids: the throw arc, the hover outline and the drag marker at the body.
  auto* arc = eng::GameObject::Create("ThrowLine");
  throwRenderer = arc->AddComponent<eng::LineRenderer>();
  throwRenderer->SetPositionCount(40);
  throwRenderer->startWidth = 0.08f;
  throwRenderer->endWidth = 0.02f;
  throwRenderer->startColor = eng::Color{1, 1, 1, 0.7f};
  throwRenderer->endColor = eng::Color{1, 1, 1, 0};
  throwRenderer->sortingOrder = 500;
  throwRenderer->SetEnabled(false);
  auto* hover = eng::GameObject::Create("HoverSquare");
  hoverSquare = hover->AddComponent<eng::SpriteRenderer>();
  hoverSquare->color = eng::Color{1, 1, 1, 0.35f};
  hoverSquare->sortingOrder = WorldGeneration::kChunkSortingOrder + 1;  // over the blocks it outlines
  hoverSquare->SetEnabled(false);
  defaultHoverSquareSprite = CellOutline();
  auto* marker = eng::GameObject::Create("PlayerDragIndicator");
  playerDragIndicator = marker->AddComponent<eng::SpriteRenderer>();
  // Fully transparent at first, since HandleRadialMenu eases the alpha onward from its current
  // value.
  playerDragIndicator->color = eng::Color{0, 0, 0, 0};
  playerDragIndicator->SetEnabled(false);
}

// The open fraction, about 0.01 when closed and near 1 when open; 0 before the panel is built.
float PlayerCamera::RadialScale() const { return radialMenu ? radialMenu->transform().localScale().x : 0; }

void PlayerCamera::HandleRadialMenu() {
  if (!radialMenu) return;
  // Unscaled time keeps the panels animating at the same pace whatever the game speed.
  const float dt = eng::Time::unscaledDeltaTime();
  // The menu stands halfway between the body's screen point and the screen centre.
  eng::Vector2 centre{eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f};
  if (body) {
    if (const eng::Camera* cam = GetComponent<eng::Camera>()) {
      eng::Vector3 s = cam->WorldToScreenPoint(body->transform().position());
      centre = (centre + eng::Vector2{s.x, s.y}) * 0.5f;
    }
  }
  // Screen pixels per canvas unit, for example 1.333 at a height of 1440.
  uiScale = static_cast<float>(eng::Screen::height()) / 1080.0f;
  // The centre is kept in screen pixels, while the anchored position below is in canvas units from
  // the middle of the screen. At 1920 by 1080 with the body at pixel (1160, 540), the centre is
  // (1060, 540) and the anchored offset (100, 0).
  radialMenuCentre = centre;
  radialMenu->SetAnchoredPosition((centre - eng::Vector2{eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f}) /
                                  uiScale);
  // While trading the ring stands beside the trade panel (its cells find the pointer around its centre).
  // Where the screen is narrower than 16:9 the ring comes in to stay whole and the panel, narrowed
  // to fit, stays between the ring and the left edge (reference units, the canvas scales by height).
  if (TradeMenuOpen()) {
    // Half the canvas width in units: 960 at 1920 by 1080, but 675 at 1280 by 1024.
    const float half = 540.0f * eng::Screen::width() / std::max(1, eng::Screen::height());
    // Before the scoot amount is taken off, a half width of 960 leaves the ring at 571, while 675
    // pulls it in to 415.
    const eng::Vector2 beside{std::min(571.0f, half - 260) - traderPlayerInventoryScootAmount, 0};
    radialMenu->SetAnchoredPosition(beside);
    if (auto* panel = tradeMenu->GetComponent<eng::ui::RectTransform>()) {
      // The room for the trade panel runs from 20 units inside the left edge to 250 left of the
      // ring's centre. With half at 675 and no scoot that is -655 to 165, or 820 units, so the
      // 1060-unit panel is scaled to about 0.77.
      const float left = -half + 20, right = beside.x - 250;
      const float scale = std::clamp((right - left) / 1060.0f, 0.5f, 1.0f);
      // Prefers -330 but keeps both panel edges inside the room; in the narrow example above both
      // limits meet at -245. The inner max keeps the upper limit from dropping below the lower
      // one, which std::clamp does not allow. When even half scale is too wide, the left edge
      // wins.
      const float x = std::clamp(-330.0f, left + 530 * scale, std::max(left + 530 * scale, right - 530 * scale));
      if (panel->anchoredPosition().x != x) panel->SetAnchoredPosition({x, 40});
      if (panel->transform().localScale().x != scale) panel->transform().SetLocalScale({scale, scale, 1});
    }
    // Has to be set again because the ring has moved; the offset in canvas units is turned back
    // into pixels.
    radialMenuCentre = eng::Vector2{eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f} + beside * uiScale;
  }
  if (containerMenu) {
    auto* crt = containerMenu->GetComponent<eng::ui::RectTransform>();
    // Runs after the trade placement, so the container grid follows the ring's final position for
    // this frame.
    crt->SetAnchoredPosition(radialMenu->anchoredPosition() + eng::Vector2{560, 0});
  }

  if (containerMenu && containerMenu->activeSelf()) {
    float s = containerMenu->transform().localScale().x;
    // Covers a share of the remaining distance each frame, about 13 percent at 60 frames a second.
    // The clamp makes a very long frame land exactly on 1 and not overshoot.
    s += (1 - s) * std::clamp(dt * 8, 0.0f, 1.0f);
    containerMenu->transform().SetLocalScale({s, s, 1});
    if (currentContainer) UpdateContainerInfoText();
  }
  // Done before the open test below, so the ring starts closing in the same frame.
  if (CraftingPanelOpen()) radialOpen = false;

  eng::GameObject* menuGo = radialMenu->gameObject();
  float s = RadialScale();
  if (radialOpen) {
    s += (1 - s) * std::clamp(dt * 8, 0.0f, 1.0f);
    menuGo->transform().SetLocalScale({s, s, 1});
    // Happens once per opening. The worn-item row is rebuilt here and not on the following frames.
    if (!menuGo->activeSelf()) {
      menuGo->SetActive(true);
      UpdateWearables();
    }
    // The marker gives way to the open ring. Its alpha is zeroed as well, so it fades in from
    // nothing once the ring closes.
    if (playerDragIndicator) {
      playerDragIndicator->SetEnabled(false);
      playerDragIndicator->color = eng::Color{0, 0, 0, 0};
    }
    WaterContainerItem* water = dragItem ? dragItem->GetComponent<WaterContainerItem>() : nullptr;
    // The pour-out target appears only while a container that still holds liquid is being dragged,
    // and not during a trade.
    const bool drain = water && water->CurrentTotal() > 0 && !TradeMenuOpen();
    liquidDrainObject->SetActive(drain);
    if (drain)
      if (auto* f = liquidDrainObject->transform().Find("Fill"))
        if (auto* img = f->gameObject()->GetComponent<eng::ui::Image>())
          img->SetFillAmount(water->Capacity() > 0 ? water->CurrentTotal() / water->Capacity() : 0);
    customizeOpenObject->SetActive(dragItem != nullptr);
    if (body) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "<alpha=#FF>%s<alpha=#66>/<alpha=#88>%s<alpha=#66>u",
                    eng::FormatNumber(body->totalEncumberance, "0.##").c_str(),
                    eng::FormatNumber(body->maxEncumberance, "0.##").c_str());
      weightText->SetText(buf);
    }
    for (InvButton* b : radialSlotButtons) b->UpdateGraphic();
  } else {
    // Closes at twice the opening rate. The scale only approaches 0.01, so the test below cuts off
    // at 0.05, which a fully open ring reaches after about 11 frames at 60 a second.
    s += (0.01f - s) * std::clamp(dt * 16, 0.0f, 1.0f);
    menuGo->transform().SetLocalScale({s, s, 1});
    if (s < 0.05f && menuGo->activeSelf()) {
      menuGo->SetActive(false);
      // An open container goes with the ring, at the moment the ring is switched off.
      if (currentContainer) CloseContainer();
    }
    if (playerDragIndicator && body) {
      const eng::Vector3 bp = body->transform().position();
      playerDragIndicator->transform().SetPosition(bp);
      float target = 0;
      if (dragItem && body->standing) {
        const eng::Vector2 w = PointerWorld();
        // The marker is stronger the nearer the pointer is to the body: 0.65 at 5 units. Past
        // about 14.3 units the target is negative, and the alpha test below then hides the marker.
        target = 1 - 0.07f * eng::Vector2::Distance({bp.x, bp.y}, w);
      }
      eng::Color c = playerDragIndicator->color;
      c = eng::Color{1, 1, 1, c.a + (target - c.a) * std::clamp(dt * 6, 0.0f, 1.0f)};
      playerDragIndicator->color = c;
      playerDragIndicator->SetEnabled(c.a > 0.001f);
    }
  }
}

void PlayerCamera::OpenContainer(Item* container) {
  PlayBackpackSound();
  if (currentContainer) ClearContainer();
  currentContainer = container;
  containerMenu->SetActive(true);
  // Restarts the growth that HandleRadialMenu drives, also when one container replaces another.
  // currentContainer must already be set here, since RepopulateContainer reads its items from it.
  containerMenu->transform().SetLocalScale({0.01f, 0.01f, 1});
  RepopulateContainer();
}

// Removes the cells only. currentContainer stays set, so RepopulateContainer can clear and refill
// the same container.
void PlayerCamera::ClearContainer() {
  for (eng::GameObject* go : containerUnloadButtons) {
    // Switched off before being destroyed, so an old cell cannot show or take the pointer beside
    // its replacement even if destruction comes later.
    go->SetActive(false);
    eng::Engine::Destroy(go);
  }
  containerUnloadButtons.clear();
}

void PlayerCamera::CloseContainer() {
  ClearContainer();
  if (containerMenu) containerMenu->SetActive(false);
  currentContainer = nullptr;
}

void PlayerCamera::RepopulateContainer() {
  ClearContainer();
  if (!currentContainer || !contPopulate) return;
  UpdateContainerInfoText();
  // The contents are the child objects of the container's own transform, and their order there
  // decides the cell order.
  eng::Transform& ct = currentContainer->transform();
  const int n = ct.childCount();
  float squeeze = 1;
  // Three columns of 12 rows hold 36 cells at full size. Beyond that the rows are pressed
  // together: 40 children need 14 rows, so squeeze is 1 / 1.2, about 0.83, and the rows take 770
  // units against the 792 of a full grid.
  if (n > 36) {
    const int rows = (n + 2) / 3;
    squeeze = 1.0f / (1.0f + 0.1f * static_cast<float>(rows - 12));
  } else if (n == 0) {
    return;
  }
  // Counts placed cells separately from children, so a child without an Item leaves no gap in the
  // grid.
  int k = 0;
  for (int ci = 0; ci < n; ++ci) {
    Item* item = ct.GetChild(ci)->gameObject()->GetComponent<Item>();
    if (!item) continue;
    eng::GameObject* go = eng::Templates::Instantiate(kContainerItemTemplate, {}, 0, contPopulate->gameObject());
    if (!go) break;
    auto* rt = go->GetComponent<eng::ui::RectTransform>();
    // Cell 4 sits in column 1, row 1, at (100.5, -100.5) when nothing is squeezed. Squeezing
    // changes heights and vertical positions only; the columns keep their width.
    rt->SetAnchoredPosition({static_cast<float>(k % 3) * 66 + 34.5f, squeeze * (-34.5f - static_cast<float>(k / 3) * 66)});
    if (squeeze < 1) rt->SetSizeDelta({rt->sizeDelta().x, rt->sizeDelta().y * squeeze});
    auto* b = go->GetComponent<InvButton>();
    // The item has to be assigned before the refresh calls, because a template cell has no slot to
    // take its item from.
    b->refItem = item;
    b->UpdateRefs();
    b->UpdateGraphic();
    containerUnloadButtons.push_back(go);
    ++k;
  }
}

void PlayerCamera::UpdateContainerInfoText() {
  Container* c = currentContainer ? currentContainer->container() : nullptr;
  if (!c) return;
  const float held = c->GetHoldingWeight();
  containerText->SetText(eng::FormatNumber(held, "0.##") + "/" + eng::FormatNumber(c->maxWeight, "0.##") + "u");
  // A container without a weight limit above zero shows an empty bar, which avoids the division by
  // zero.
  containerFill->SetFillAmount(c->maxWeight > 0 ? held / c->maxWeight : 0);
  if (auto* sr = currentContainer->sprite(); sr && sr->sprite) {
    containerIcon->sprite = sr->sprite;
    containerIcon->GetComponent<eng::ui::RectTransform>()->SetSizeDelta(
        ImageSizeDelta({sr->sprite->rect.width, sr->sprite->rect.height}, 4, 36));
  }
}

void PlayerCamera::UpdateWearables() {
  for (eng::GameObject* go : unwearButtons) {
    go->SetActive(false);
    eng::Engine::Destroy(go);
  }
  unwearButtons.clear();
  // Both lists are emptied before the body check, so losing the body leaves no stale cells or
  // items behind.
  wearableCells.clear();
  if (!body) return;
  wearableCells = body->GetAllWearables();
  if (!wearPopulate) return;
  const int n = static_cast<int>(wearableCells.size());
  for (int i = 0; i < n; ++i) {
    eng::GameObject* go = eng::Templates::Instantiate(kWearButtonTemplate, {}, 0, wearPopulate->gameObject());
    if (!go) break;
    // The number of cells in this row, at most 10, used to centre it. With 13 worn items the first
    // row spans -495 to 495, and the second has 3 cells at -110, 0 and 110, one row lower at -110.
    const int m = std::min(n - 10 * (i / 10), 10);
    go->GetComponent<eng::ui::RectTransform>()->SetAnchoredPosition(
        {static_cast<float>(i % 10) * 110 - 55.0f * static_cast<float>(m - 1), -static_cast<float>(i / 10) * 110});
    auto* b = go->GetComponent<InvButton>();
    b->refItem = wearableCells[static_cast<size_t>(i)];
    b->UpdateRefs();
    b->UpdateGraphic();
    unwearButtons.push_back(go);
  }
}
