// Builder mode in a hosted session on loopback, with a raw client as player 2:
// the catalogue, placement through the authority, deleting and clearing, the
// snapshot a joining player receives, the block painter's strokes, undo and
// the plaza's erase rule, and the window's input rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "additions/ZQBuilderBlockPainter.h"
#include "additions/ZQBuilderDummy.h"
#include "additions/ZQBuilderMode.h"
#include "additions/ZQBuilderPlaced.h"
#include "additions/ZQSevenAddedElements.h"
#include "additions/ZQTealmarkBootstrap.h"
#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQInput.h"
#include "core/ZQLanguageRuntime.h"
#include "port/frontend/ZQLanguageV106.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "items/ItemsFixture.h"
#include "multiplayer/online/ZQCommandChatOverlay.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQFlyController.h"
#include "multiplayer/sync/SyncRig.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "world/BuildingEntity.h"
#include "items/Item.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;
using B = ZQBuilderMode;
using P = ZQBuilderBlockPainter;

// The game's wiring of builder mode on the multiplayer runtime object.
class BuilderTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    itemstest::ItemsTest::SetUp();
    body->SetEnabled(false);
    ZQInput::Bootstrap();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    X::Install();
    B::Install();
    ZQTealmarkBootstrap::Install();
    ZQBuilderDummy::Install();
    rtGo = ZQMultiplayerBootstrap::EnsureRuntimeAndModules();
    rt = rtGo->GetComponent<ZQMultiplayerRuntime>();
    step(1);
  }
  // Hosts and lets a raw client in as player 2.
  void Host() {
    const uint16_t port = FreePort();
    ASSERT_TRUE(rt->StartHost(port, "Host")) << S::LastError;
    c.server = c.net.Connect("127.0.0.1", port, S::ConnectionKey());
    ASSERT_TRUE(Pump([&] { return c.connected; }));
    c.Send(ZQSessionFrames::BuildHello(Hello("Guest")));
    ASSERT_TRUE(Pump([&] { return c.Got(ZQMessageType::Welcome); }));
  }
  bool Pump(const std::function<bool()>& done) {
    return RunFrames(engine(), [&] {
      c.net.PollEvents();
      return done();
    });
  }
  void Settle(int frames = 10) {
    for (int i = 0; i < frames; ++i) Pump([] { return true; });
  }
  std::vector<std::string> ClientTexts(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& t : c.Texts())
      if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }
  static std::vector<ZQBuilderPlaced*> Placed() {
    std::vector<ZQBuilderPlaced*> out;
    for (ZQBuilderPlaced* p : eng::Engine::FindObjectsOfType<ZQBuilderPlaced>())
      if (!p->gameObject()->pendingDestroy()) out.push_back(p);
    return out;
  }
  // A plain world template, registered for this test only.
  void Template(const std::string& path, bool ground = false) {
    eng::Templates::Register(path, [path, ground](const eng::TemplateContext& ctx) {
      auto* go = eng::GameObject::Create(path, ctx.parent);
      go->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
      if (ground) go->AddComponent<BuildingEntity>()->requireGround = true;
      return go;
    });
    registered.push_back(path);
  }
  void TearDown() override {
    for (const std::string& p : registered) eng::Templates::Unregister(p);
    itemstest::ItemsTest::TearDown();
  }
  const B::Entry* EntryWithKey(const std::string& key) {
    for (const B::Entry& e : B::instance->entries)
      if (e.Key == key) return &e;
    return nullptr;
  }
  eng::GameObject* rtGo = nullptr;
  ZQMultiplayerRuntime* rt = nullptr;
  RawPeer c;
  std::vector<std::string> registered;
};

TEST_F(BuilderTest, TheCatalogueListsBlocksFixedRowsTemplatesAndDummiesInOrder) {
  Template("Special/zqtestaxehandle");  // no item: its name decides
  Template("Special/zqtesticebox");
  Template("Special/zqtestcrate");
  Template("tests/ZQTealMark");  // never a row of its own
  Host();
  B::Toggle();
  ASSERT_TRUE(B::Active());
  const auto& entries = B::instance->entries;
  // Blocks 1..35 (the world's table is larger), each opening the painter.
  int blocks = 0;
  for (const B::Entry& e : entries)
    if (e.BlockId >= 1) {
      ++blocks;
      EXPECT_EQ(e.Key, "__WORLD_BLOCK_" + std::to_string(e.BlockId));
      EXPECT_EQ(e.Category, "BLOCKS");
      EXPECT_NE(e.Description.find("Real world block · Block ID " + std::to_string(e.BlockId)), std::string::npos);
    }
  EXPECT_EQ(blocks, 35);
  ASSERT_NE(EntryWithKey("__WORLD_BLOCK_2"), nullptr);
  EXPECT_EQ(EntryWithKey("__WORLD_BLOCK_2")->Name, P::GetBlockDisplayName(2));
  for (const char* fixed : {"tealmark", "metalpipe", "aed", "manualdefibrillator", "handcrank",
                            ZQBuilderDummy::StaticKey, ZQBuilderDummy::AiKey})
    EXPECT_NE(EntryWithKey(fixed), nullptr) << fixed;
  EXPECT_EQ(EntryWithKey("ZQTealMark"), nullptr);
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const B::Entry& e) { return e.Key == "tealmark"; }), 1);
  // An item template of the game's own catalogue files by its name; plain templates by words in theirs.
  ASSERT_NE(EntryWithKey("bandage"), nullptr);
  EXPECT_EQ(EntryWithKey("bandage")->Category, "ITEMS");
  EXPECT_EQ(EntryWithKey("crowbar")->Category, "ITEMS");
  EXPECT_EQ(EntryWithKey("zqtestaxehandle")->Category, "ELEMENTS");  // "axe" counts only for items
  EXPECT_EQ(EntryWithKey("zqtesticebox")->Category, "BLOCKS");       // "ice" anywhere
  EXPECT_EQ(EntryWithKey("zqtestcrate")->Category, "ELEMENTS");
  EXPECT_NE(EntryWithKey(ZQBuilderDummy::AiKey)->Description.find("Usage (total HP): "), std::string::npos);
  // Sorted by category, then by name ignoring case.
  for (size_t i = 1; i < entries.size(); ++i) {
    const B::Entry &a = entries[i - 1], &b = entries[i];
    ASSERT_TRUE(a.Category < b.Category || (a.Category == b.Category && eng::ToLower(a.Name) <= eng::ToLower(b.Name)))
        << a.Name << " / " << b.Name;
  }
  // The filter: category exactly, search in name or key ignoring case.
  B::instance->category = "BLOCKS";
  EXPECT_EQ(B::instance->CountVisible(), 36);  // the icebox among them
  B::instance->category = "ALL";
  B::instance->search = "__world_block_7";
  EXPECT_EQ(B::instance->CountVisible(), 1);
  B::instance->search = "DUMMY";
  EXPECT_EQ(B::instance->CountVisible(), 2);
}

TEST_F(BuilderTest, TheCatalogueFollowsTheLanguageAndItsProbeLeavesNothingBehind) {
  // A factory that makes a canvas of its own beside its object, as the tutorial's does.
  eng::Templates::Register("Special/zqtestwithcanvas", [](const eng::TemplateContext& ctx) {
    eng::GameObject::Create("zqtest stray canvas");
    return eng::GameObject::Create("zqtestwithcanvas", ctx.parent);
  });
  registered.push_back("Special/zqtestwithcanvas");
  eng::RenderSettings rs;  // the text is measured with the game's fonts
  rs.drawOnlyCapturedFrames = true;
  ASSERT_NE(eng::RenderSystem::Install(engine(), rs), nullptr);
  eng::GuiSystem* gui = engine().AddOwnedSystem<eng::GuiSystem>();
  gui->SetScreenSizeOverride({1280, 720});
  // The BUILDER and FLY buttons, off and on, the open window's eight tabs and its clearing button,
  // and the chat's tab beside them hold their captions in every language (the catalogue's rows are a
  // list that may run long).
  auto captionsFit = [&](const std::string& code) {
    for (int pass = 0; pass < 2; ++pass) {
      step(1);
      int seen = 0;
      for (const auto& r : gui->drawnControls()) {
        if (r.kind != "button" || r.text.empty() || r.text[0] == '[') continue;
        ++seen;
        EXPECT_LE(r.textWidth, r.rect.width + 0.5f) << code << ": \"" << r.text << "\" is cut off";
      }
      EXPECT_EQ(seen, B::Active() ? 12 : 3) << code;
      B::Toggle();
    }
  };
  Host();
  B::Toggle();
  EXPECT_NE(EntryWithKey("zqtestwithcanvas"), nullptr);
  EXPECT_EQ(eng::GameObject::Find("zqtest stray canvas"), nullptr);
  EXPECT_EQ(eng::GameObject::Find("ZQBuilder template probe"), nullptr);
  EXPECT_EQ(EntryWithKey("metalpipe")->Name, "Metal Pipe");
  ZQLanguageRuntime::NotifyChanged("ko");
  step(1);
  EXPECT_EQ(EntryWithKey("metalpipe")->Name, "쇠파이프");
  EXPECT_EQ(B::CategoryName("WEAPONS"), "무기");
  // The other languages: Chinese and Japanese built in, Spanish from its language file.
  ZQLanguageV106::SeedBundledLanguages();
  const std::tuple<const char*, const char*, const char*> langs[] = {
      {"zh-CN", "金属管", "方块"}, {"ja-JP", "鉄パイプ", "ブロック"}, {"es-ES", "Tubo de metal", "BLOQUES"},
      {"EN", "Metal Pipe", "BLOCKS"}};
  for (const auto& [code, pipe, blocks] : langs) {
    std::string err;
    ASSERT_TRUE(ZQLanguageV106::Apply(code, err)) << err;
    step(1);
    EXPECT_EQ(EntryWithKey("metalpipe")->Name, pipe) << code;
    EXPECT_EQ(B::CategoryName("BLOCKS"), blocks) << code;
    captionsFit(code);
  }
  ZQLanguageRuntime::NotifyChanged("ko");
  captionsFit("ko");
}

TEST_F(BuilderTest, PlacementsGoThroughTheHostAndEveryDeviceMakesTheSameObject) {
  Template("Special/zqtestcrate");
  Template("Special/zqtestgroundplant", true);
  Wall({40, 10}, {10, 1});  // top at 10.5
  Host();
  B::Toggle();
  // No mouse over the screen: 3 in front of the body and 0.5 up.
  eng::InputSystem::current().SetMousePresent(false);
  body->isRight = true;
  body->transform().SetPosition({5, 2, 0});
  EXPECT_EQ(B::GetPlacementPoint(body), (eng::Vector2{8, 2.5f}));
  B::instance->UseEntry(EntryWithKey("zqtestcrate"));
  ASSERT_TRUE(Pump([&] { return ClientTexts("BSP|zqtestcrate|").size() == 1; }));
  auto placed = Placed();
  ASSERT_EQ(placed.size(), 1u);
  const std::string id = placed[0]->networkId;
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(ClientTexts("BSP|")[0], "BSP|zqtestcrate|8|2.5|0|" + id);
  EXPECT_EQ(placed[0]->gameObject()->name(), "ZQBuilder_zqtestcrate");
  EXPECT_NE(placed[0]->GetComponent<ZQBuilderPlacedHitProxy>(), nullptr);

  // A ground-bound template lands on the first ground below; coordinates are clamped.
  X::RequestBuilderSpawn("zqtestgroundplant", 40, 14, 0);
  X::RequestBuilderSpawn("zqtestcrate", 9000, -9000, 0);
  ASSERT_TRUE(Pump([&] { return ClientTexts("BSP|").size() == 3; }));
  const auto plant = X::Split(ClientTexts("BSP|")[1]);
  ASSERT_EQ(plant.size(), 6u);
  EXPECT_EQ(plant[1], "zqtestgroundplant");
  EXPECT_NEAR(std::stof(plant[3]), 10.5f, 0.02f);
  EXPECT_EQ(ClientTexts("BSP|")[2].rfind("BSP|zqtestcrate|5000|-5000|0|", 0), 0u);

  // A player who is not admin is refused.
  c.SendText("BSP|zqtestcrate|1|1|0");
  Settle();
  EXPECT_EQ(Placed().size(), 3u);

  // A client makes what the host's placement names, also twice under one id.
  X::HandleClientMessage("BSP|zqtestcrate|1|1|0|dup");
  X::HandleClientMessage("BSP|zqtestcrate|2|1|0|dup");
  X::HandleClientMessage("BSP|nothingofthatname|2|1|0|x");
  EXPECT_EQ(Placed().size(), 5u);
  // The port's minigame devices are made by their own bootstrap: the catalogue id, a fresh condition.
  X::HandleClientMessage("BSP|AED|3|1|0|aed1");
  ASSERT_EQ(Placed().size(), 6u);
  Item* aed = nullptr;
  for (ZQBuilderPlaced* p : Placed())
    if (p->networkId == "aed1") aed = p->GetComponent<Item>();
  ASSERT_NE(aed, nullptr);
  EXPECT_EQ(aed->id, "aed");
  EXPECT_EQ(aed->condition, 1);
  EXPECT_TRUE(B::RemoveLocalById("aed1"));
  EXPECT_TRUE(B::RemoveLocalById("dup"));
  EXPECT_TRUE(B::RemoveLocalById("dup"));
  EXPECT_FALSE(B::RemoveLocalById("dup"));
  EXPECT_FALSE(B::RemoveLocalById("  "));
  step(1);

  // A press on a placed object deletes it through the host, once.
  ZQBuilderPlaced* first = nullptr;
  for (ZQBuilderPlaced* p : Placed())
    if (p->networkId == id) first = p;
  ASSERT_NE(first, nullptr);
  // Not while the painter's menu is open.
  P::OpenDrawingMenu(2, "");
  first->GetComponent<ZQBuilderPlacedHitProxy>()->OnPointerPressed();
  EXPECT_FALSE(first->deleteRequested);
  P::CloseDrawingMenu();
  first->GetComponent<ZQBuilderPlacedHitProxy>()->OnPointerPressed();
  first->GetComponent<ZQBuilderPlacedHitProxy>()->OnPointerPressed();
  ASSERT_TRUE(Pump([&] { return !ClientTexts("BDEL|").empty(); }));
  Settle();
  EXPECT_EQ(ClientTexts("BDEL|"), std::vector<std::string>{"BDEL|" + id});
  EXPECT_EQ(Placed().size(), 2u);

  // Remove all: the host clears, tells the players and says so.
  B::instance->UseEntry(EntryWithKey("metalpipe"));  // made here only, into a free slot
  X::RequestBuilderClear();
  ASSERT_TRUE(Pump([&] { return !ClientTexts("BCLR").empty(); }));
  step(1);
  EXPECT_TRUE(Placed().empty());
}

TEST_F(BuilderTest, AJoiningPlayerReceivesThePlacedObjectsAndTheBuildersBlocks) {
  Template("Special/zqtestcrate");
  Host();
  B::SpawnFromNetwork("zqtestcrate", 3, 4, 90, "");  // no id yet: the snapshot gives one
  B::SpawnFromNetwork("zqtestcrate", 6, 4, 0, "kept");
  // Held by the host player: left out.
  auto* held = eng::GameObject::Create("held");
  held->SetParent(body->gameObject());
  held->AddComponent<ZQBuilderPlaced>()->resourceKey = "zqtestcrate";
  P::ApplyAuthoritativeChange({10, 12}, 5);
  P::ApplyAuthoritativeChange({11, 12}, 5);
  P::ApplyAuthoritativeChange({11, 12}, 0);  // erased to air: not replayed
  c.SendText("WORLDREADY|2|0000000000000000");
  ASSERT_TRUE(Pump([&] { return ClientTexts("BSP|").size() >= 2 && !ClientTexts("BSET|").empty(); }));
  Settle();
  const auto texts = ClientTexts("BSP|");
  std::set<std::string> bsp(texts.begin(), texts.end());
  EXPECT_EQ(bsp.size(), 2u);
  EXPECT_TRUE(bsp.count("BSP|zqtestcrate|6|4|0|kept"));
  std::string given;
  for (ZQBuilderPlaced* p : Placed())
    if (p->transform().position().x == 3) given = p->networkId;
  EXPECT_EQ(given.size(), 32u);
  EXPECT_TRUE(bsp.count("BSP|zqtestcrate|3|4|90|" + given));
  EXPECT_EQ(ClientTexts("BSET|"), std::vector<std::string>{"BSET|10|12|5"});
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{10, 12}), 5);
}

TEST_F(BuilderTest, StrokesPaintRealBlocksAndUndoAsWholes) {
  Host();
  B::Toggle();
  P::OpenDrawingMenu(5, "");
  P* p = P::instance;
  ASSERT_TRUE(P::DrawingMenuOpen());
  EXPECT_EQ(p->selectedName, P::GetBlockDisplayName(5));
  world->SetBlock(eng::Vector2Int{4, 20}, 5);  // already the pencil's block
  p->BeginStroke();
  p->PaintLine({0, 20}, {9, 20});
  p->PaintCell({3, 20});  // once per stroke
  p->FinishStroke();
  for (int x = 0; x <= 9; ++x) EXPECT_EQ(world->GetBlock(eng::Vector2Int{x, 20}), 5) << x;
  ASSERT_EQ(p->undo.size(), 1u);
  EXPECT_EQ(p->undo[0].changes.size(), 9u);
  ASSERT_TRUE(Pump([&] { return ClientTexts("BSET|").size() == 9; }));
  // A stroke that changes nothing leaves the history as it was, redo included.
  p->UndoStroke();
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{0, 20}), 0);
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{4, 20}), 5);
  p->BeginStroke();
  p->PaintCell({4, 20});
  p->FinishStroke();
  EXPECT_EQ(p->redo.size(), 1u);
  p->RedoStroke();
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{0, 20}), 5);
  // The eraser clears generated cells too outside the plaza.
  p->tool = P::ToolMode::Eraser;
  p->BeginStroke();
  p->PaintCell({4, 20});
  p->PaintCell({-1, 20});  // outside the world
  p->FinishStroke();
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{4, 20}), 0);
  EXPECT_EQ(p->undo.size(), 2u);
  EXPECT_TRUE(p->redo.empty());
  // A long jump paints 513 cells of its line; a stroke keeps 2048 changes for undo.
  p->tool = P::ToolMode::Pencil;
  p->BeginStroke();
  p->PaintLine({0, 40}, {127, 40});
  for (int y = 41; y < 60; ++y) p->PaintLine({0, y}, {127, y});
  p->FinishStroke();
  EXPECT_EQ(p->undo.back().changes.size(), 2048u);
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{127, 59}), 5);
  p->UndoStroke();
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{0, 40}), 0);
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{127, 59}), 5);  // beyond the recorded changes
  // The history keeps the newest 64 strokes.
  for (int i = 0; i < 70; ++i) {
    p->BeginStroke();
    p->PaintCell({i, 80});
    p->FinishStroke();
  }
  EXPECT_EQ(p->undo.size(), 64u);
  EXPECT_EQ(p->undo.front().changes[0].pos, (P::Cell{6, 80}));
  // Closing the builder window closes the painter on its next frame.
  B::Toggle();
  step(1);
  EXPECT_FALSE(p->open);
}

TEST_F(BuilderTest, AnEntryClickedWithTheMouseIsPlacedWhereThePlayerSeesIt) {
  Template("Special/zqtestcrate");
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* camera = camGo->AddComponent<eng::Camera>();
  camera->orthographicSize = 10;
  camGo->transform().SetPosition({5, 2, -10});
  engine().AddOwnedSystem<eng::GuiSystem>()->SetScreenSizeOverride({1280, 720});
  Host();
  B::Toggle();
  B::instance->search = "zqtestcrate";
  body->isRight = false;
  body->transform().SetPosition({5, 2, 0});
  auto& in = eng::InputSystem::current();
  in.SetMousePresent(true);
  // Over the world, the point under the mouse.
  const eng::Vector3 world = camera->WorldToScreenPoint({9, 6, 0});
  in.SetMousePosition({world.x, world.y});
  step(1);
  const eng::Vector2 under = B::GetPlacementPoint(body);
  EXPECT_NEAR(under.x, 9, 0.01f);
  EXPECT_NEAR(under.y, 6, 0.01f);
  // A click on the entry's row, the only one the search leaves: the window covers the point under
  // the mouse, so the object goes 3 in front of the body (facing left) and 0.5 up.
  const eng::Rect list = B::instance->touchScrollRect;
  ASSERT_GT(list.width, 1);
  const eng::Vector2 row{list.x + 30, eng::Screen::height() - (list.y + 12)};
  in.SetMousePosition(row);
  step(1);
  in.PressMouseButton(0);
  step(1);
  in.ReleaseMouseButton(0);
  ASSERT_TRUE(Pump([&] { return ClientTexts("BSP|zqtestcrate|").size() == 1; }));
  const auto placed = X::Split(ClientTexts("BSP|zqtestcrate|")[0]);
  ASSERT_EQ(placed.size(), 6u);
  EXPECT_NEAR(std::stof(placed[2]), 2, 0.01f);
  EXPECT_NEAR(std::stof(placed[3]), 2.5f, 0.01f);
  const eng::Vector3 shown = camera->WorldToScreenPoint({std::stof(placed[2]), std::stof(placed[3]), 0});
  EXPECT_FALSE(B::IsPointerOverBuilderGui({shown.x, eng::Screen::height() - shown.y}));
}

TEST_F(BuilderTest, TheMouseDrawsAStrokeOutsideTheBuilderControls) {
  auto* camGo = eng::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* camera = camGo->AddComponent<eng::Camera>();
  camera->orthographicSize = 10;
  camGo->transform().SetPosition({20, 20, -10});
  engine().AddOwnedSystem<eng::GuiSystem>()->SetScreenSizeOverride({1280, 720});  // the panel is drawn
  Host();
  B::Toggle();
  P::OpenDrawingMenu(7, "Glass");
  auto& in = eng::InputSystem::current();
  in.SetMousePresent(true);
  auto at = [&](float x, float y) {
    const eng::Vector3 s = camera->WorldToScreenPoint({x, y, 0});
    return eng::Vector2{s.x, s.y};
  };
  in.SetMousePosition(at(15.5f, 20.5f));
  in.PressMouseButton(0);
  step(1);
  EXPECT_TRUE(P::instance->mouseDrawing);
  EXPECT_TRUE(ZQInput::UiPointerIds.count(P::MouseDrawPointer));
  in.SetMousePosition(at(22.5f, 20.5f));
  step(1);
  in.ReleaseMouseButton(0);
  step(1);
  const eng::Vector2Int from = world->WorldToBlockPos({15.5f, 20.5f});
  for (int x = from.x; x <= from.x + 7; ++x) EXPECT_EQ(world->GetBlock(eng::Vector2Int{x, from.y}), 7) << x;
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{from.x + 8, from.y}), 0);
  EXPECT_EQ(P::instance->undo.size(), 1u);
  EXPECT_FALSE(ZQInput::UiPointerIds.count(P::MouseDrawPointer));
  // A press on the painter's panel or the builder's buttons never starts a stroke.
  const eng::Rect panel = P::PanelRect();
  in.SetMousePosition({panel.x + 20, eng::Screen::height() - (panel.y + 20)});
  in.PressMouseButton(0);
  step(1);
  in.ReleaseMouseButton(0);
  step(1);
  EXPECT_EQ(P::instance->undo.size(), 1u);
  EXPECT_TRUE(P::ShouldBlockScreenPoint({panel.x + 20, eng::Screen::height() - (panel.y + 20)}));
  EXPECT_TRUE(ZQGameplayUiInputGuard::ShouldBlockScreenPoint({panel.x + 20, eng::Screen::height() - (panel.y + 20)}));
  // A finger draws the same way, one finger at a time; the mouse waits while a touch is down.
  in.BeginTouch(4, at(15.5f, 24.5f));
  in.BeginTouch(5, at(15.5f, 26.5f));
  step(1);
  EXPECT_EQ(P::instance->drawFinger, 4);
  in.MoveTouch(4, at(18.5f, 24.5f));
  in.MoveTouch(5, at(18.5f, 26.5f));
  in.SetMousePosition(at(15.5f, 28.5f));
  in.PressMouseButton(0);
  step(1);
  in.EndTouch(4);
  in.EndTouch(5);
  step(1);
  in.ReleaseMouseButton(0);
  step(1);
  const eng::Vector2Int row = world->WorldToBlockPos({15.5f, 24.5f});
  for (int x = row.x; x <= row.x + 3; ++x) EXPECT_EQ(world->GetBlock(eng::Vector2Int{x, row.y}), 7) << x;
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{row.x, row.y + 2}), 0);  // the second finger
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{row.x, row.y + 4}), 0);  // the mouse
  EXPECT_EQ(P::instance->undo.size(), 2u);
  EXPECT_FALSE(ZQInput::UiPointerIds.count(4));
}

TEST_F(BuilderTest, InThePlazaOnlyBuilderBlocksCanBeErased) {
  Host();
  S::GameMode = ZQMultiplayerGameMode::Plaza;
  world->SetBlock(eng::Vector2Int{30, 30}, 3);  // the arena's own
  B::Toggle();
  P::OpenDrawingMenu(6, "");
  P* p = P::instance;
  p->BeginStroke();
  p->PaintCell({31, 30});
  p->FinishStroke();
  ASSERT_TRUE(Pump([&] { return ClientTexts("BSET|31|30|6").size() == 1; }));
  EXPECT_TRUE(P::CanEraseCellInPlaza({31, 30}));
  EXPECT_FALSE(P::CanEraseCellInPlaza({30, 30}));
  p->tool = P::ToolMode::Eraser;
  p->BeginStroke();
  p->PaintLine({30, 30}, {31, 30});
  p->FinishStroke();
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{30, 30}), 3);
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{31, 30}), 0);
  // Every player of the plaza is admin; the host refuses to erase the arena.
  c.SendText("BSET|30|30|0");
  c.SendText("BSET|32|30|4");
  ASSERT_TRUE(Pump([&] { return ClientTexts("BSET|32|30|4").size() == 1; }));
  EXPECT_EQ(world->GetBlock(eng::Vector2Int{30, 30}), 3);
  EXPECT_TRUE(ClientTexts("BSET|30|30|0").empty());
}

TEST_F(BuilderTest, EditsReceivedBeforeTheWorldExistsWaitForIt) {
  WorldGeneration* w = WorldGeneration::world;
  WorldGeneration::world = nullptr;
  P::ApplyNetworkChange({2, 3}, 4);
  P::ApplyNetworkChange({2, 3}, 6);
  P::ApplyNetworkChange({5, 3}, 4, false);  // a local write without a world is dropped
  EXPECT_EQ(P::pendingNetworkEdits.size(), 1u);
  step(1);
  WorldGeneration::world = w;
  step(1);
  EXPECT_TRUE(P::pendingNetworkEdits.empty());
  EXPECT_EQ(w->GetBlock(eng::Vector2Int{2, 3}), 6);
  EXPECT_EQ(w->GetBlock(eng::Vector2Int{5, 3}), 0);
  // Out of the world or the block table: ignored.
  P::ApplyNetworkChange({-1, 3}, 4);
  P::ApplyNetworkChange({2, 3}, 60000);
  EXPECT_EQ(w->GetBlock(eng::Vector2Int{2, 3}), 6);
  EXPECT_TRUE(P::pendingNetworkEdits.empty());
}

TEST_F(BuilderTest, TheWindowIsAnAdminsAndKeepsItsPressesFromTheGame) {
  // Outside a session nothing of it exists.
  B::Toggle();
  EXPECT_FALSE(B::Active());
  const B::Layout l = B::ComputeLayout();
  const float h = static_cast<float>(eng::Screen::height());
  const eng::Vector2 onBuild{l.build.x + 5, h - (l.build.y + 5)};
  EXPECT_FALSE(B::ShouldBlockScreenPoint(onBuild));
  Host();
  EXPECT_TRUE(B::ShouldBlockScreenPoint(onBuild));
  EXPECT_TRUE(ZQGameplayUiInputGuard::ShouldBlockScreenPoint(onBuild));
  EXPECT_FALSE(B::ShouldBlockScreenPoint({l.window.x + 5, h - (l.window.y + 5)}));  // closed
  // Without the emulator's key overlay the buttons stack on the right, the window opens to their left.
  EXPECT_EQ(l.fly.x, l.build.x);
  EXPECT_GT(l.fly.y, l.build.y);
  EXPECT_GE(l.build.y, 0.31f * h - 0.01f);
  EXPECT_LT(l.window.x + l.window.width, l.build.x);
  // Ctrl+B opens it for an admin.
  auto& in = eng::InputSystem::current();
  in.PressKey(eng::KeyCode::LeftControl);
  in.PressKey(eng::KeyCode::B);
  step(1);
  in.ReleaseKey(eng::KeyCode::B);
  in.ReleaseKey(eng::KeyCode::LeftControl);
  EXPECT_TRUE(B::Active());
  EXPECT_TRUE(B::ShouldBlockScreenPoint({l.window.x + 5, h - (l.window.y + 5)}));
  // A touch that begins on the BUILDER button is the builder's until it ends.
  B::instance->touchBuildRect = l.build;  // as the GUI pass leaves it
  in.BeginTouch(3, onBuild);
  step(1);
  EXPECT_TRUE(ZQInput::UiPointerIds.count(3));
  in.EndTouch(3);
  step(2);
  EXPECT_FALSE(ZQInput::UiPointerIds.count(3));
  // A finger dragged over the list scrolls it and uses no row when lifted.
  engine().AddOwnedSystem<eng::GuiSystem>()->SetScreenSizeOverride({1280, 720});
  step(1);
  const eng::Rect list = B::instance->touchScrollRect;
  ASSERT_GT(list.width, 1);
  const eng::Vector2 start{list.x + 20, h - (list.y + list.height - 20)};
  in.BeginTouch(6, start);
  step(1);
  EXPECT_EQ(B::instance->touchScrollFinger, 6);
  in.MoveTouch(6, {start.x, start.y + 10});
  step(1);
  EXPECT_TRUE(B::instance->touchScrolled);
  EXPECT_NEAR(B::instance->scroll.y, 11.2f, 1e-3);
  in.EndTouch(6);
  step(1);
  EXPECT_EQ(B::instance->touchScrollFinger, -1);
  EXPECT_TRUE(Placed().empty());
  EXPECT_FALSE(P::DrawingMenuOpen());
  // Losing the session closes it on the next frame.
  rt->Shutdown();
  step(1);
  EXPECT_FALSE(B::Active());
}

TEST_F(BuilderTest, AClientWithoutAdminRightsGetsNoBuilderButSeesThePlacements) {
  sync_rig::RawHost host;
  ASSERT_TRUE(rt->StartClient("127.0.0.1", host.net.LocalPort(), "Client"));
  ASSERT_TRUE(RunFrames(engine(), [&] {
    host.net.PollEvents();
    return host.connected && !host.frames.empty();
  }));
  host.Send(ZQSessionFrames::BuildWelcome(2, 1234, 1, "SampleScene"));
  ASSERT_TRUE(RunFrames(engine(), [&] {
    host.net.PollEvents();
    return S::LocalPlayerId == 2;
  }));
  EXPECT_FALSE(X::LocalIsAdmin());
  auto& in = eng::InputSystem::current();
  in.PressKey(eng::KeyCode::LeftControl);
  in.PressKey(eng::KeyCode::B);
  step(1);
  in.ReleaseKey(eng::KeyCode::B);
  in.ReleaseKey(eng::KeyCode::LeftControl);
  B::Toggle();
  EXPECT_FALSE(B::Active());
  EXPECT_FALSE(B::ShouldBlockScreenPoint({1, 1}));
  // The host's placements, deletions and edits arrive all the same.
  Template("Special/zqtestcrate");
  host.SendText("BSP|zqtestcrate|4|5|0|abc");
  host.SendText("BSET|7|8|3");
  ASSERT_TRUE(RunFrames(engine(), [&] {
    host.net.PollEvents();
    return Placed().size() == 1 && world->GetBlock(eng::Vector2Int{7, 8}) == 3;
  }));
  EXPECT_EQ(Placed()[0]->networkId, "abc");
  host.SendText("BDEL|abc");
  ASSERT_TRUE(RunFrames(engine(), [&] {
    host.net.PollEvents();
    return Placed().empty();
  }));
}

TEST_F(BuilderTest, TheChatsAdminToolsReachTheBuilderAndTheFlyController) {
  Host();
  auto* chat = ZQCommandChatOverlay::instance;
  ASSERT_NE(chat, nullptr);
  ASSERT_NE(ZQFlyController::instance, nullptr);
  auto type = [&](const std::string& line) {
    chat->input = line;
    chat->Submit();
  };
  type("/builder");
  EXPECT_TRUE(B::Active());
  type("build");
  EXPECT_FALSE(B::Active());
  body->SetEnabled(true);
  body->rb->SetGravityScale(1);
  type("/fly");
  EXPECT_TRUE(ZQFlyController::FlyEnabled());
  EXPECT_FLOAT_EQ(body->rb->gravityScale(), 0);
  type("/noclip");
  EXPECT_FALSE(ZQFlyController::FlyEnabled());
  EXPECT_TRUE(ZQFlyController::NoclipEnabled());
  EXPECT_FALSE(body->col->enabled());
  type("/noclip");
  EXPECT_TRUE(body->col->enabled());
  EXPECT_FLOAT_EQ(body->rb->gravityScale(), 1);
  for (const std::string& line : X::ChatLines()) EXPECT_EQ(line.find("not available"), std::string::npos) << line;
}

}  // namespace
