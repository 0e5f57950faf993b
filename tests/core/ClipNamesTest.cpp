// Every clip name the game's code and data can ask for has a sound in the sound table.
// The names are gathered from the sources and the data files themselves: full resource
// paths written in the code, the names handed to the one-shot players, the numbered
// families built with a random index, the data's hit and fire sounds and music lists, the
// block table's hit and step materials. A name that plays nothing shows up here by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Json.h"
#include "support/EngineFixture.h"
#include "world/BlockInfo.h"
#include "world/WorldGeneration.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string AsPath(const std::string& name) { return name.rfind("Sounds/", 0) == 0 ? name : "Sounds/" + name; }

// name -> where it was found
using Names = std::map<std::string, std::string>;

void FromSources(Names& out) {
  // A complete resource path: not a prefix that code extends with "+", nor a folder or a
  // prefix kept in a constant named for it.
  const std::regex fullPath(R"re((k\w*(?:Prefix|Folder)\s*=\s*)?"(Sounds/[A-Za-z0-9_/\-]+[A-Za-z0-9_])"(\s*\+)?)re");
  // A literal handed to the one-shot players.
  const std::regex played(R"re((?:Sound::Play|PlaySound|PlayClip)\(\s*"([^"]+)"\s*[,)])re");
  // "stem" + std::to_string(Sound::Picks().Range(a, b)): stem a .. stem b-1.
  const std::regex family(
      R"re("((?:Sounds/)?[A-Za-z0-9_/]+)"\s*\+\s*std::to_string\((?:static_cast<int>\()?(?:eng::Random::|Sound::Picks\(\)\.)Range\((\d+)(?:\.0f)?,\s*(\d+))re");
  // A player handed std::string("stem") + (test ? "a" : "b"): stem a and stem b.
  const std::regex either(R"re((?:Sound::Play|PlaySound)\(\s*std::string\("([A-Za-z0-9_/]+)"\)\s*\+\s*\([^?;]*\?\s*"(\w+)"\s*:\s*"(\w+)"\))re");
  // The numbered families a component loads by count ("bark", 3 -> bark1..bark3).
  const std::regex counted(R"re(Clips\("([A-Za-z]+)",\s*(\d+)\))re");
  for (const auto& e : fs::recursive_directory_iterator(fs::path(VESSRIN_SOURCE_DIR) / "src")) {
    const auto ext = e.path().extension();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".inc")) continue;
    if (e.path().string().find("/src/engine/") != std::string::npos) continue;  // the engine names no game sounds
    const std::string text = Read(e.path());
    const std::string where = e.path().filename().string();
    for (std::sregex_iterator m(text.begin(), text.end(), fullPath), end; m != end; ++m)
      if (!(*m)[1].matched && !(*m)[3].matched) out.emplace(AsPath((*m)[2]), where);
    for (std::sregex_iterator m(text.begin(), text.end(), played), end; m != end; ++m) out.emplace(AsPath((*m)[1]), where);
    for (std::sregex_iterator m(text.begin(), text.end(), family), end; m != end; ++m)
      for (int i = std::stoi((*m)[2]); i < std::stoi((*m)[3]); ++i) out.emplace(AsPath((*m)[1].str() + std::to_string(i)), where);
    for (std::sregex_iterator m(text.begin(), text.end(), either), end; m != end; ++m)
      for (int k = 2; k <= 3; ++k) out.emplace(AsPath((*m)[1].str() + (*m)[k].str()), where);
    for (std::sregex_iterator m(text.begin(), text.end(), counted), end; m != end; ++m)
      for (int i = 1; i <= std::stoi((*m)[2]); ++i) out.emplace(AsPath((*m)[1].str() + std::to_string(i)), where);
  }
}

void Walk(const eng::json& j, const std::string& where, Names& out) {
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      if ((k == "hitSound" || k == "fireSound") && v.is_string() && !v.get<std::string>().empty())
        out.emplace(AsPath(v.get<std::string>()), where + " " + k);
      Walk(v, where, out);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) Walk(v, where, out);
  } else if (j.is_string() && j.get<std::string>().rfind("Sounds/", 0) == 0) {
    out.emplace(j.get<std::string>(), where);
  }
}

void FromData(Names& out) {
  for (const auto& e : fs::recursive_directory_iterator(fs::path(VESSRIN_SOURCE_DIR) / "data")) {
    if (!e.is_regular_file() || e.path().extension() != ".json" || e.path().filename() == "sounds.json") continue;
    eng::json j = eng::ParseJson(Read(e.path()));
    Walk(j, e.path().filename().string(), out);
  }
}

class ClipNamesTest : public test::EngineTest {};

TEST_F(ClipNamesTest, EveryNameTheCodeAndDataAskForHasASound) {
  Names names;
  FromSources(names);
  FromData(names);
  // The names the scan must see, or it sees nothing (these were silent once).
  for (const char* known : {"Sounds/bark1", "Sounds/pain4", "Sounds/growl12", "Sounds/vomit1", "Sounds/vomit2",
                            "Sounds/slide", "Sounds/music/layer9a"})
    EXPECT_TRUE(names.count(known)) << known << " was not found by the scan";
  ASSERT_GT(names.size(), 250u);
  for (const auto& [name, where] : names)
    EXPECT_NE(eng::AudioClip::Load(name), nullptr) << name << " (asked for in " << where << ") has no sound";
}

TEST_F(ClipNamesTest, EveryStepMaterialAndBlockSoundHasClips) {
  WorldGeneration w;  // its editor values: the step materials
  std::set<std::string> materials(w.possibleFootSteps.begin(), w.possibleFootSteps.end());
  EXPECT_TRUE(materials.count("Cocrete")) << "the body's key when it stands on no block";
  for (int id = 0; id < 512; ++id) {
    const auto info = WorldGeneration::GetBlockInfo(static_cast<uint16_t>(id));
    if (!info) continue;
    if (!info->stepsound.empty()) EXPECT_TRUE(materials.count(info->stepsound)) << "block " << id << ": " << info->stepsound;
    if (!info->hitsound.empty())
      EXPECT_NE(eng::AudioClip::Load(AsPath(info->hitsound)), nullptr) << "block " << id << " hit sound " << info->hitsound;
  }
  for (const std::string& m : materials) EXPECT_FALSE(eng::AudioClip::List("Sounds/footstep/" + m).empty()) << m;
}

}  // namespace
