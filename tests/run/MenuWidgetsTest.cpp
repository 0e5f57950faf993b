// The game's own menu scene: its buttons that brighten near the pointer, the
// drifting background, the blinking portrait, the cycling image, the empty
// rich-presence holder, and the touch target on its buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "core/SettingsMenu.h"
#include "core/ZQInput.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/GlobalDark.h"
#include "port/touch/ZQAdaptiveButtonTouchTarget.h"
#include "run/MenuWidgets.h"
#include "run/PreGenScene.h"
#include "run/PreRunScript.h"
#include "support/EngineFixture.h"

namespace {

using Action = AdaptiveButton::MenuAction;

class MenuWidgetsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Screen::SetSize(1920, 1080);
    RegisterCoreInstallers();
    RegisterLocaleInstallers();
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "PreGen scene", [] { pregen::RegisterScene(); });
    engine().Boot("PreGen");  // the game's own menu: no front-end installed
    in().SetMousePresent(true);  // a desktop with a mouse
    step(3);
    menu = PreRunScript::instance;
    ASSERT_NE(menu, nullptr);
    // The screen the Play button opens (the port's overlay brings its own).
    menu->runSettingsScreen = eng::GameObject::Create("RunSettingsScreen");
    menu->runSettingsScreen->SetActive(false);
    if (menu->contentWarning) menu->contentWarning->SetActive(false);  // the player read it
    eng::ui::Canvas::ForceUpdateCanvases();
  }
  eng::InputSystem& in() { return eng::InputSystem::current(); }
  AdaptiveButton* ButtonFor(Action a) {
    for (auto* b : eng::Engine::FindObjectsOfType<AdaptiveButton>(true))
      if (b->action == a) return b;
    return nullptr;
  }
  static eng::Vector2 Centre(const AdaptiveButton* b) {
    b->rect->Apply();
    const eng::Rect r = b->rect->worldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  PreRunScript* menu = nullptr;
};

TEST_F(MenuWidgetsTest, TheHighlightFadesWithDistanceAndTheLabelShowsOnlyOnTheButton) {
  AdaptiveButton* play = ButtonFor(Action::Play);
  ASSERT_NE(play, nullptr);
  const eng::Rect r = play->rect->worldRect();
  // 100 units right of the button: the highlight settles at alpha 0.5, the label hidden.
  // (Each wait stays inside the window in which a resting mouse still counts as the pointer.)
  in().SetMousePosition({r.x + r.width + 100, r.y + r.height / 2});
  step(150);
  EXPECT_NEAR(play->GetDistanceToCursor(), 100, 0.5f);
  EXPECT_NEAR(play->overlay->color.a, 0.5f, 0.01f);
  EXPECT_NEAR(play->text->color.a, 0, 0.01f);
  // Far away the highlight stays at its faintest.
  in().SetMousePosition({1900, 20});
  step(150);
  EXPECT_NEAR(play->overlay->color.a, 0.025f, 0.01f);
  in().SetMousePosition(Centre(play));
  step(150);
  EXPECT_EQ(play->GetDistanceToCursor(), 0);
  EXPECT_NEAR(play->overlay->color.a, 1, 0.01f);
  EXPECT_NEAR(play->text->color.a, 1, 0.01f);
  // A click opens the run-settings screen.
  in().PressMouseButton(0);
  step();
  in().ReleaseMouseButton(0);
  step();
  EXPECT_TRUE(menu->runSettingsScreen->activeSelf());
}

TEST_F(MenuWidgetsTest, WithTheSettingsMenuOpenEveryButtonIsFaintAndIgnoresClicks) {
  AdaptiveButton* tutorial = ButtonFor(Action::Tutorial);
  ASSERT_NE(tutorial, nullptr);
  SettingsMenu::OpenMenu(&menu->transform());
  ASSERT_NE(SettingsMenu::instance, nullptr);
  in().SetMousePosition(Centre(tutorial));
  step(150);
  EXPECT_TRUE(AdaptiveButton::overlayActive());
  EXPECT_NEAR(tutorial->overlay->color.a, 0.025f, 0.01f);
  EXPECT_NEAR(tutorial->text->color.a, 0, 0.01f);
  in().PressMouseButton(0);
  step();
  in().ReleaseMouseButton(0);
  step();
  EXPECT_FALSE(menu->startedLoading);
}

TEST_F(MenuWidgetsTest, MusicDoesNothingAndCreditsShowAfterTheScreenDarkens) {
  ButtonFor(Action::Music)->Clicked();
  step(5);
  EXPECT_FALSE(menu->quitting);
  EXPECT_FALSE(menu->startedLoading);
  auto* credits = eng::GameObject::Create("Credits");
  credits->SetActive(false);
  menu->creditsScreen = credits;
  ButtonFor(Action::Credits)->Clicked();
  for (int i = 0; i < 300 && !credits->activeSelf(); ++i) step();
  EXPECT_TRUE(credits->activeSelf());
  EXPECT_TRUE(AdaptiveButton::overlayActive());
}

TEST_F(MenuWidgetsTest, TheBackgroundMovesAgainstThePointerWithinItsBound) {
  MenuParallax* p = eng::Engine::FindObjectOfType<MenuParallax>(true);
  ASSERT_NE(p, nullptr);
  ASSERT_GT(p->parallax.layers.size(), 14u);
  in().SetMousePosition({1920, 1080});  // far up-right: 0.25 x the offset is longer than 225
  step();
  const eng::Vector2 v = MenuParallax::GetMousePos();
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 225, 0.01f);
  EXPECT_LT(v.x, 0);
  EXPECT_LT(v.y, 0);
  step(160);
  // The slow follower has caught up with the pointer; every layer stays within its share of the offset and drift.
  EXPECT_NEAR(p->mousePrevLast.x, v.x, 3);
  EXPECT_NEAR(p->mousePrevLast.y, v.y, 3);
  for (const auto& l : p->parallax.layers) {
    const eng::Vector2 d = l.reference->anchoredPosition() - l.originalPos;
    EXPECT_LE(std::sqrt(d.x * d.x + d.y * d.y), (225 + 71) * l.mouseMoveScale + 0.01f);
  }
  // The sky does not move; the floor does.
  EXPECT_EQ(p->parallax.layers[0].reference->anchoredPosition().x, p->parallax.layers[0].originalPos.x);
  EXPECT_NE(p->parallax.layers[8].reference->anchoredPosition().x, p->parallax.layers[8].originalPos.x);
}

TEST(MenuExperimentBlinkTest, EachCharacterBlinksItsOwnWay) {
  struct Case {
    int chr;
    float t;
    int frame;
  };
  const Case cases[] = {{0, 0.1f, 0},   {0, -0.01f, 1}, {0, -0.06f, 2}, {0, -0.11f, 1},
                        {2, -0.01f, 1}, {2, -0.08f, 2}, {2, -0.12f, 2}, {1, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(MenuExperimentBlink::FrameFor(c.chr, c.t), c.frame) << c.chr << " " << c.t;
}

TEST_F(MenuWidgetsTest, ThePortraitShowsTheLastCharacterClampedAndBlinksAfterFiveSeconds) {
  for (int pref : {7, -1}) {
    ZQPrefs::SetInt("lastchar", pref);
    auto* go = eng::GameObject::Create("Portrait");
    go->AddComponent<eng::ui::RectTransform>();
    auto* img = go->AddComponent<eng::ui::Image>();
    auto* blink = go->AddComponent<MenuExperimentBlink>();
    std::vector<eng::SpritePtr> faces;
    for (int i = 0; i < 9; ++i) faces.push_back(eng::Sprite::Solid(2, 2, eng::Color::white()));
    blink->sprites = {faces[0], faces[1], faces[2]};
    blink->reserveCharSprites = faces;
    blink->outlineSprites = blink->shineSprites = {faces[0], faces[1], faces[2]};
    blink->textOffset = {{0, 0}, {5, 0}, {10, 0}};
    blink->outline = eng::GameObject::Create("Outline")->AddComponent<eng::ui::Image>();
    blink->shine = eng::GameObject::Create("Shine")->AddComponent<eng::ui::Image>();
    blink->text = eng::GameObject::Create("Tag")->AddComponent<eng::ui::RectTransform>();
    step();
    const int expected = pref > 2 ? 2 : 0;
    EXPECT_EQ(blink->chr, expected);
    EXPECT_EQ(blink->sprites[1], faces[static_cast<size_t>(3 * expected + 1)]);
    EXPECT_EQ(blink->text->anchoredPosition().x, 5 * expected);
    EXPECT_EQ(img->sprite, blink->sprites[0]);
    step(60 * 5 + 2);  // past the first blink
    EXPECT_NE(img->sprite, blink->sprites[0]);
    step(30);
    EXPECT_EQ(img->sprite, blink->sprites[0]);
    EXPECT_GE(blink->blinkTime, 0);
  }
}

TEST_F(MenuWidgetsTest, AnImageCycleSwitchesOnceASecondAndSizesItsPicture) {
  auto* go = eng::GameObject::Create("Cycle");
  auto* rt = go->AddComponent<eng::ui::RectTransform>();
  go->AddComponent<eng::ui::Image>();
  auto* cycle = go->AddComponent<ImageCycle>();
  cycle->sprites = {eng::Sprite::FromTexture(eng::Texture::Create(4, 2)), eng::Sprite::FromTexture(eng::Texture::Create(16, 4))};
  step();  // the first switch comes at once and shows entry 1
  EXPECT_EQ(cycle->index, 1);
  EXPECT_EQ(cycle->image->sprite, cycle->sprites[1]);
  EXPECT_EQ(rt->sizeDelta().x, 32);  // 64 x 16 scaled down to 32 wide
  EXPECT_EQ(rt->sizeDelta().y, 8);
  step(30);
  EXPECT_EQ(cycle->index, 1);
  step(31);
  EXPECT_EQ(cycle->index, 0);
  EXPECT_EQ(rt->sizeDelta().x, 16);
  cycle->sprites.resize(1);  // a single sprite keeps showing, re-sized once a second
  step(62);
  EXPECT_EQ(cycle->index, 0);
}

TEST_F(MenuWidgetsTest, TheScreenFadeMakesOneRichPresenceHolderThatSurvivesScenes) {
  ASSERT_NE(GlobalDark::main, nullptr);
  ASSERT_NE(RPCManager::instance, nullptr);
  RPCManager::CheckInstance();
  EXPECT_EQ(eng::Engine::FindObjectsOfType<RPCManager>(true).size(), 1u);
  EXPECT_EQ(RPCManager::instance->gameObject()->name(), "RPCManager");
  engine().LoadSceneNow("PreGen");
  step(2);
  EXPECT_NE(RPCManager::instance, nullptr);
}

// --- The touch target on the menu buttons ----------------------------------------------

TEST_F(MenuWidgetsTest, ATapPerformsTheButtonsActionButNotWhileTheRunSettingsScreenIsOpen) {
  AdaptiveButton* play = ButtonFor(Action::Play);
  auto* target = play->GetComponent<ZQAdaptiveButtonTouchTarget>();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->source, play);
  const eng::Vector2 c = Centre(play);
  in().BeginTouch(1, c);
  step();
  EXPECT_TRUE(target->pressed);
  EXPECT_EQ(target->activePointer, 1);
  // The finger slides off the button: the virtual mouse follows until it lifts.
  in().MoveTouch(1, {c.x + 600, c.y});
  step(2);
  EXPECT_NEAR(ZQInput::mousePosition().x, c.x + 600, 1);
  in().EndTouch(1);
  step();
  EXPECT_FALSE(target->pressed);
  EXPECT_EQ(target->activePointer, ZQAdaptiveButtonTouchTarget::kNoPointer);
  EXPECT_FALSE(menu->runSettingsScreen->activeSelf());  // not a tap on the button
  // A tap on the button opens the run-settings screen.
  in().BeginTouch(2, c);
  step();
  in().EndTouch(2);
  step();
  EXPECT_TRUE(menu->runSettingsScreen->activeSelf());
  // With it open a tap does nothing and the finger leaves the virtual mouse alone.
  auto* quit = ButtonFor(Action::Quit)->GetComponent<ZQAdaptiveButtonTouchTarget>();
  const eng::Vector2 q = Centre(ButtonFor(Action::Quit));
  in().BeginTouch(3, q);
  step();
  EXPECT_FALSE(quit->pressed);
  in().EndTouch(3);
  step();
  EXPECT_FALSE(menu->quitting);
}

TEST_F(MenuWidgetsTest, TouchActionsFollowTheirTable) {
  ZQAdaptiveButtonTouchTarget::Activate(Action::Credits);
  ZQAdaptiveButtonTouchTarget::Activate(Action::Settings);
  step(3);
  EXPECT_EQ(SettingsMenu::instance, nullptr);  // the binds file does nothing here
  EXPECT_FALSE(menu->runSettingsScreen->activeSelf());
  ZQAdaptiveButtonTouchTarget::Activate(Action::Tutorial);
  EXPECT_TRUE(menu->startedLoading);
}

}  // namespace
