/*
 * Runs language lookup, file loading, selection and the start-up pieces against a temporary assets
 * folder and a player's Lang folder in the data directory. Most tests write language files, store
 * a code through the fixture and then look up a text, because the first lookup after the current
 * language is cleared does the loading. Lookups, preferences and installers are reached through
 * static calls, so the fixture restores the assets folder and tests clear a flag or the current
 * language to repeat a step. The last tests add scene objects and step the engine, since the label
 * localizer and the fallback guard act over frames.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "body/Body.h"
#include "core/ZQPrefs.h"
#include "player/PlayerCamera.h"
#include "core/LanguageBootstrap.h"
#include "core/LanguageSelect.h"
#include "core/LanguageSelection.h"
#include "core/LocaleInstallers.h"
#include "core/LocaleUILocalizer.h"
#include "core/Locale.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiText.h"
#include "engine/core/Prefs.h"
#include "support/EngineFixture.h"

namespace {

void Write(const std::filesystem::path& p, const std::string& text) {
  // An output stream does not create missing folders, so they are made first. The temporary stream
  // closes at the end of its statement, which means the file is complete before the caller loads
  // it.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A small assets folder with built-in English and Korean, and reference tables.
class LocaleTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The assets folder is a process-wide setting, so the old path is kept for TearDown before the
    // temporary one replaces it.
    oldAssets_ = eng::Files::AssetsDir();
    eng::Files::SetAssetsDir(assets_.path());
    auto lang = assets_.path() / "lang";
    // The English table carries the edge cases: "blank" is present but empty, there are two
    // character types, a single note, and a quote for "normal" only.
    Write(lang / "Lang101/EN.json",
          R"({"name":"English","description":"en","version":"v1",
              "main":{"bandage":"Bandage","bandagedsc":"A roll of cloth."},
              "other":{"hello":"Hello","blank":""},
              "character":[{"ouch":["Ow","Ouch"]},{"ouch":["Argh"]}],
              "notes":[[{"Item1":"n","Item2":"","Item3":"experiment"}]],
              "pauseQuotes":{"normal":["q"]}})");
    // Korean translates just "hello". Its version "v1" is what a player's ko-KR file has to repeat
    // before it may replace this table.
    Write(lang / "Lang101/ko-KR.json",
          R"({"name":"Korean","version":"v1","main":{},"other":{"hello":"안녕"}})");
    // The reference table is separate from the English one: "onlyref" exists nowhere else, and
    // "blank" has a text here.
    Write(lang / "ZQ101Locale/EN.json", R"({"onlyref":"Reference","blank":"Filled"})");
  }
  void TearDown() override {
    // The old path goes back before the fixture's members are destroyed, so the engine is not left
    // pointing at a deleted temporary folder.
    eng::Files::SetAssetsDir(oldAssets_);
    EngineTest::TearDown();
  }
  std::filesystem::path langDir() const { return dataDir() / "Lang"; }
  // Storing the code alone would not change the language already in memory. Clearing it makes the
  // next lookup load again, which also lets a test select the same code twice to pick up a
  // rewritten file.
  void Select(const std::string& code) {
    ZQPrefs::SetString("zq.locale.selected", code);
    Locale::ClearCurrent();
  }
  test::TempDir assets_;
  std::filesystem::path oldAssets_;
};

TEST_F(LocaleTest, LookupsAndFallbackChain) {
  Select("EN");
  EXPECT_EQ(Locale::GetItem("bandage"), "Bandage");
  EXPECT_EQ(Locale::GetItem("bandagedsc"), "A roll of cloth.");
  EXPECT_EQ(Locale::GetItem("nothing"), "nothing");
  // "hello" is in the "other" table, but category 7 does not lead there, so the key itself comes
  // back.
  EXPECT_EQ(Locale::GetString("hello", 7), "hello");
  // An empty text present in the table falls back to the reference text.
  EXPECT_EQ(Locale::GetOther("blank"), "Filled");
  // Naming the category returns the stored text as it is, without the step to the reference table
  // that GetOther takes for an empty text.
  EXPECT_EQ(Locale::GetString("blank", Locale::Other), "");

  // ja-JP from the player's folder only: missing keys fall back to English, then the key.
  Write(langDir() / "ja-JP.json", R"({"name":"日本語","main":{},"other":{"hello":"こんにちは"}})");
  Select("ja-JP");
  EXPECT_EQ(Locale::GetOther("hello"), "こんにちは");
  EXPECT_EQ(Locale::CurrentLangName(), "ja-JP");
  EXPECT_EQ(Locale::GetOther("onlyref"), "Reference");
  EXPECT_EQ(Locale::GetOther("unknownkey"), "unknownkey");
}

TEST_F(LocaleTest, CharacterNotesAndQuotes) {
  Select("EN");
  EXPECT_EQ(Locale::GetCharacter("ouch", 0).size(), 2u);
  // Only types 0 and 1 exist. The list form answers an unknown type with one entry, the key.
  EXPECT_EQ(Locale::GetCharacter("ouch", 2), std::vector<std::string>{"ouch"});
  EXPECT_EQ(Locale::GetCharacter("ouch", 0, 1), "Ouch");
  // Asking for a single line differs from the list form: a line or type past the end gives an
  // empty text, not the key.
  EXPECT_EQ(Locale::GetCharacter("ouch", 0, 2), "");
  EXPECT_EQ(Locale::GetCharacter("ouch", 5, 0), "");
  // Without a type: the player body's character type, the first without a player.
  EXPECT_EQ(Locale::GetCharacter("ouch").size(), 2u);
  auto* cam = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
  cam->body = eng::GameObject::Create("Body")->AddComponent<Body>();
  // Type 1 holds the single line "Argh", so the result changes from the two lines that type 0 gave
  // before the player existed.
  cam->body->charType = 1;
  EXPECT_EQ(Locale::GetCharacter("ouch"), std::vector<std::string>{"Argh"});
  EXPECT_EQ(Locale::GetNote(0).Item3, "experiment");
  // A note index past the end gives a blank note, so callers need no range check of their own.
  EXPECT_EQ(Locale::GetNote(3).Item1, "");
  EXPECT_EQ(Locale::GetPdaNote().Item1, "");
  EXPECT_EQ(Locale::GetPauseQuote("normal"), "q");
  // The table has no "dying" quote, so a fixed text is returned instead of the key.
  EXPECT_EQ(Locale::GetPauseQuote("dying"), "You broke something, doofus.");
}

TEST_F(LocaleTest, BundledCodeNormalisation) {
  // Spaces and letter case are ignored and an underscore counts as a hyphen, so " EN-gb " and
  // "en_US" both become "EN". Regions are not always folded: "zh-TW" becomes "zh-CN", but "es-AR"
  // stays itself. A code without a rule, such as "english", passes through unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"", "EN"},          {" EN-gb ", "EN"},  {"en_US", "EN"},  {"ko", "ko-KR"}, {"KR", "ko-KR"},
      {"ko_KR", "ko-KR"},  {"zh-TW", "zh-CN"}, {"ES", "es-ES"},  {"es-AR", "es-AR"},
      {"ja-JP", "ja-JP"},  {"english", "english"}};
  for (auto [in, out] : cases) EXPECT_EQ(Locale::BundledCode(in), out) << in;
}

TEST_F(LocaleTest, FileOverridesBuiltInOnlyWithSameVersion) {
  // The built-in version is "v1", so this file marked "old" is passed over and the built-in
  // greeting is used.
  Write(langDir() / "ko-KR.json", R"({"name":"K","version":"old","main":{},"other":{"hello":"edited"}})");
  Select("ko-KR");
  EXPECT_EQ(Locale::GetOther("hello"), "안녕");
  Write(langDir() / "ko-KR.json", R"({"name":"K","version":"v1","main":{},"other":{"hello":"edited"}})");
  Select("ko-KR");
  EXPECT_EQ(Locale::GetOther("hello"), "edited");
}

TEST_F(LocaleTest, HostileAndBrokenLanguageFiles) {
  // A code naming a path outside the folder reads only the folder's file of its last component.
  Write(dataDir() / "x.json", R"({"name":"Outside","main":{},"other":{"hello":"outside"}})");
  Language l;
  // Only the x.json beside the Lang folder exists at this point, so the failure shows that "../"
  // does not lead out of it. Once Lang/x.json is written, the same code loads that file.
  EXPECT_FALSE(Locale::TryLoad("../x", l));
  Write(langDir() / "x.json", R"({"name":"Inside","main":{},"other":{"hello":"inside"}})");
  ASSERT_TRUE(Locale::TryLoad("../x", l));
  EXPECT_EQ(l.name, "Inside");

  // Malformed file: "Language missing!" and English.
  Write(langDir() / "xx-YY.json", R"({"name":"Broken" "main":{}})");
  // The comma after "Broken" is missing, so parsing fails. The current name then reports EN, the
  // language really in use, not the code that was selected.
  Select("xx-YY");
  EXPECT_EQ(Locale::GetOther("hello"), "Hello");
  EXPECT_EQ(Locale::CurrentLangName(), "EN");
  // Wrong member types and a file past the size cap are refused too.
  EXPECT_FALSE(Locale::TryRead(R"({"name":"a","main":[],"other":{}})", l));
  EXPECT_FALSE(Locale::TryRead(R"({"name":"a","main":{},"other":{},"pauseQuotes":[]})", l));
  EXPECT_FALSE(Locale::TryRead(std::string(kMaxLanguageFileBytes + 1, ' '), l));
  // Both "main" and "other" are required. Description and version may be left out, as in the
  // x.json loaded above.
  EXPECT_FALSE(Locale::TryRead(R"({"name":"a","main":{}})", l));
}

TEST_F(LocaleTest, ChangeLanguageStoresSelection) {
  Select("EN");
  // The short code is normalised for loading, giving ko-KR, while both preferences store the form
  // "KO".
  Locale::ChangeLanguage("kr");
  EXPECT_EQ(Locale::CurrentLangName(), "ko-KR");
  EXPECT_EQ(ZQPrefs::GetString("locale"), "KO");
  EXPECT_EQ(ZQPrefs::GetString("zq.locale.selected"), "KO");
  EXPECT_EQ(Locale::GetOther("hello"), "안녕");
  Locale::ChangeLanguage("xx");  // no such source: nothing changes
  EXPECT_EQ(ZQPrefs::GetString("locale"), "KO");
}

TEST_F(LocaleTest, LanguageList) {
  Write(langDir() / "ja-JP.json", R"({"name":"Japanese","description":"d","main":{},"other":{}})");
  // KO.json and en-US.json are other names for ko-KR and EN, so they add no entries of their own
  // to the list.
  Write(langDir() / "KO.json", R"({"name":"K","main":{},"other":{}})");
  Write(langDir() / "en-US.json", R"({"name":"E","main":{},"other":{}})");
  Write(langDir() / "zz.json", R"({"name":"Z" "main":{}})");
  auto list = Locale::GetAllLanguages();
  std::vector<std::string> refs;
  for (auto& m : list) refs.push_back(m.reference);
  EXPECT_EQ(refs, (std::vector<std::string>{"EN", "error", "ja-JP", "ko-KR"}));
  EXPECT_EQ(list[2].name, "Japanese (ja-JP)");
  // The unreadable zz.json is not dropped; it stays in the list as an entry with the reference
  // "error" and a red caption.
  EXPECT_EQ(list[1].name, "<color=\"red\">Invalid!");
}

TEST_F(LocaleTest, BootstrapSeedsFilesAndNormalisesSelection) {
  // A legacy English file (pause quotes as an array) is replaced once by the built-in copy.
  Write(langDir() / "EN.json", R"({"name":"Old","main":{},"other":{},"pauseQuotes":["x"]})");
  // Only one of the selection keys is set, in the long form. Afterwards every key in kPrefKeys
  // must hold "KO".
  ZQPrefs::SetString("locale", "ko-KR");
  ZQSevenLocalizationBootstrap::EnsureInstalled();
  for (const char* f : {"EN.json", "en-US.json", "en.json", "KO.json", "ko-KR.json"})
    EXPECT_TRUE(std::filesystem::exists(langDir() / f)) << f;
  for (const char* k : LanguageSelection::kPrefKeys) EXPECT_EQ(ZQPrefs::GetString(k), "KO");
  Language en;
  {
    // The inner scope closes this stream before the same file is written again below.
    std::ifstream in(langDir() / "EN.json");
    ASSERT_TRUE(Locale::TryRead(std::string((std::istreambuf_iterator<char>(in)), {}), en));
  }
  EXPECT_EQ(en.name, "English");
  // A player's edit is never overwritten.
  Write(langDir() / "EN.json", "edited");
  // This flag limits the install to once per process. Clearing it imitates the next launch;
  // without that the second call would do nothing and the check on the edited file would prove
  // nothing.
  ZQSevenLocalizationBootstrap::installedThisProcess = false;
  ZQSevenLocalizationBootstrap::EnsureInstalled();
  std::ifstream in(langDir() / "EN.json");
  std::string s((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(s, "edited");
}

TEST_F(LocaleTest, StartUpPiecesOfTheInterface) {
  // Without a stored selection the device language decides.
  Locale::SetSystemLanguage("Korean");
  Locale::ClearCurrent();
  EXPECT_EQ(Locale::GetOther("hello"), "안녕");
  EXPECT_EQ(Locale::CurrentLangName(), "ko-KR");
  // The device language is set by a static call and outlasts this step, so it is reset before the
  // steps that follow.
  Locale::SetSystemLanguage("");

  // A missing language shows the menu's warning.
  LocaleInstallBeforeFirstScene();
  auto* warn = eng::GameObject::Create("LANGWARNING");
  auto* warnText = warn->AddComponent<eng::ui::Text>();
  // The warning starts hidden, so finding it enabled later shows that the failed load switched it
  // on. The load happens in the lookup, not in Select.
  warnText->SetEnabled(false);
  Select("xx-YY");
  Locale::GetOther("hello");
  EXPECT_TRUE(warnText->enabled());

  Select("EN");
  auto* a = eng::GameObject::Create("label");
  auto* ta = a->AddComponent<eng::ui::Text>();
  ta->SetText("scene");
  auto* la = a->AddComponent<UILocalizer>();
  la->key = "hello";
  la->upper = true;
  auto* b = eng::GameObject::Create("label2");
  auto* tb = b->AddComponent<eng::ui::Text>();
  tb->SetText("scene");
  // With no translation for its key, the label keeps the text from the scene and does not show the
  // key.
  b->AddComponent<UILocalizer>()->key = "untranslated";
  step();
  EXPECT_EQ(ta->text(), "HELLO");
  EXPECT_EQ(tb->text(), "scene");

  // The English fallback guard acts once, two real seconds after the first scene.
  LocaleInstallAfterFirstScene();
  ZQEnglishFallbackGuard::Bootstrap();
  auto guards = eng::Engine::FindObjectsOfType<ZQEnglishFallbackGuard>();
  ASSERT_EQ(guards.size(), 1u);
  // With no language loaded, the last check can only hold if the guard loads one, as no lookup is
  // made after this line.
  Locale::ClearCurrent();
  // These 60 steps stay short of the guard's two seconds; the 90 that follow bring the total to
  // 150 and pass them.
  step(60);
  EXPECT_FALSE(guards[0]->checkedOnce);
  step(90);
  EXPECT_TRUE(guards[0]->checkedOnce);
  EXPECT_TRUE(Locale::HasCurrent());
}

}  // namespace
