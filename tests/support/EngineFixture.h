#pragma once
// A fresh engine per test: manual clock, temporary data folder, statics reset
// before and after. Step frames with step(n) or engine().Step(dt).
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  eng::Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // Steps n frames of dt real seconds each.
  void step(int n = 1, float dt = 1.0f / 60.0f) { engine_->StepFrames(n, dt); }
  // Replaces the engine with a new one on the same data folder (a restart).
  void restartEngine();
  virtual eng::EngineConfig makeConfig();

 private:
  std::unique_ptr<eng::Engine> engine_;
  std::filesystem::path dataDir_;
};

// A temporary folder removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test
