// A new run in the real executable: a trader opened with the item-interact button shows its
// panel with no false alert, and the HUD's hand lines do not show through the panel.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ScriptedRun.h"

namespace {

TEST(TradePanelRunTest, TradeOpensWithoutAFalseAlertAndCoversTheHandLines) {
  const apptest::ScriptedRun run = apptest::PlayScript("trade-panel", "trade-panel.txt", "trade", 3000);
  ASSERT_TRUE(run.exited());
  EXPECT_EQ(run.status(), 0) << run.log << run.out;
  EXPECT_EQ(run.log.find("FAIL"), std::string::npos) << run.log;
  for (const char* line : {"ok: not alert in the way", "ok: not text Unarmed", "ok: text Wants to trade"})
    EXPECT_NE(run.log.find(line), std::string::npos) << line << "\n" << run.log;
  EXPECT_TRUE(std::filesystem::exists(run.dir / "trade-open.png"));
}

}  // namespace
