// The story panel: typing to each stop, clicks that complete and advance,
// the closing kinds, one panel at a time, and the opening story of the menu.
#include <gtest/gtest.h>

#include "core/Locale.h"
#include "core/Settings.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/GlobalDark.h"
#include "run/PreRunScript.h"
#include "run/ScrollableText.h"
#include "support/EngineFixture.h"

namespace {

class ScrollableTextTest : public test::EngineTest {
 protected:
  ScrollableText* Open(const std::string& text) {
    ScrollableText::CreateText(text, true);
    step(1);
    return ScrollableText::Current();
  }
  // Past the first 0.35 s in which clicks are ignored.
  void PastInputDelay() { step(25); }
  void Press() {
    ZQInput::SetVirtualKey(eng::KeyCode::Space, true);
    step(1);
    ZQInput::SetVirtualKey(eng::KeyCode::Space, false);
    step(1);
  }
};

// A note's quotation on a wide, a square and an upright screen: its text box, where the first
// line starts, lies inside the screen with a margin on both sides, and nothing of it is cut.
TEST_F(ScrollableTextTest, TheQuotationLiesInsideTheScreenWithAMarginWhateverItsShape) {
  const std::string quote =
      "\"Squad log, day 19. Rations gone. Pipe water only after boiling. Do not trust the quiet ones.\"";
  for (const eng::Vector2Int size : {eng::Vector2Int{1280, 720}, eng::Vector2Int{900, 900}, eng::Vector2Int{720, 1280}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    eng::Screen::SetSize(size.x, size.y);
    ScrollableText* p = Open(quote);
    ASSERT_NE(p, nullptr);
    PastInputDelay();
    p->Skip();  // the whole quotation at once
    step(3);
    ASSERT_EQ(p->progress, int(p->desiredText.size()));
    const eng::Rect box = p->text->GetComponent<eng::ui::RectTransform>()->worldRect();
    const float margin = 0.03f * float(std::min(size.x, size.y));
    EXPECT_GE(box.x, margin) << box.x;
    EXPECT_LE(box.xMax(), float(size.x) - margin) << box.xMax();
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.yMax(), float(size.y));
    EXPECT_FALSE(p->text->IsTruncated());
    ScrollableText::ForceClose();
    step(1);
  }
  eng::Screen::SetSize(1280, 720);
}

TEST_F(ScrollableTextTest, TypesToTheMarkerWaitsForAClickAndKeepsTheEarlierSection) {
  ScrollableText* p = Open("A<>B");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(ScrollableText::textExists());
  EXPECT_EQ(p->positions, (std::vector<int>{1, 4}));
  EXPECT_EQ(p->desiredText, "A  B");
  PastInputDelay();
  EXPECT_EQ(p->progress, 1);  // stopped at the marker
  EXPECT_NE(p->text->text().find(Locale::GetOther(ScrollableText::kContinueKey)), std::string::npos);
  EXPECT_FALSE(ScrollableText::onLastPanel());
  Press();
  EXPECT_EQ(p->posIndex, 1);
  step(10);
  EXPECT_EQ(p->progress, 4);
  EXPECT_EQ(p->text->text().substr(0, 4), "A  B");
  EXPECT_TRUE(ScrollableText::onLastPanel());
  Press();  // closes (instant)
  EXPECT_FALSE(ScrollableText::textExists());
}

TEST_F(ScrollableTextTest, AClickCompletesTheSectionFirstAndTwoPressesInAFrameCountOnce) {
  ScrollableText* p = Open("A long line without any marker at all, typed slowly.");
  step(22);
  ASSERT_LT(p->progress, int(p->desiredText.size()));
  p->Skip();
  p->Skip();  // the same frame: ignored
  EXPECT_EQ(p->progress, int(p->desiredText.size()));
  EXPECT_TRUE(ScrollableText::textExists());
  step(1);
  p->Skip();
  EXPECT_FALSE(ScrollableText::textExists());
}

TEST_F(ScrollableTextTest, ClicksInTheFirstMomentAreIgnoredAndASecondPanelIsDropped) {
  ScrollableText* p = Open("First");
  p->Skip();
  EXPECT_LT(p->progress, 5);  // not completed: too early
  ScrollableText::CreateText("Second", false);
  EXPECT_EQ(ScrollableText::Current(), p);
  EXPECT_EQ(p->desiredText, "First");
}

TEST_F(ScrollableTextTest, WithOnFadeThePanelGoesWhenTheFadeReachesBlack) {
  GlobalDark::CheckForDark();
  ScrollableText::closeType = ScrollableText::TextCloseType::OnFade;
  ScrollableText* p = Open("Fade");
  PastInputDelay();
  p->Skip();
  EXPECT_TRUE(p->toClose);
  EXPECT_TRUE(GlobalDark::main->IsDarkening());
  int frames = 0;
  while (GlobalDark::main->IsDarkening() && frames++ < 600) {
    EXPECT_TRUE(ScrollableText::textExists());
    step(1);
  }
  step(1);
  EXPECT_FALSE(ScrollableText::textExists());
}

TEST_F(ScrollableTextTest, PicturesCrossFadeBySection) {
  std::vector<eng::SpritePtr> pics{eng::Sprite::Solid(4, 4, eng::Color::white()), eng::Sprite::Solid(4, 4, eng::Color::white())};
  ScrollableText::CreateText("One<>Two", true, &pics);
  ScrollableText* p = ScrollableText::Current();
  step(60);
  EXPECT_EQ(p->imgs[0]->sprite, pics[0]);
  EXPECT_GT(p->imgs[0]->color.a, 0.5f);
  p->Skip();
  step(60);
  EXPECT_EQ(p->imgs[1]->sprite, pics[1]);
  EXPECT_GT(p->imgs[1]->color.a, 0.5f);
  EXPECT_LT(p->imgs[0]->color.a, 0.05f);
}

TEST_F(ScrollableTextTest, TheMenuOpensTheOpeningStoryOnceUnlessSkipped) {
  auto* menu = eng::GameObject::Create("Canvas")->AddComponent<PreRunScript>();
  menu->TryLore();
  ASSERT_TRUE(ScrollableText::textExists());
  ScrollableText* p = ScrollableText::Current();
  EXPECT_EQ(p->positions.size(), 3u);  // three sections, one picture each
  EXPECT_EQ(p->sprites.size(), 3u);
  EXPECT_TRUE(p->gameObject()->children()[0]->activeSelf());  // the black cover
  ScrollableText::ForceClose();
  step(1);
  menu->TryLore();
  EXPECT_FALSE(ScrollableText::textExists());  // once per process
}

}  // namespace
