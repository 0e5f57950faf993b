// Survivor notes as the world's template builds them: the quotation drawn from
// the notes table in its writer's font, reading it in the story panel at slow
// motion within reach, the readers who cannot, and normal speed once the panel
// closes.
#include <gtest/gtest.h>

#include <algorithm>

#include "body/Body.h"
#include "core/Locale.h"
#include "creatures/SurvivorNote.h"
#include "engine/core/Time.h"
#include "engine/ui/UiText.h"
#include "items/UsableObject.h"
#include "player/PlayerFixture.h"
#include "run/ScrollableText.h"
#include "world/WorldObjectTemplates.h"

namespace playertest {
namespace {

class SurvivorNoteTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    WorldObjectTemplates::RegisterAll();
    body->skills.INT = 10;
    step(1);
  }
  void TearDown() override {
    ScrollableText::ForceClose();
    WorldObjectTemplates::UnregisterAll();
    PlayerTest::TearDown();
  }
  SurvivorNote* Put(float dx) {
    const eng::Vector3 p = body->transform().position();
    eng::GameObject* go = eng::Templates::Instantiate("LoreNote", {p.x + dx, p.y, 0});
    step(1);
    return go ? go->GetComponent<SurvivorNote>() : nullptr;
  }
};

TEST_F(SurvivorNoteTest, ReadingOpensTheQuotationInSlowMotionUntilThePanelCloses) {
  SurvivorNote* note = Put(2);
  ASSERT_NE(note, nullptr);
  // A written note in quotation marks, in one of its writers' fonts.
  ASSERT_GT(note->loreString.size(), 2u);
  EXPECT_EQ(note->loreString.front(), '"');
  EXPECT_EQ(note->loreString.back(), '"');
  ASSERT_NE(note->fontAsset, nullptr);
  EXPECT_NE(std::find(note->fonts.begin(), note->fonts.end(), note->fontAsset), note->fonts.end());
  auto* use = note->GetComponent<UsableObject>();
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->toggleString, Locale::GetOther("readnote"));
  EXPECT_NE(use->toggleString, "readnote");

  note->gameObject()->SendMessage("OnUse");
  step(1);
  ASSERT_TRUE(ScrollableText::textExists());
  ScrollableText* panel = ScrollableText::Current();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->desiredText, note->loreString);
  ASSERT_NE(panel->text, nullptr);
  EXPECT_EQ(panel->text->font, note->fontAsset);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.16f);
  step(30);  // it stays slow while the panel is open
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.16f);
  ScrollableText::ForceClose();
  step(3);
  EXPECT_FALSE(ScrollableText::textExists());
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(SurvivorNoteTest, ThoseWhoCannotReadOrAreOutOfReachOpenNothing) {
  struct Case {
    const char* what;
    int charType, intelligence;
    float dx;
  } cases[] = {{"dune", 2, 10, 2}, {"intelligence 4", 0, 4, 2}, {"out of reach", 0, 10, 6.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    body->charType = c.charType;
    body->skills.INT = c.intelligence;
    SurvivorNote* note = Put(c.dx);
    ASSERT_NE(note, nullptr);
    note->gameObject()->SendMessage("OnUse");
    step(1);
    EXPECT_FALSE(ScrollableText::textExists());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  }
}

TEST_F(SurvivorNoteTest, ANoteOfALayerWithoutNotesIsAnEmptyQuotation) {
  world->biomeDepth = 40;  // no note list for it; half the notes come from the general list
  bool empty = false, general = false;
  for (int i = 0; i < 40 && !(empty && general); ++i) {
    const std::string s = Put(2)->loreString;
    (s == "\"\"" ? empty : general) = true;
  }
  EXPECT_TRUE(empty);
  EXPECT_TRUE(general);
}

}  // namespace
}  // namespace playertest
