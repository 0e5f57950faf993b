/*
 * Checks the cache that ZQPrefs keeps in front of the engine's preference store. Reads go to the
 * store once and are then answered from memory, while writes go to both at once. The store's own
 * counters show which calls got through, so each test resets them after its setup and before the
 * reads it measures.
 */
#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "support/EngineFixture.h"

namespace {

class ZQPrefsTest : public test::EngineTest {
 protected:
  eng::PreferenceStore& store() { return engine().prefs(); }
  // store() is not const, so the const counters cast to reach it; they only read the statistics.
  uint64_t gets() const { return const_cast<ZQPrefsTest*>(this)->store().stats().gets; }
  uint64_t has() const { return const_cast<ZQPrefsTest*>(this)->store().stats().has; }
  using M = ZQPrefs::Map;
};

TEST_F(ZQPrefsTest, AbsentKeyIsAskedOnceAndServesEachCallersDefault) {
  store().ResetStats();
  // The first read asks whether the key exists and remembers that it does not. That answer holds
  // for every type, so the float read and HasKey cost nothing more. The default is not cached, or
  // the second caller would get 7 instead of 9.
  EXPECT_EQ(ZQPrefs::GetInt("deathcount", 7), 7);
  EXPECT_EQ(ZQPrefs::GetInt("deathcount", 9), 9);
  EXPECT_EQ(ZQPrefs::GetFloat("deathcount", 1.5f), 1.5f);
  EXPECT_FALSE(ZQPrefs::HasKey("deathcount"));
  EXPECT_EQ(has(), 1u);
  EXPECT_EQ(gets(), 0u);
  EXPECT_FALSE(ZQPrefs::Cached(M::Ints, "deathcount"));
}

TEST_F(ZQPrefsTest, ReadThroughCachesAndWinsOverDefaults) {
  store().SetInt("deepestlayer", 4);
  store().ResetStats();
  EXPECT_EQ(ZQPrefs::GetInt("deepestlayer", 0), 4);
  EXPECT_EQ(ZQPrefs::GetInt("deepestlayer", 99), 4);
  EXPECT_EQ(ZQPrefs::GetInt("deepestlayer"), 4);
  EXPECT_EQ(gets(), 1u);
  EXPECT_EQ(has(), 1u);
}

TEST_F(ZQPrefsTest, IntReadAsFloatIsAskedOfTheStoreAndDroppedByTheNextWrite) {
  ZQPrefs::SetInt("zq.v10.graphicsMode", 2);
  store().ResetStats();
  EXPECT_EQ(ZQPrefs::GetInt("zq.v10.graphicsMode"), 2);
  EXPECT_EQ(gets(), 0u);  // written through: cached
  EXPECT_EQ(ZQPrefs::GetFloat("zq.v10.graphicsMode", 0.5f), 0.5f);  // the store's answer for an int key
  EXPECT_EQ(gets(), 1u);
  EXPECT_TRUE(ZQPrefs::Cached(M::Floats, "zq.v10.graphicsMode"));
  // A write through one type drops what the other type had cached; otherwise GetFloat would go on
  // serving 0.5 from before the write.
  ZQPrefs::SetInt("zq.v10.graphicsMode", 3);
  EXPECT_FALSE(ZQPrefs::Cached(M::Floats, "zq.v10.graphicsMode"));
  EXPECT_TRUE(ZQPrefs::Cached(M::Ints, "zq.v10.graphicsMode"));
  EXPECT_EQ(store().GetInt("zq.v10.graphicsMode"), 3);  // the store is written at once
}

TEST_F(ZQPrefsTest, DeleteKeyAndDeleteAll) {
  ZQPrefs::SetString("locale", "KO");
  ZQPrefs::DeleteKey("locale");
  store().ResetStats();
  // DeleteKey leaves the key known as absent, so neither read asks the store.
  EXPECT_EQ(ZQPrefs::GetString("locale", "EN"), "EN");
  EXPECT_FALSE(ZQPrefs::HasKey("locale"));
  EXPECT_EQ(gets() + has(), 0u);

  ZQPrefs::SetInt("a", 1);
  ZQPrefs::SetFloat("b", 2.5f);
  ZQPrefs::DeleteAll();
  store().ResetStats();
  EXPECT_EQ(ZQPrefs::GetInt("a", -1), -1);
  EXPECT_EQ(ZQPrefs::GetFloat("b", -1), -1);
  EXPECT_EQ(has(), 2u);  // presence is asked anew
  ZQPrefs::SetFloat("b", 0.25f);
  EXPECT_EQ(ZQPrefs::GetFloat("b"), 0.25f);
}

TEST_F(ZQPrefsTest, SaveOnlyFlushesAndUnsavedValuesLiveForTheProcess) {
  ZQPrefs::SetInt("kept", 5);
  ZQPrefs::SetInt("lost", 6);
  store().ResetStats();
  ZQPrefs::Save();
  EXPECT_EQ(store().stats().saves, 1u);
  EXPECT_EQ(gets() + has(), 0u);
  ZQPrefs::SetInt("unsaved", 8);
  EXPECT_EQ(ZQPrefs::GetInt("unsaved"), 8);
  // The value set after Save was only in memory, so it does not outlive the restart.
  restartEngine();
  EXPECT_EQ(ZQPrefs::GetInt("kept"), 5);
  EXPECT_EQ(ZQPrefs::GetInt("unsaved", -1), -1);
}

}  // namespace
