// Template data files: keyed by their place under data/templates, or by the
// template path their "_path" member names; the shipped folder gives the
// tutorial facility's terrain under its template path.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Templates.h"
#include "support/EngineFixture.h"

namespace {

class TemplateDataTest : public test::EngineTest {};

TEST_F(TemplateDataTest, FilesAreKeyedByPlaceOrByTheirOwnPath) {
  auto shipped = eng::Files::AssetsDir();
  eng::Templates::LoadDataFolder();
  const auto& facility = eng::Templates::Data("Special/TutorialStructure");
  ASSERT_TRUE(facility.is_object());
  EXPECT_TRUE(facility.contains("children"));

  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "templates" / "props");
  std::ofstream(dir.path() / "templates" / "props" / "crate.json") << R"({"size": 2})";
  std::ofstream(dir.path() / "templates" / "named.json") << R"({"_path": "Special/Thing", "size": 3})";
  eng::Files::SetAssetsDir(dir.path());
  eng::Templates::LoadDataFolder();
  eng::Files::SetAssetsDir(shipped);
  EXPECT_EQ(eng::Templates::Data("props/crate").value("size", 0), 2);
  EXPECT_EQ(eng::Templates::Data("special/thing").value("size", 0), 3);
  EXPECT_TRUE(eng::Templates::Data("named").empty());
}

}  // namespace
