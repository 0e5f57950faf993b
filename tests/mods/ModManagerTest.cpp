/*
 * Runs the mod manager over real folders in the test's data folder and checks the list it builds,
 * the switches it stores and the language packs it offers to Locale. Most tests write mod folders
 * or install a ZIP, let the manager list them, then look mods up by id and read their format,
 * warning and enabled state. Language packs are followed further, through ZQLanguagePackAdapter
 * into the game's list of languages. Switch states live in ZQPrefs under a key made from the mod
 * id, so they exist apart from the folders.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "core/Locale.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/TextUtil.h"
#include "mods/ZQLanguagePackAdapter.h"
#include "mods/ZQModManager.h"
#include "mods/ZipFixture.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// Creates the missing parent folders and replaces an existing file. The temporary stream closes at
// the end of the statement, so the text is on disk before the next call reads it.
void Write(const fs::path& p, const std::string& t) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << t;
}

class ModManagerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Connects the adapter to Locale, so that packs of enabled mods show up among the game's
    // languages.
    ZQLanguagePackAdapter::Hook();
  }
  void TearDown() override {
    // The hooks belong to Locale and not to this fixture; empty ones keep a later test from
    // calling into this test's packs.
    Locale::SetLanguagePackHooks({}, {});
    EngineTest::TearDown();
  }
  // Creating the manager already lists the mods, so folders written before this call need no
  // Refresh.
  ZQModManager* Make() {
    ZQModManager::Install();
    return ZQModManager::Instance;
  }
  fs::path root() const { return dataDir() / "ZQMods"; }
  // Returns the first match as a pointer into Mods, good only until the list is rebuilt; look the
  // mod up again after an install, a removal or a Refresh. With twin ids the second one is not
  // reachable this way.
  const ZQInstalledMod* Find(ZQModManager* m, const std::string& id) {
    for (auto& x : m->Mods)
      if (x.id == id) return &x;
    return nullptr;
  }
};

TEST_F(ModManagerTest, ListsBuiltInsAndFolders) {
  auto* m = Make();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->Mods.size(), 3u);
  for (auto& x : m->Mods) {
    EXPECT_TRUE(x.builtIn);
    EXPECT_FALSE(x.enabled);
    EXPECT_EQ(x.format, "Built-in Android port");
  }
  Write(root() / "plain/readme.txt", "hi");
  // The empty name falls back to the folder name. Of the dependencies, "lib@ 1.2 " splits into
  // "lib" and "1.2" with spaces trimmed, "@x" has nothing before the @ and stays whole, and the
  // blank one is dropped, which leaves two.
  Write(root() / "named/mod.json", R"({"id":"named.id","name":"","dependencies":["lib@ 1.2 ","@x"," "]})");
  // This folder has no manifest, so its id would be the folder name. That falls under the reserved
  // built-in prefix, as does the capitalised id below, and neither is listed.
  Write(root() / "zq.builtin.fake/a.txt", "x");
  Write(root() / "caps/mod.json", R"({"id":"ZQ.BUILTIN.caps"})");
  Write(root() / "broken/mod.json", "{oops");
  Write(root() / "pc/plugins/Foo.dll", "MZ");
  // A DLL alone marks a mod as needing a runtime adapter; this one with its Resources images is
  // recognised as a ChangeSkin mod instead.
  Write(root() / "skin/ChangeSkin.dll", "MZ");
  Write(root() / "skin/Resources/Body/arm.png", "png");
  m->Refresh();
  // Seven folders were written and two claim reserved ids, so five join the three built-ins. The
  // broken one counts: it is listed, not hidden.
  ASSERT_EQ(m->Mods.size(), 3u + 5u);
  ASSERT_TRUE(Find(m, "broken"));
  EXPECT_TRUE(Find(m, "broken")->broken);
  auto* plain = Find(m, "plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->format, "DataPack");
  EXPECT_EQ(plain->compatibility, "데이터 직접 호환");
  EXPECT_TRUE(plain->enabled);
  EXPECT_TRUE(plain->version.empty());
  auto* named = Find(m, "named.id");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->name, "named");
  ASSERT_EQ(named->dependencies.Length(), 2);
  EXPECT_EQ(named->dependencies[0].id, "lib");
  EXPECT_EQ(named->dependencies[0].version, "1.2");
  EXPECT_EQ(named->dependencies[1].id, "@x");
  auto* pc = Find(m, "pc");
  ASSERT_TRUE(pc);
  EXPECT_EQ(pc->name, "PC runtime mod");
  EXPECT_EQ(pc->format, "RuntimeAdapterRequired");
  EXPECT_FALSE(pc->enabled);
  m->SetEnabled(const_cast<ZQInstalledMod*>(pc), true);
  EXPECT_FALSE(pc->enabled);
  // The default of 1 shows that a 0 was really stored: the refused switch is saved as off.
  EXPECT_EQ(ZQPrefs::GetInt("ZQMod.Enabled.pc", 1), 0);
  auto* skin = Find(m, "skin");
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->format, "ChangeSkin");

  // Removing a built-in only switches it off; removing a folder mod deletes it.
  m->SetEnabled(&m->Mods[0], true);
  EXPECT_EQ(ZQPrefs::GetInt("ZQMod.Enabled.zq.builtin.qol.mobile"), 1);
  m->Remove(&m->Mods[0]);
  EXPECT_FALSE(m->Mods[0].enabled);
  // Looked up afresh, since the earlier pointer need not outlive the changes made in between.
  m->Remove(const_cast<ZQInstalledMod*>(Find(m, "plain")));
  EXPECT_FALSE(fs::exists(root() / "plain"));
  EXPECT_EQ(Find(m, "plain"), nullptr);
}

TEST_F(ModManagerTest, BrokenModsAreLoggedAndListedAsBroken) {
  std::vector<std::string> logs;
  // Added before the manager exists because the warnings come with the first listing. The listener
  // writes to a local vector, so it has to be removed before the test ends.
  int id = eng::Log::AddListener([&](const std::string& msg, const std::string&, eng::LogType t) {
    if (t == eng::LogType::Warning) logs.push_back(msg);
  });
  Write(root() / "badmanifest/mod.json", "{oops");
  Write(root() / "badlang/mod.json", R"({"id":"badlang"})");
  Write(root() / "badlang/lang/fr.json", R"({"name":"F","main":{},"other":{}})");
  // "main" is a list here where a pack needs an object, so this file is meant as a pack but cannot
  // be read as one.
  Write(root() / "badlang/lang/ko.json", R"({"name":"K","main":[],"other":{}})");
  Write(root() / "badlang/config.json", R"({"volume":1})");  // not meant as a pack: no report
  // Stored before the manager starts, to show that a broken manifest overrides a switch that says
  // on.
  ZQPrefs::SetInt("ZQMod.Enabled.badmanifest", 1);
  auto* m = Make();
  m->Refresh();  // a second listing reports nothing new
  eng::Log::RemoveListener(id);

  auto* manifest = Find(m, "badmanifest");
  ASSERT_TRUE(manifest);
  EXPECT_TRUE(manifest->broken);
  EXPECT_EQ(manifest->format, "Broken");
  EXPECT_EQ(manifest->compatibility, "손상됨 / Broken");
  EXPECT_NE(manifest->warning.find("mod.json"), std::string::npos);
  EXPECT_FALSE(manifest->enabled);
  m->SetEnabled(const_cast<ZQInstalledMod*>(manifest), true);
  EXPECT_FALSE(manifest->enabled);
  EXPECT_EQ(ZQPrefs::GetInt("ZQMod.Enabled.badmanifest"), 1);  // kept for when it is mended

  // Broken in a milder way: the manifest is fine and one of two packs is readable, so the mod
  // stays enabled and still delivers "fr" while its warning names the bad file.
  auto* lang = Find(m, "badlang");
  ASSERT_TRUE(lang);
  EXPECT_TRUE(lang->broken);
  EXPECT_TRUE(lang->enabled);
  EXPECT_EQ(lang->format, "LanguagePack");
  EXPECT_NE(lang->warning.find("lang/ko.json"), std::string::npos) << lang->warning;
  EXPECT_EQ(ZQLanguagePackAdapter::ActiveCodes(), std::vector<std::string>{"fr"});

  // One warning for each broken mod. The plain config.json and the second listing add none.
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_NE(logs[0].find("\"badlang\""), std::string::npos) << logs[0];
  EXPECT_NE(logs[0].find("lang/ko.json"), std::string::npos) << logs[0];
  EXPECT_NE(logs[1].find("\"badmanifest\""), std::string::npos) << logs[1];
}

TEST_F(ModManagerTest, LanguageFilesReadPerModAndInAllAreCapped) {
  const std::string pack = R"({"name":"N","main":{},"other":{"menuplay":"Jouer"}})";
  // Writes a mod with packs coded "l" plus a running number. Each mod gets its own starting
  // number, so packs of different mods do not replace each other by sharing a code.
  auto writePacks = [&](const std::string& mod, size_t count, size_t from) {
    Write(root() / mod / "mod.json", R"({"id":")" + mod + R"(","name":")" + mod + R"("})");
    for (size_t i = 0; i < count; ++i) Write(root() / mod / "lang" / ("l" + std::to_string(from + i) + ".json"), pack);
  };
  // Exactly the cap, with a manifest beside: nothing is cut.
  writePacks("exact", ZQLanguagePackAdapter::MaxLanguageFiles, 1000);
  ZQLanguagePackAdapter::FindReport report;
  auto found = ZQLanguagePackAdapter::FindLanguages((root() / "exact").string(), &report);
  EXPECT_EQ(found.size(), ZQLanguagePackAdapter::MaxLanguageFiles);
  EXPECT_FALSE(report.capped);
  // Beyond it the rest is not read.
  writePacks("many", ZQLanguagePackAdapter::MaxLanguageFiles + 40, 2000);
  // The struct is reused, so it is cleared; otherwise a flag from the previous search could be
  // mistaken for this one.
  report = {};
  found = ZQLanguagePackAdapter::FindLanguages((root() / "many").string(), &report);
  EXPECT_EQ(found.size(), ZQLanguagePackAdapter::MaxLanguageFiles);
  EXPECT_TRUE(report.capped);
  // More mods than the total allows: the packs in use stop at the total.
  for (int m = 0; m < 3; ++m) writePacks("more" + std::to_string(m), ZQLanguagePackAdapter::MaxLanguageFiles, 3000 + 100 * m);
  // Up to here FindLanguages worked on bare folders. The manager now lists all five mods, and the
  // total across them is what gets limited.
  auto* mgr = Make();
  ASSERT_TRUE(Find(mgr, "exact"));
  EXPECT_FALSE(Find(mgr, "exact")->broken);
  EXPECT_EQ(ZQLanguagePackAdapter::ActiveCodes().size(), ZQLanguagePackAdapter::MaxTotalLanguageFiles);
  // A pack is completed from English when it is loaded, not when it is found.
  EXPECT_FALSE(found[0].language->other.count("menuback") && found[0].language->other.size() > 1);
  Language loaded;
  // The file itself holds only "menuplay"; further keys in the loaded copy can only have come from
  // the completion.
  ASSERT_TRUE(ZQLanguagePackAdapter::TryLoad("l1000", loaded));
  EXPECT_EQ(loaded.other["menuplay"], "Jouer");
  EXPECT_GT(loaded.other.size(), 1u);
}

TEST_F(ModManagerTest, SecondManagerDestroysItself) {
  auto* m = Make();
  auto* go = eng::GameObject::Create("other");
  go->AddComponent<ZQModManager>();
  // The surplus manager needs a frame to run and be destroyed; the first one must stay the
  // instance.
  step();
  EXPECT_EQ(ZQModManager::Instance, m);
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQModManager>().size(), 1u);
}

TEST_F(ModManagerTest, LanguagePackJoinsTheLanguageList) {
  auto* m = Make();
  test::ZipFixture z;
  z.Add("mypack/mod.json", R"({"id":"jp","name":"Japanese pack"})")
      .Add("mypack/lang/ja-JP.json", "\xEF\xBB\xBF" R"({"name":"日本語パック","description":"d","main":{},"other":{"hello":"やあ"}})")
      .Add("mypack/lang/ko.json", R"({"name":"K","main":[],"other":{}})");
  z.Write(dataDir() / "jp.zip");
  std::string msg;
  ASSERT_TRUE(m->InstallZip((dataDir() / "jp.zip").string(), msg)) << msg;
  auto* jp = Find(m, "jp");
  ASSERT_TRUE(jp);
  EXPECT_EQ(jp->format, "LanguagePack");
  // Only the good pack is active; the ko.json with a list for "main" is passed over without
  // failing the install.
  EXPECT_EQ(ZQLanguagePackAdapter::ActiveCodes(), std::vector<std::string>{"ja-JP"});
  auto list = Locale::GetAllLanguages();
  bool found = false;
  for (auto& l : list)
    if (l.reference == "ja-JP") {
      found = true;
      EXPECT_EQ(l.name, "日本語パック");
    }
  EXPECT_TRUE(found);
  // Neighbours are compared in lower case, so the list must be sorted without regard to case.
  for (size_t i = 1; i < list.size(); ++i)
    EXPECT_LE(eng::ToLower(list[i - 1].reference), eng::ToLower(list[i].reference));
  // The pack is the language of its code, completed from English.
  Language l;
  ASSERT_TRUE(Locale::TryLoad("ja-JP", l));
  EXPECT_EQ(l.other["hello"], "やあ");
  // This key is not in the pack, so its presence shows the English completion.
  EXPECT_EQ(l.other.count("keybindnotset"), 1u);
  // Switching the mod off takes the pack out again.
  m->SetEnabled(const_cast<ZQInstalledMod*>(jp), false);
  EXPECT_TRUE(ZQLanguagePackAdapter::ActiveCodes().empty());
}

TEST_F(ModManagerTest, APacksTextsComeAndGoWithInstallSwitchAndRemoveAndTwinIdsShareOneSwitch) {
  auto* m = Make();
  // Asks Locale instead of the adapter, so the whole path from the mod switch to the game's
  // language list is covered.
  auto hasLanguage = [] {
    for (auto& l : Locale::GetAllLanguages())
      if (l.reference == "eo") return true;
    return false;
  };
  auto folders = [&] {
    std::vector<std::string> v;
    for (auto& x : m->Mods)
      if (x.id == "eo.pack") v.push_back(x.folder());
    return v;
  };
  test::ZipFixture z;
  z.Add("eo/mod.json", R"({"id":"eo.pack","name":"Esperanto"})")
      .Add("eo/lang/eo.json", R"({"name":"Esperanto","main":{},"other":{"hello":"saluton"}})");
  z.Write(dataDir() / "eo.zip");
  ASSERT_FALSE(hasLanguage());
  std::string msg;
  ASSERT_TRUE(m->InstallZip((dataDir() / "eo.zip").string(), msg)) << msg;
  ASSERT_EQ(folders().size(), 1u);
  EXPECT_TRUE(hasLanguage());  // on once installed
  Language l;
  ASSERT_TRUE(Locale::TryLoad("eo", l));
  EXPECT_EQ(l.other["hello"], "saluton");

  // The cast is legal because Mods itself is not const; only Find hands out a const pointer.
  auto* mod = const_cast<ZQInstalledMod*>(Find(m, "eo.pack"));
  m->SetEnabled(mod, false);
  EXPECT_FALSE(hasLanguage());
  m->SetEnabled(mod, true);
  EXPECT_TRUE(hasLanguage());

  // The same package again lands in a folder of its own; both share one switch.
  ASSERT_TRUE(m->InstallZip((dataDir() / "eo.zip").string(), msg)) << msg;
  // A copy of the paths, taken now because the entries are gone from Mods by the time the folders
  // are checked.
  const auto twins = folders();
  ASSERT_EQ(twins.size(), 2u);
  EXPECT_NE(twins[0], twins[1]);
  // Only the first twin is switched. The preference key is built from the id, so the second has to
  // follow.
  m->SetEnabled(const_cast<ZQInstalledMod*>(Find(m, "eo.pack")), false);
  for (auto& x : m->Mods)
    if (x.id == "eo.pack") {
      EXPECT_FALSE(x.enabled) << x.folder();
    }
  EXPECT_FALSE(hasLanguage());

  // Removing both takes the folders and the texts away; the switch's preference stays.
  m->SetEnabled(const_cast<ZQInstalledMod*>(Find(m, "eo.pack")), true);
  while (const ZQInstalledMod* x = Find(m, "eo.pack")) m->Remove(const_cast<ZQInstalledMod*>(x));
  EXPECT_FALSE(hasLanguage());
  for (const auto& f : twins) EXPECT_FALSE(fs::exists(f)) << f;
  // The default of -1 tells a missing key from a stored one. The 1 is from the last switch on, so
  // a later reinstall finds the choice still there.
  EXPECT_EQ(ZQPrefs::GetInt(ZQModManager::EnabledKey("eo.pack"), -1), 1);
}

TEST_F(ModManagerTest, PackFileRules) {
  // The smallest text that counts as a pack: a name and two objects. The refused variants below
  // each spoil one of these parts.
  const std::string ok = R"({"name":"N","main":{},"other":{}})";
  Language l;
  EXPECT_TRUE(ZQLanguagePackAdapter::TryRead(ok, l));
  EXPECT_FALSE(ZQLanguagePackAdapter::TryRead(R"({"name":5,"main":{},"other":{}})", l));
  EXPECT_FALSE(ZQLanguagePackAdapter::TryRead(R"({"name":" ","main":{},"other":{}})", l));
  EXPECT_FALSE(ZQLanguagePackAdapter::TryRead(R"({"name":"N","other":{}})", l));
  // 48 characters is the longest code allowed. A dot is refused as well, and so is an empty code.
  EXPECT_TRUE(ZQLanguagePackAdapter::ValidCode(std::string(48, 'a')));
  EXPECT_FALSE(ZQLanguagePackAdapter::ValidCode(std::string(49, 'a')));
  EXPECT_FALSE(ZQLanguagePackAdapter::ValidCode("en.us"));
  EXPECT_FALSE(ZQLanguagePackAdapter::ValidCode(""));
  std::string big = R"({"name":"N","main":{},"other":{},"description":")";
  // Fills the description so the text hits the limit exactly. The start is 48 bytes and the
  // closing quote and brace take 2, so MaxLanguageBytes - 50 letters go between.
  big += std::string(ZQLanguagePackAdapter::MaxLanguageBytes - big.size() - 2, 'x') + "\"}";
  ASSERT_EQ(big.size(), ZQLanguagePackAdapter::MaxLanguageBytes);
  Write(root() / "m/xx.json", big);
  EXPECT_EQ(ZQLanguagePackAdapter::FindLanguages((root() / "m").string()).size(), 1u);
  // A trailing space is still valid JSON, so only the size can be the reason this file is left
  // out.
  Write(root() / "m/xx.json", big + " ");
  EXPECT_EQ(ZQLanguagePackAdapter::FindLanguages((root() / "m").string()).size(), 0u);
}

}  // namespace
