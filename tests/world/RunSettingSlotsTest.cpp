// Run settings read every frame through a kept place: a value written in place
// is read as written, and a new run, a load, an erase or a clear is followed
// (the place found again); a missing or mistyped setting is logged each time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "world/RunSettingSlots.h"
#include "world/WorldGeneration.h"

namespace {

class RunSettingSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = WorldGeneration::runSettings;
    log_ = eng::Log::AddListener([this](const std::string& m, const std::string&, eng::LogType t) {
      if (t == eng::LogType::Error) errors_.push_back(m);
    });
  }
  void TearDown() override {
    eng::Log::RemoveListener(log_);
    WorldGeneration::runSettings = saved_;
  }
  RunSettingTable saved_;
  std::vector<std::string> errors_;
  int log_ = 0;
};

TEST_F(RunSettingSlotsTest, AKeptSettingFollowsEveryChangeOfTheTable) {
  auto& rs = WorldGeneration::runSettings;
  rs = {{"healingrate", 2.0f}, {"amputee", true}};
  EXPECT_FLOAT_EQ(RunSettingFloat<"healingrate">(), 2.0f);
  EXPECT_TRUE(RunSettingBool<"amputee">());

  rs["healingrate"] = 3.0f;  // in place
  rs["metabolismrate"] = 1.5f;  // a new name moves no other value
  EXPECT_FLOAT_EQ(RunSettingFloat<"healingrate">(), 3.0f);

  // Assigned as a new run or a load does: the kept place may now hold another name.
  RunSettingTable other{{"amputee", false}, {"healingrate", 5.0f}, {"zzz", 9.0f}};
  rs = other;
  EXPECT_FLOAT_EQ(RunSettingFloat<"healingrate">(), 5.0f);
  EXPECT_FALSE(RunSettingBool<"amputee">());
  rs = RunSettingTable::Base{{"healingrate", 6.0f}};
  EXPECT_FLOAT_EQ(RunSettingFloat<"healingrate">(), 6.0f);
  EXPECT_TRUE(errors_.empty());

  // Gone: logged and 0 each time it is read, and read again once it is back.
  rs.erase("healingrate");
  EXPECT_FLOAT_EQ(RunSettingFloat<"healingrate">(), 0.0f);
  EXPECT_FLOAT_EQ(RunSettingFloat<"healingrate">(), 0.0f);
  EXPECT_EQ(errors_.size(), 2u);
  rs["healingrate"] = 7.0f;
  EXPECT_FLOAT_EQ(RunSettingFloat<"healingrate">(), 7.0f);
  rs.clear();
  EXPECT_FALSE(RunSettingBool<"amputee">());
  EXPECT_EQ(errors_.size(), 3u);

  // Of another type: logged, and the type's zero.
  rs["healingrate"] = 4;
  EXPECT_FLOAT_EQ(RunSettingFloat<"healingrate">(), 0.0f);
  ASSERT_EQ(errors_.size(), 4u);
  EXPECT_NE(errors_.back().find("is not a float"), std::string::npos) << errors_.back();
}

}  // namespace
