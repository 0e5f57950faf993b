#include "support/EngineFixture.h"

#include <atomic>
#include <random>
#include <stdlib.h>
#include <unistd.h>

#include "engine/core/Statics.h"

namespace test {

namespace {
// Discovery, broadcasts and gateway searches stay on loopback in every test
// and in every game process a test starts.
[[maybe_unused]] const bool kLoopbackNetwork = [] { return setenv("VESSRIN_LOCAL_NETWORK", "loopback", 1) == 0; }();

std::filesystem::path MakeTempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path() /
              ("vessrin-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
               std::to_string(rd()));
  std::filesystem::create_directories(base);
  return base;
}
}  // namespace

TempDir::TempDir() : path_(MakeTempDir()) {}
TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

eng::EngineConfig EngineTest::makeConfig() {
  eng::EngineConfig cfg;
  cfg.dataDir = dataDir_;
  cfg.headless = true;
  cfg.seed = 12345;
  cfg.seedSet = true;
  return cfg;
}

void EngineTest::SetUp() {
  eng::Statics::ResetAll();
  dataDir_ = MakeTempDir();
  engine_ = std::make_unique<eng::Engine>(makeConfig());
}

void EngineTest::restartEngine() {
  engine_.reset();
  eng::Statics::ResetAll();
  engine_ = std::make_unique<eng::Engine>(makeConfig());
}

void EngineTest::TearDown() {
  engine_.reset();
  eng::Statics::ResetAll();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

}  // namespace test
