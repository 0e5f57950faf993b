// The document picker: its result protocol and request rules, and this platform's picker
// screen, the file chooser over the import folder, as the custom-music import uses it from
// the menu scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ZQPlatformPaths.h"
#include "engine/core/Files.h"
#include "port/frontend/MenuFixture.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/runtime/ZQAndroidDocumentPicker.h"
#include "port/runtime/ZQDesktopFileChooser.h"
#include "run/PreRunScript.h"

namespace {

namespace fs = std::filesystem;
using Picker = ZQAndroidDocumentPicker;

class DocumentPickerTest : public menutest::MenuTest {
 protected:
  std::vector<std::string> ok, failed;

  void SetUp() override {
    MenuTest::SetUp();
    RegisterRuntimeInstallers();
    Boot();
    ASSERT_NE(ZQDesktopFileChooser::instance, nullptr);
    ASSERT_EQ(Picker::Bridge(), ZQDesktopFileChooser::instance);
  }
  ZQDesktopFileChooser& chooser() { return *ZQDesktopFileChooser::instance; }
  Picker::Callback OnOk() {
    return [this](const std::string& p) { ok.push_back(p); };
  }
  Picker::Callback OnFail() {
    return [this](const std::string& r) { failed.push_back(r); };
  }
  fs::path Put(const std::string& relative, const std::string& bytes = "data") {
    fs::path p = ZQDesktopFileChooser::Root() / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& e : chooser().Entries()) out.push_back(e.name + (e.folder ? "/" : ""));
    return out;
  }
};

TEST_F(DocumentPickerTest, ResultStrings) {
  const fs::path real = Put("a b%.ogg");
  struct Case {
    std::string result;
    bool success;
    std::string expected;
  };
  const Case cases[] = {
      {"OK|" + Picker::Encode(real.string()), true, real.string()},
      {"OK|" + Picker::Encode(real.string()) + "|ignored", true, real.string()},
      {"OK|%2Fno%2Fsuch%20file.ogg", false, "Picker returned a missing file: /no/such file.ogg"},
      {"OK|", false, "Picker returned a missing file: "},
      {"OK|" + Picker::Encode(ZQDesktopFileChooser::Root().string()), false,
       "Picker returned a missing file: " + ZQDesktopFileChooser::Root().string()},  // a folder is no file
      {"ERROR|disk%20full", false, "Android file picker: disk full"},
      {"ERROR|100%", false, "Android file picker: 100%"},  // bad escaping stays as it came
      {"CANCEL", false, "CANCEL"},
      {"cancel", false, "Unknown picker result: cancel"},
      {"", false, "Empty picker result."},
  };
  for (const Case& c : cases) {
    ok.clear();
    failed.clear();
    Picker::PickAudio(OnOk(), OnFail());
    ASSERT_TRUE(Picker::pending);
    Picker::instance->OnNativeDocumentPicked(c.result);
    Picker::instance->OnNativeDocumentPicked(c.result);  // a second delivery finds no request
    EXPECT_FALSE(Picker::pending);
    if (c.success) {
      EXPECT_EQ(ok, std::vector<std::string>{c.expected}) << c.result;
      EXPECT_TRUE(failed.empty()) << c.result;
    } else {
      EXPECT_EQ(failed, std::vector<std::string>{c.expected}) << c.result;
      EXPECT_TRUE(ok.empty()) << c.result;
    }
    chooser().Cancel();
    step(10);  // the chooser's cancel answers no request
    EXPECT_EQ(ok.size() + failed.size(), 1u) << c.result;
  }
}

TEST_F(DocumentPickerTest, OneRequestAtATimeAndNoScreenToShow) {
  Picker::PickZip(OnOk(), OnFail());
  std::vector<std::string> second;
  Picker::PickAudio(nullptr, [&](const std::string& r) { second.push_back(r); });
  EXPECT_EQ(second, std::vector<std::string>{"A file picker is already open."});
  EXPECT_TRUE(Picker::pending);
  EXPECT_TRUE(chooser().IsOpen());
  chooser().Cancel();
  step(8);  // polled every 0.1 s
  EXPECT_EQ(failed, std::vector<std::string>{"CANCEL"});

  // Without a picker screen a request fails at once.
  failed.clear();
  Picker::SetBridge(nullptr);
  Picker::PickImage(OnOk(), OnFail());
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].rfind("Android picker: ", 0), 0u);
  EXPECT_FALSE(Picker::pending);
  Picker::SetBridge(&chooser());

  // Back from the picker screen, the answer is looked for on the next frame.
  Picker::PickAudio(OnOk(), OnFail());
  step(1);
  Picker::instance->nextPollTime = 1e9f;
  engine().SetApplicationFocus(false);
  engine().SetApplicationFocus(true);
  EXPECT_EQ(Picker::instance->nextPollTime, 0);
  chooser().Cancel();
  step(1);
  EXPECT_EQ(failed.size(), 2u);
}

TEST_F(DocumentPickerTest, TheChooserStaysInTheImportFolder) {
  Put("song.ogg");
  Put("notes.txt");
  Put("Loud.WAV");
  Put(".hidden.ogg");
  Put("albums/deep.mp3");
  std::error_code ec;
  fs::create_symlink(dataDir(), ZQDesktopFileChooser::Root() / "escape", ec);  // a link out: never offered
  Put("../outside.ogg");

  Picker::PickAudio(OnOk(), OnFail());
  EXPECT_EQ(Names(), (std::vector<std::string>{"albums/", "Loud.WAV", "song.ogg"}));
  chooser().Up();  // already at the top: stays
  EXPECT_EQ(chooser().CurrentFolder(), "");
  EXPECT_FALSE(chooser().Choose("../outside.ogg"));
  EXPECT_FALSE(chooser().Choose("escape"));
  ASSERT_TRUE(chooser().Choose("albums"));
  EXPECT_EQ(Names(), std::vector<std::string>{"deep.mp3"});
  chooser().Up();
  EXPECT_EQ(chooser().CurrentFolder(), "");
  chooser().Cancel();
  step(8);

  // An empty type list offers every file; a ZIP request only archives.
  Picker::Pick("", OnOk(), OnFail());
  EXPECT_EQ(Names(), (std::vector<std::string>{"albums/", "Loud.WAV", "notes.txt", "song.ogg"}));
  chooser().Cancel();
  step(8);
  Picker::PickZip(OnOk(), OnFail());
  EXPECT_EQ(Names(), std::vector<std::string>{"albums/"});
  chooser().Cancel();
  step(8);
  EXPECT_EQ(failed.size(), 3u);
}

TEST_F(DocumentPickerTest, CustomMusicIsImportedThroughTheChooser) {
  Put("albums/tune.ogg", "music");
  ASSERT_NE(PreRunScript::instance, nullptr);
  EXPECT_TRUE(PreRunScript::instance->OpenCustomMusicFolder());
  step(2);
  // The player opens the folder and picks the file on the chooser's screen.
  ASSERT_TRUE(Click("albums/"));
  ASSERT_TRUE(Click("tune.ogg"));
  EXPECT_FALSE(chooser().IsOpen());
  const fs::path copy = fs::path(ZQPlatformPaths::CustomMusicDirectory()) / "tune.ogg";
  EXPECT_TRUE(fs::is_regular_file(copy));
  EXPECT_EQ(eng::Files::ReadText(copy).value_or(""), "music");
  EXPECT_EQ(PreRunScript::instance->lastAlert, "Custom music imported:\ntune.ogg");

  // Cancelling the chooser shows nothing.
  PreRunScript::instance->lastAlert.clear();
  PreRunScript::instance->OpenCustomMusicFolder();
  step(2);
  ASSERT_TRUE(Click("Cancel"));
  EXPECT_FALSE(chooser().IsOpen());
  EXPECT_EQ(PreRunScript::instance->lastAlert, "");
}

}  // namespace
