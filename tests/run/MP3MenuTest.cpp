#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/ZQPlatformPaths.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiDropdown.h"
#include "run/MP3Menu.h"
#include "run/MusicManager.h"
#include "support/EngineFixture.h"

namespace {

// A short mono 16-bit WAV of a square wave.
std::string Wav(int frames) {
  std::string b;
  auto put32 = [&b](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff)); };
  auto put16 = [&b](uint16_t v) { b.push_back(static_cast<char>(v & 0xff)); b.push_back(static_cast<char>(v >> 8)); };
  b += "RIFF";
  put32(36 + frames * 2);
  b += "WAVEfmt ";
  put32(16);
  put16(1);
  put16(1);
  put32(22050);
  put32(44100);
  put16(2);
  put16(16);
  b += "data";
  put32(static_cast<uint32_t>(frames * 2));
  for (int i = 0; i < frames; ++i) put16(static_cast<uint16_t>((i / 50) % 2 ? 8000 : -8000));
  return b;
}

class MP3MenuTest : public test::EngineTest {
 protected:
  std::filesystem::path Folder() { return ZQPlatformPaths::CustomMusicDirectory(); }
  MP3Menu* OpenAndLoad() {
    MP3Menu* menu = MP3Menu::Open(nullptr);
    EXPECT_NE(menu, nullptr);
    step();
    for (int i = 0; i < 60 && MP3Menu::loadingMusic; ++i) step();
    return menu;
  }
  static const std::vector<std::string>& List() { return *MP3Menu::dropdownList; }
  static bool Listed(const std::string& name) { return std::count(List().begin(), List().end(), name) == 1; }
};

TEST_F(MP3MenuTest, EmptyFolderIsMadeAndTheGamesTracksAreListed) {
  std::filesystem::remove_all(Folder());
  MusicManager::Create();
  MP3Menu* menu = OpenAndLoad();
  EXPECT_TRUE(std::filesystem::is_directory(Folder()));
  ASSERT_TRUE(MP3Menu::dropdownList);
  ASSERT_EQ(List().size(), MP3Menu::clips.size());
  EXPECT_TRUE(Listed("Seven.ogg"));
  EXPECT_TRUE(Listed("Free.ogg"));
  EXPECT_EQ(List()[0].substr(List()[0].size() - 4), ".mp3");  // the endings cycle by position
  EXPECT_EQ(List()[1].substr(List()[1].size() - 4), ".ogg");
  EXPECT_EQ(menu->dropdown->options.size(), List().size());
  EXPECT_EQ(MP3Menu::GetPostfix(7), ".m4a");
  EXPECT_EQ(MP3Menu::GetPostfix(8), "");
}

TEST_F(MP3MenuTest, PlayersFilesLoadOnceAndBrokenOnesAreLeftOut) {
  std::filesystem::create_directories(Folder());
  ASSERT_TRUE(eng::Files::WriteAtomic(Folder() / "tone.wav", Wav(2205)));
  ASSERT_TRUE(eng::Files::WriteAtomic(Folder() / "broken.ogg", std::string(600, '\x7f')));
  ASSERT_TRUE(eng::Files::WriteAtomic(Folder() / "LOUD.MP3", Wav(100)));
  ASSERT_TRUE(eng::Files::WriteAtomic(Folder() / "notes.txt", "la la"));
  MusicManager* music = MusicManager::Create();
  MP3Menu* menu = MP3Menu::Open(nullptr);
  step();
  ASSERT_TRUE(MP3Menu::loadingMusic);
  eng::Handle<eng::GameObject> menuObject(menu->gameObject());
  menu->Exit();  // refused while loading
  step();
  ASSERT_TRUE(menuObject);
  for (int i = 0; i < 60 && MP3Menu::loadingMusic; ++i) step();
  ASSERT_FALSE(MP3Menu::loadingMusic);
  EXPECT_TRUE(Listed("tone.wav"));
  EXPECT_FALSE(Listed("broken.ogg"));
  EXPECT_FALSE(Listed("LOUD.MP3"));
  EXPECT_FALSE(Listed("notes.txt"));
  ASSERT_EQ(List().size(), MP3Menu::clips.size());
  ASSERT_EQ(menu->dropdown->options.size(), List().size());
  // Playing the chosen track hands it to the music player and closes the menu.
  const auto at = std::find(List().begin(), List().end(), "tone.wav") - List().begin();
  menu->dropdown->SetValueWithoutNotify(static_cast<int>(at));
  menu->Play();
  step();
  EXPECT_FALSE(menuObject);
  ASSERT_NE(music->source->clip, nullptr);
  EXPECT_EQ(music->source->clip->name(), "tone");
  EXPECT_NEAR(music->source->clip->length(), 0.1f, 0.01f);
  EXPECT_TRUE(music->source->isPlaying());
  // Files added later are not read again in this process.
  ASSERT_TRUE(eng::Files::WriteAtomic(Folder() / "later.wav", Wav(2205)));
  const size_t before = List().size();
  MP3Menu* again = MP3Menu::Open(nullptr);
  step();
  EXPECT_FALSE(MP3Menu::loadingMusic);
  EXPECT_EQ(List().size(), before);
  EXPECT_FALSE(Listed("later.wav"));
  EXPECT_EQ(again->dropdown->options.size(), before);
}

}  // namespace
