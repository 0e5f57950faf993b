// "Skip story" over the opening story of the first menu visit.
#include <gtest/gtest.h>

#include "port/frontend/MenuFixture.h"
#include "port/frontend/ZQStorySkipButton.h"

namespace menutest {
namespace {

class StorySkipTest : public MenuTest {};

TEST_F(StorySkipTest, ThePressClosesTheStoryAtOnce) {
  Boot();
  gui->QueueClick({960, 540});  // past the content warning
  step(70);
  // Without a story on screen here, the closing check below would pass even if the press did
  // nothing.
  ASSERT_TRUE(ScrollableText::textExists());
  step(5);
  ASSERT_TRUE(Click("Skip story", 1));
  EXPECT_FALSE(ScrollableText::textExists());
  EXPECT_EQ(Button("Skip story"), nullptr);
}

TEST_F(StorySkipTest, SizeFollowsTheScreenWithinItsBounds) {
  // Three times the height gives only 1.7 times the font size, so the text doesn't grow in
  // proportion.
  EXPECT_EQ(ZQStorySkipButton::FontSizeFor(720), 20);
  EXPECT_EQ(ZQStorySkipButton::FontSizeFor(2160), 34);
  const eng::Rect small = ZQStorySkipButton::ButtonRect({1280, 720});
  EXPECT_FLOAT_EQ(small.width, 290 * 0.75f);
  const eng::Rect big = ZQStorySkipButton::ButtonRect({3840, 2160});
  EXPECT_FLOAT_EQ(big.height, 66 * 1.35f);
  // The offset from the right edge scales too: 330 × 1.35 = 445.5, putting x at 3394.5.
  EXPECT_FLOAT_EQ(big.x, 3840 - 330 * 1.35f);
}

}  // namespace
}  // namespace menutest
