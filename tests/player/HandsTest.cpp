#include <gtest/gtest.h>

#include "engine/render/Light2D.h"

#include <cmath>

#include "body/Limb.h"
#include "core/Locale.h"
#include "core/ZQInput.h"
#include "core/ZQPrefs.h"
#include "engine/core/Layers.h"
#include "engine/gui/Stacking.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiDropdown.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Container.h"
#include "items/InvButton.h"
#include "items/InventorySlot.h"
#include "items/BatteryItem.h"
#include "items/UsableObject.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "player/GlobalDark.h"
#include "player/PauseHandler.h"
#include "player/PlayerFixture.h"
#include "core/UIUtil.h"
#include "engine/render/Camera.h"
#include "run/MP3Menu.h"
#include "engine/physics/Rigidbody2D.h"

namespace playertest {
namespace {

// The hands driven through the scripted pointer: positions are screen pixels
// from the bottom-left, the gesture is the "iteminteract" bind (right button).
class HandsTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    ItemTemplates::RegisterAll();  // the real catalogue's item templates
    for (auto* r : world->renderChunks)
      if (r) r->SetEnabled(true);  // the chunks around the player are shown, so loose items are awake
    step(120);                     // the camera settles on the body
    eng::ui::Canvas::ForceUpdateCanvases();
  }
  // Points at a world position for a frame and runs the world hover, as the controller does.
  UsableObject* HoverAt(eng::Vector2 world) {
    GlobalDark::main->SetTooltip("", "");
    Point(Screen(world));
    step();
    UsableObject* usable = nullptr;
    pc->cursor = 0;
    pc->HandleWorldHover(usable);
    return usable;
  }
  eng::Vector2 Screen(eng::Vector2 world) {
    eng::Vector3 s = pc->GetComponent<eng::Camera>()->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  eng::Vector2 BodyPos() {
    eng::Vector3 p = body->transform().position();
    return {p.x, p.y};
  }
  static eng::Vector2 Centre(eng::Component* ui) {
    eng::Rect r = ui->GetComponent<eng::ui::RectTransform>()->worldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void Point(eng::Vector2 p) { in().SetMousePosition(p); }
  // Press at `from`, move to `to` over a few frames, release there.
  void Drag(eng::Vector2 from, eng::Vector2 to) {
    Point(from);
    step();
    in().PressMouseButton(1);
    step();
    for (int i = 1; i <= 3; ++i) {
      Point(from + (to - from) * (static_cast<float>(i) / 3));
      step();
    }
    in().ReleaseMouseButton(1);
    step();
  }
  void OpenInventory() {
    if (!pc->radialOpen) Tap(eng::KeyCode::Tab);
    step(60);  // the ring grows to full size
    eng::ui::Canvas::ForceUpdateCanvases();
    ASSERT_GT(pc->RadialScale(), 0.99f);
  }
  Item* Real(const std::string& id, eng::Vector2 at) {
    eng::GameObject* go = eng::Templates::Instantiate(id, at, 0);
    return go ? go->GetComponent<Item>() : nullptr;
  }
  eng::GameObject* ParentOf(Item* item) {
    eng::Transform* p = item->transform().parent();
    return p ? p->gameObject() : nullptr;
  }
  void Wall(eng::Vector2 centre, eng::Vector2 size) {
    auto* go = eng::GameObject::Create("Wall");
    go->SetLayer(eng::LayerMask::NameToLayer("Ground"));
    go->transform().SetPosition(centre);
    go->AddComponent<eng::BoxCollider2D>()->SetSize(size);
  }
};

TEST_F(HandsTest, TheRingsCellsAndCentreHaveTheirPictures) {
  OpenInventory();
  ASSERT_NE(pc->radialCircle->sprite, nullptr);  // a disc, not a square
  EXPECT_EQ(pc->radialCircle->sprite->texture->GetPixel(0, 0).a, 0);  // its corner is clear
  for (InvButton* b : pc->radialSlotButtons) {
    ASSERT_NE(b->image, nullptr);
    EXPECT_NE(b->image->sprite, nullptr) << b->slot;
  }
  // An empty hand shows its hand mark; a held item puts the plain plate under it.
  InvButton* hand = pc->radialSlotButtons.at(0);
  EXPECT_NE(hand->image->sprite, pc->radialSlotButtons.at(2)->image->sprite);
  EXPECT_NE(hand->normalSprite->name, pc->radialSlotButtons.at(1)->normalSprite->name);  // left and right
  Item* it = Real("bandage", BodyPos());
  body->PickUpItem(it, 0, true);
  step(2);
  EXPECT_EQ(hand->image->sprite, hand->mutedSprite);
}

TEST_F(HandsTest, PickUpFromTheWorldIntoAHandAndTheRefusals) {
  OpenInventory();
  InvButton* hand = pc->radialSlotButtons.at(0);
  const eng::Vector2 b = BodyPos();

  Item* near = Real("bandage", b + eng::Vector2{2, 0});
  ASSERT_NE(near, nullptr);
  step();
  Drag(Screen(b + eng::Vector2{2, 0}), Centre(hand));
  EXPECT_EQ(body->GetItem(0), near);

  struct Case {
    eng::Vector2 offset;
    bool wall;
    const char* alert;
  };
  for (const Case& c : {Case{{12, 0}, false, "alertitemfar"}, Case{{-4, 0}, true, "alertitemblocked"}}) {
    SCOPED_TRACE(c.alert);
    body->DropItem(0);
    if (c.wall) Wall(b + eng::Vector2{-2, 0}, {0.5f, 4});
    Item* item = Real("bandage", b + c.offset);
    step();
    OpenInventory();
    Drag(Screen(b + c.offset), Centre(hand));
    EXPECT_EQ(body->GetItem(0), nullptr);
    EXPECT_EQ(ParentOf(item), nullptr);
    EXPECT_EQ(pc->alertText(), Locale::GetOther(c.alert));
  }
}

TEST_F(HandsTest, IntoAContainerSlotAndOutThroughItsGrid) {
  Item* pack = Real("smallpack", BodyPos());
  Item* bandage = Real("bandage", BodyPos());
  body->PickUpItem(pack, 1, true);
  body->PickUpItem(bandage, 0, true);
  ASSERT_EQ(body->GetItem(1), pack);
  OpenInventory();
  InvButton* packCell = pc->radialSlotButtons.at(1);

  Drag(Centre(pc->radialSlotButtons.at(0)), Centre(packCell));
  EXPECT_EQ(ParentOf(bandage), pack->gameObject());
  EXPECT_EQ(body->GetItem(0), nullptr);

  // A press and release without movement on the bag opens its grid.
  Drag(Centre(packCell), Centre(packCell));
  EXPECT_EQ(pc->currentContainer, pack);
  ASSERT_TRUE(pc->containerMenu->activeSelf());
  ASSERT_EQ(pc->containerUnloadButtons.size(), 1u);
  step(30);
  eng::ui::Canvas::ForceUpdateCanvases();
  InvButton* stored = pc->containerUnloadButtons[0]->GetComponent<InvButton>();
  EXPECT_EQ(stored->GetItem(), bandage);

  // Out into the world: it lies free again and the grid is empty.
  Drag(Centre(stored), Screen(BodyPos() + eng::Vector2{-8, -4}));  // clear of the ring
  EXPECT_NE(ParentOf(bandage), pack->gameObject());
  EXPECT_FALSE(body->HoldingItem(bandage));
  EXPECT_TRUE(pc->containerUnloadButtons.empty());
}

TEST_F(HandsTest, WearOnTheCentreAndTakeOffFromTheWornRow) {
  Item* pack = Real("smallpack", BodyPos() + eng::Vector2{1.5f, 0});
  step();
  OpenInventory();
  Drag(Screen(BodyPos() + eng::Vector2{1.5f, 0}), Centre(pc->radialCircle));
  ASSERT_TRUE(body->HasWearable(pack));
  ASSERT_EQ(pc->unwearButtons.size(), 1u);
  eng::ui::Canvas::ForceUpdateCanvases();
  InvButton* worn = pc->unwearButtons[0]->GetComponent<InvButton>();
  EXPECT_EQ(worn->GetItem(), pack);

  // Releasing it on the centre again changes nothing; over the world it comes off.
  Drag(Centre(worn), Centre(pc->radialCircle));
  EXPECT_TRUE(body->HasWearable(pack));
  eng::ui::Canvas::ForceUpdateCanvases();
  worn = pc->unwearButtons.at(0)->GetComponent<InvButton>();
  Drag(Centre(worn), Screen(BodyPos() + eng::Vector2{-8, -4}));
  EXPECT_FALSE(body->HasWearable(pack));
  EXPECT_TRUE(pc->unwearButtons.empty());
}

TEST_F(HandsTest, TheCentreUsesWhatLiesUnderThePointerOnceTheRingIsOpenEnough) {
  int uses = 0;
  Item* pill = SpawnItem("testpill", true, false, &uses);
  body->PickUpItem(pill, 0, true);
  OpenInventory();
  const eng::Vector2 centre = Centre(pc->radialCircle);

  // While dragging over the disc the caption names the use and the disc lights.
  Point(Centre(pc->radialSlotButtons.at(0)));
  step();
  in().PressMouseButton(1);
  step();
  Point(centre);
  step(2);
  EXPECT_EQ(pc->radialText->text(), Locale::GetOther("dragheretouse"));
  EXPECT_NEAR(pc->radialCircle->color.r, 0.4f, 1e-4f);
  in().ReleaseMouseButton(1);
  step();
  EXPECT_EQ(uses, 1);
  EXPECT_EQ(body->GetItem(0), pill);  // used in place, still held

  // A ring slot under the pointer is not the centre: the item moves instead.
  Drag(Centre(pc->radialSlotButtons.at(0)), Centre(pc->radialSlotButtons.at(1)));
  EXPECT_EQ(uses, 1);
  EXPECT_EQ(body->GetItem(1), pill);

  // Below the leniency (the ring still opening) the centre takes nothing.
  PlayerCamera::inventoryUseLeniency = 0.95f;
  pc->radialMenu->transform().SetLocalScale({0.9f, 0.9f, 1});
  pc->radialOpen = true;
  Point(Centre(pc->radialSlotButtons.at(1)));
  step();
  in().PressMouseButton(1);
  pc->radialMenu->transform().SetLocalScale({0.9f, 0.9f, 1});
  step();
  Point(centre);
  pc->radialMenu->transform().SetLocalScale({0.9f, 0.9f, 1});
  in().ReleaseMouseButton(1);
  step();
  EXPECT_EQ(uses, 1);
}

TEST_F(HandsTest, ThrowLineShowsWhereTheItemFlies) {
  eng::Physics2D::SetGravity({0, -20});
  Item* bandage = Real("bandage", BodyPos());
  body->PickUpItem(bandage, body->handSlot, true);
  Point(Screen(BodyPos() + eng::Vector2{6, 4}));
  step();
  in().PressKey(eng::KeyCode::T);
  step(5);
  EXPECT_FALSE(pc->throwRenderer->enabled());  // below the 0.15 charge
  step(40);
  ASSERT_TRUE(pc->throwRenderer->enabled());
  const std::vector<eng::Vector3> arc = pc->throwRenderer->positions();
  ASSERT_GE(arc.size(), 20u);
  // Full force: the line's first step is the launch velocity.
  const eng::Vector2 v = body->ThrowVelocity(bandage, 1);
  const float dt = eng::Time::fixedDeltaTime();
  EXPECT_NEAR(arc[1].x - arc[0].x, v.x * dt, 1e-3f);
  in().ReleaseKey(eng::KeyCode::T);
  step();
  ASSERT_FALSE(body->HoldingItem(bandage));
  // After the throw the item follows the drawn arc (within a tolerance for drag and the launch frame).
  const eng::Vector3 start = bandage->transform().position();
  step(12, dt);
  const eng::Vector3 p = bandage->transform().position();
  const eng::Vector2 moved{p.x - start.x, p.y - start.y};
  const eng::Vector2 drawn{arc[12].x - arc[0].x, arc[12].y - arc[0].y};
  EXPECT_NEAR(moved.x, drawn.x, 0.25f * std::fabs(drawn.x) + 0.2f);
  EXPECT_NEAR(moved.y, drawn.y, 0.25f * std::fabs(drawn.y) + 0.2f);
}

TEST_F(HandsTest, HoverNamesThePlayerInKoreanAfterTheSwitch) {
  GlobalDark::CheckForDark();
  ASSERT_NE(GlobalDark::main, nullptr);
  ZQPrefs::SetString("zq.locale.selected", "ko-KR");
  Locale::ClearCurrent();
  Point(Screen(BodyPos()));
  step();
  // The hover writes the pair in the frame's update; the fade object draws and clears it later.
  UsableObject* usable = nullptr;
  pc->HandleWorldHover(usable);
  EXPECT_EQ(GlobalDark::main->tooltipText.first, "당신");
  EXPECT_EQ(GlobalDark::main->tooltipText.second, "당신입니다. 누르면 인벤토리가 열립니다.");
  EXPECT_EQ(pc->cursor, 4);
  // With the inventory ring open the body is its centre: no tooltip over the ring's label.
  GlobalDark::main->tooltipText = {};
  pc->radialOpen = true;
  pc->HandleWorldHover(usable);
  EXPECT_EQ(GlobalDark::main->tooltipText.first, "");
  EXPECT_EQ(pc->cursor, 4);
  pc->radialOpen = false;
  ZQPrefs::SetString("zq.locale.selected", "EN");
  Locale::ClearCurrent();
}

// A mouse left at rest beside the body stays where it is: the pointer does not move to the middle
// of the screen, where the body stands, and the body's "That's you" tooltip does not appear.
TEST_F(HandsTest, AMouseAtRestBesideTheBodyStaysThere) {
  GlobalDark::CheckForDark();
  ASSERT_NE(GlobalDark::main, nullptr);
  const eng::Vector2 at = Screen(BodyPos() + eng::Vector2{4, 2.5f});
  Point(at);
  step(300);  // 5 s at rest
  EXPECT_EQ(ZQInput::mousePosition().x, at.x);
  EXPECT_EQ(ZQInput::mousePosition().y, at.y);
  GlobalDark::main->SetTooltip("", "");
  UsableObject* usable = nullptr;
  pc->HandleWorldHover(usable);
  EXPECT_NE(GlobalDark::main->tooltipText.first, Locale::GetOther("you"));
}

TEST_F(HandsTest, NothingInTheWorldIsHoveredUnderThePauseScreen) {
  GlobalDark::CheckForDark();
  eng::GameObject::Create("PauseCanvas")->AddComponent<PauseHandler>();
  Point(Screen(BodyPos()));
  step();
  const PlayerCamera::UiHits none;
  UsableObject* usable = nullptr;
  GlobalDark::main->tooltipText = {};
  pc->HandleMouseOver(none, usable);
  EXPECT_EQ(GlobalDark::main->tooltipText.first, Locale::GetOther("you"));
  PauseHandler::TogglePause();
  GlobalDark::main->tooltipText = {};
  pc->HandleMouseOver(none, usable);
  EXPECT_EQ(GlobalDark::main->tooltipText.first, "");
  PauseHandler::TogglePause();
}

TEST_F(HandsTest, BlocksAndFluidsInTotalDarknessAreNotNamed) {
  GlobalDark::CheckForDark();
  ASSERT_NE(GlobalDark::main, nullptr);
  GlobalDark* dark = GlobalDark::main;
  auto hoverAt = [&](eng::Vector2 world) { HoverAt(world); };
  const eng::Vector2 b = BodyPos();
  // Beyond the reach of the body's own eye light.
  const eng::Vector2Int cell = world->WorldToBlockPos(b + eng::Vector2{12, -1});
  world->Cell(cell.x, cell.y) = 1;
  const auto info = WorldGeneration::GetBlockInfo(1);
  ASSERT_TRUE(info);
  const eng::Vector2 cellCentre = world->BlockToWorldPos(cell);
  Wall(cellCentre, {0.9f, 0.9f});
  const eng::Vector2 air = b + eng::Vector2{-12, 2};
  const eng::Vector2Int wet = world->WorldToBlockPos(air);
  FluidManager::main->SetLiquid(wet.x, wet.y, liquid::kWater);
  ASSERT_LT(eng::Light2D::LightAt(cellCentre).r, 0.01f);
  ASSERT_LT(eng::Light2D::LightAt(air).r, 0.01f);
  // A lit layer whose light is out: the frame draws both black, and neither is named.
  auto* sky = eng::GameObject::Create("Layer Light")->AddComponent<eng::Light2D>();
  sky->lightType = eng::Light2DType::Global;
  sky->intensity = 0;
  struct Case {
    float light;
    bool named;
  };
  for (Case c : {Case{0, false}, Case{0.01f, false}, Case{0.3f, true}}) {
    SCOPED_TRACE(c.light);
    sky->intensity = c.light;
    hoverAt(cellCentre);
    EXPECT_EQ(dark->tooltipText.first, c.named ? info->name : std::string());
    hoverAt(air);
    EXPECT_EQ(dark->tooltipText.first, c.named ? Locale::GetOther("water") : std::string());
  }
  // A lamp in the dark names what it reaches.
  sky->intensity = 0;
  auto* lamp = eng::GameObject::Create("Lamp")->AddComponent<eng::Light2D>();
  lamp->transform().SetPosition(cellCentre);
  lamp->pointLightOuterRadius = 2;
  lamp->intensity = 1;
  hoverAt(cellCentre);
  EXPECT_EQ(dark->tooltipText.first, info->name);
}

TEST_F(HandsTest, WorldHoverNamesBlocksFluidsAndUsableObjects) {
  GlobalDark::CheckForDark();
  ASSERT_NE(GlobalDark::main, nullptr);
  GlobalDark* dark = GlobalDark::main;
  auto hoverAt = [&](eng::Vector2 world) { return HoverAt(world); };
  const eng::Vector2 b = BodyPos();

  // A block with a damage record: 12.5 % left rounds to the even 12.
  const eng::Vector2Int cell = world->WorldToBlockPos(b + eng::Vector2{3, -1});
  world->Cell(cell.x, cell.y) = 1;
  const auto info = WorldGeneration::GetBlockInfo(1);
  ASSERT_TRUE(info && info->health > 0);
  const eng::Vector2 cellCentre = world->BlockToWorldPos(cell);
  Wall(cellCentre, {0.9f, 0.9f});
  hoverAt(cellCentre);
  EXPECT_EQ(dark->tooltipText, std::make_pair(info->name, std::string()));
  EXPECT_EQ(pc->cursor, 2);
  EXPECT_TRUE(pc->hoverSquare->enabled());
  EXPECT_EQ(pc->hoverSquare->sprite, pc->defaultHoverSquareSprite);
  world->DamageBlock(cell, info->health * 0.875f, false, false, true);
  hoverAt(cellCentre);
  EXPECT_EQ(dark->tooltipText.second, "12%");

  // Fluids: water carries the drinking hint, magma does not.
  const eng::Vector2 air = b + eng::Vector2{-3, 2};
  const eng::Vector2Int wet = world->WorldToBlockPos(air);
  FluidManager::main->SetLiquid(wet.x, wet.y, liquid::kWater);
  hoverAt(air);
  EXPECT_EQ(dark->tooltipText.first, Locale::GetOther("water"));
  EXPECT_EQ(dark->tooltipText.second,
            Locale::GetOther("waterdsc") + "\n\n<i>" + Locale::GetOther("liquiddescription"));
  EXPECT_FALSE(pc->hoverSquare->enabled());
  FluidManager::main->SetLiquid(wet.x, wet.y, liquid::kMagma);
  hoverAt(air);
  EXPECT_EQ(dark->tooltipText, std::make_pair(Locale::GetOther("magma"), Locale::GetOther("magmadsc")));

  // A usable world object names itself and, within reach, how to use it.
  auto* go = eng::GameObject::Create("Crate");
  go->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
  go->transform().SetPosition(b + eng::Vector2{0, 3});
  go->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
  auto* building = go->AddComponent<BuildingEntity>(40.0f);
  building->skipDescriptionSet = true;
  building->fullName = "Crate";
  building->description = "A wooden crate.";
  auto* use = go->AddComponent<UsableObject>();
  use->toggleString = "Open";
  step();
  use->toggleString = "Open";  // its start took the text from the locale key
  EXPECT_EQ(hoverAt(b + eng::Vector2{0, 3}), use);
  EXPECT_EQ(dark->tooltipText.first, building->fullNameDisplay());
  EXPECT_EQ(dark->tooltipText.second, "A wooden crate.\n\n<color=#FFFFFF><sprite index=20>Open");
  EXPECT_EQ(pc->cursor, 4);
  EXPECT_TRUE(pc->hoverSquare->enabled());
  go->transform().SetPosition(b + eng::Vector2{0, 12});
  hoverAt(b + eng::Vector2{0, 12});
  EXPECT_EQ(dark->tooltipText.second, "A wooden crate.");
  EXPECT_EQ(pc->cursor, 2);

  // While unconscious nothing in the world is named.
  body->consciousness = 10;
  hoverAt(cellCentre);
  EXPECT_EQ(dark->tooltipText.first, "");
}

TEST_F(HandsTest, ABatteryDroppedOnADeviceGoesIn) {
  Item* torch = Real("flashlight", BodyPos());
  ASSERT_NE(torch->battery, nullptr);
  torch->battery->UnloadBattery(true);
  Item* cell = Real("smallbattery", BodyPos());
  cell->condition = 0.75f;
  body->PickUpItem(torch, 1, true);
  body->PickUpItem(cell, 0, true);
  step();
  OpenInventory();
  Drag(Centre(pc->radialSlotButtons.at(0)), Centre(pc->radialSlotButtons.at(1)));
  EXPECT_EQ(torch->battery->batteryType, "smallbattery");
  EXPECT_NEAR(torch->condition, 0.75f, 1e-3);  // the torch runs on it at once
  EXPECT_EQ(body->GetItem(1), torch);  // the device stays; the battery is used up
  EXPECT_EQ(body->GetItem(0), nullptr);
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// The music menu lies over the world: while the pointer is on it nothing behind
// is named, and a press there picks nothing up, the inventory ring open or not.
TEST_F(HandsTest, NothingBehindTheMusicMenuIsHoveredOrPressed) {
  GlobalDark::CheckForDark();
  ASSERT_NE(pc->mainCanvas, nullptr);
  MP3Menu* menu = MP3Menu::Open(pc->mainCanvas);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->dropdown, nullptr);
  step(2);
  auto middle = [](eng::GameObject* go) {
    eng::ui::Canvas::ForceUpdateCanvases();
    const eng::Rect r = go->GetComponent<eng::ui::RectTransform>()->worldRect();
    return eng::Vector2{r.x + r.width / 2, r.y + r.height / 2};
  };
  auto hover = [&] {
    UsableObject* usable = nullptr;
    GlobalDark::main->tooltipText = {};
    pc->HandleMouseOver(UIUtil::GetEventSystemRaycastResults(), usable);
    return GlobalDark::main->tooltipText.first;
  };
  // Under the menu's middle, then under its open list: something of the world,
  // named there while the menu is away.
  for (bool list : {false, true}) {
    SCOPED_TRACE(list ? "open list" : "menu");
    if (list) menu->dropdown->Show();
    step(2);
    const eng::Vector2 on = middle(list ? menu->dropdown->listObject() : menu->gameObject());
    const eng::Vector3 w = pc->GetComponent<eng::Camera>()->ScreenToWorldPoint({on.x, on.y, 0});
    Item* item = Real("bandage", {w.x, w.y});
    ASSERT_NE(item, nullptr);
    item->GetComponent<eng::Rigidbody2D>()->SetSimulated(false);
    menu->gameObject()->SetActive(false);
    Point(on);
    step(2);
    ASSERT_FALSE(hover().empty()) << "nothing under the pointer to hover";
    menu->gameObject()->SetActive(true);
    if (list) menu->dropdown->Show();
    step(2);
    for (bool ring : {false, true}) {
      SCOPED_TRACE(ring ? "ring open" : "ring closed");
      pc->radialOpen = ring;
      Point(on);
      step(2);
      EXPECT_EQ(hover(), "");
      // The menu (and its open list) is a panel of the stacking rule: the world's pointer is taken there.
      EXPECT_EQ(eng::Stacking::TakerAt(on), MP3Menu::kPanelName);
      in().PressMouseButton(1);
      step();
      EXPECT_EQ(pc->dragItem, nullptr);
      in().ReleaseMouseButton(1);
      step(2);
      EXPECT_FALSE(body->HoldingItem(item));
      if (list) menu->dropdown->Show();
    }
    item->gameObject()->SetActive(false);
  }
}

}  // namespace
}  // namespace playertest
