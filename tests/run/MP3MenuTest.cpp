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
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiDropdown.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiScrollRect.h"
#include "run/MP3Menu.h"
#include "run/MusicManager.h"
#include "support/EngineFixture.h"
#include "support/HostileInput.h"

#include <atomic>
#include <chrono>
#include <thread>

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

// An 8-bit mono WAV at 8 kHz of `bytes` samples of silence: small on disk,
// many times larger once converted to the mixer's stereo floats.
std::string LowRateWav(uint32_t bytes) {
  std::string b = Wav(0);
  auto at32 = [&b](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff); };
  at32(4, 36 + bytes);
  at32(24, 8000);
  at32(28, 8000);
  b[32] = 1;
  b[34] = 8;
  at32(40, bytes);
  b.append(bytes, '\x80');
  return b;
}

class MP3MenuTest : public test::EngineTest {
 protected:
  std::filesystem::path Folder() { return ZQPlatformPaths::CustomMusicDirectory(); }
  MP3Menu* OpenAndLoad() {
    MP3Menu* menu = MP3Menu::Open(nullptr);
    EXPECT_NE(menu, nullptr);
    step();
    WhileLoading();
    return menu;
  }
  // The files decode on the audio worker: frames go on meanwhile, in real time.
  void WhileLoading() {
    for (int i = 0; i < 5000 && MP3Menu::loadingMusic; ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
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
  WhileLoading();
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

// A file whose header promises more than the decoded bound is refused by its
// length before it is converted, and decoding happens off the main thread.
TEST_F(MP3MenuTest, ALongLowRateFileIsRefusedBeforeDecodingAndFilesDecodeOffTheFrame) {
  std::filesystem::create_directories(Folder());
  const auto file = Folder() / "long.wav";
  ASSERT_TRUE(eng::Files::WriteAtomic(file, LowRateWav(15u << 20)));
  ASSERT_LT(std::filesystem::file_size(file), eng::AudioClip::kMaxDecodeFileBytes);
  std::shared_ptr<eng::AudioClip> clip;
  const int64_t rise = test::PeakMemoryRise([&] { clip = eng::AudioClip::DecodeFile(file.string(), "long"); });
  EXPECT_EQ(clip, nullptr);
  EXPECT_LT(rise, 64 << 20);
  // A few bytes whose data chunk claims 2 GB: refused by the header, not handed to a
  // reader that would first allocate what it claims.
  std::string liar = Wav(30);
  for (int i = 0; i < 4; ++i) liar[40 + i] = static_cast<char>((0x7fffff00u >> (8 * i)) & 0xff);
  ASSERT_TRUE(eng::Files::WriteAtomic(Folder() / "liar.wav", liar));
  EXPECT_EQ(eng::AudioClip::DecodeFile((Folder() / "liar.wav").string(), "liar"), nullptr);
  // A rate of millions, or no channels: the converter would size its buffers from an overflow.
  for (uint32_t at : {24u, 22u}) {
    std::string odd = Wav(30);
    for (int i = 0; i < (at == 24 ? 4 : 2); ++i) odd[at + i] = static_cast<char>(((at == 24 ? 7937856u : 0u) >> (8 * i)) & 0xff);
    ASSERT_TRUE(eng::Files::WriteAtomic(Folder() / "odd.wav", odd));
    EXPECT_EQ(eng::AudioClip::DecodeFile((Folder() / "odd.wav").string(), "odd"), nullptr) << at;
  }

  ASSERT_TRUE(eng::Files::WriteAtomic(Folder() / "tone.wav", Wav(2205)));
  std::atomic<bool> done{false};
  std::thread::id where;
  eng::AudioClip::DecodeFileAsync((Folder() / "tone.wav").string(), "tone", [&](std::shared_ptr<eng::AudioClip> c, std::string) {
    clip = std::move(c);
    where = std::this_thread::get_id();
    done = true;
  });
  for (int i = 0; i < 5000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(done);
  ASSERT_NE(clip, nullptr);
  EXPECT_NE(where, std::this_thread::get_id());

  MusicManager::Create();
  OpenAndLoad();
  EXPECT_TRUE(Listed("tone.wav"));
  EXPECT_FALSE(Listed("long.wav"));
}


// The open list leaves the menu's own buttons free, and the wheel moves it a row a step.
TEST_F(MP3MenuTest, TheOpenListLeavesTheButtonsFreeAndTheWheelMovesARowAStep) {
  std::filesystem::remove_all(Folder());
  MusicManager::Create();
  MP3Menu* menu = OpenAndLoad();
  eng::ui::Dropdown* dd = menu->dropdown;
  ASSERT_GT(dd->options.size(), static_cast<size_t>(dd->maxVisibleItems));  // the list scrolls
  dd->Show();
  step();
  ASSERT_TRUE(dd->IsExpanded());
  auto box = [](eng::GameObject* go) {
    eng::Vector3 c[4];
    go->GetComponent<eng::ui::RectTransform>()->GetWorldCorners(c);
    return eng::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  };
  const eng::Rect list = box(dd->listObject());
  EXPECT_NEAR(dd->listObject()->GetComponent<eng::ui::RectTransform>()->size().y, dd->itemHeight * static_cast<float>(dd->maxVisibleItems), 0.5f);
  int buttons = 0;
  for (auto* b : menu->gameObject()->GetComponentsInChildren<eng::ui::Button>(true)) {
    if (b->gameObject()->name() != "Play" && b->gameObject()->name() != "Exit") continue;
    ++buttons;
    const eng::Rect r = box(b->gameObject());
    const bool apart = r.xMax() <= list.x || r.x >= list.xMax() || r.yMax() <= list.y || r.y >= list.yMax();
    EXPECT_TRUE(apart) << b->gameObject()->name() << " lies under the open list";
  }
  EXPECT_EQ(buttons, 2);

  // Wheel steps over the list, through the input system: each rolls one row.
  eng::GameObject* es = eng::ui::EventSystem::current()->gameObject();  // the scene's pointer input
  if (!es->GetComponent<eng::ui::StandaloneInputModule>()) es->AddComponent<eng::ui::StandaloneInputModule>();
  auto* content = dd->listObject()->GetComponent<eng::ui::ScrollRect>()->content;
  eng::InputSystem::current().SetMousePresent(true);
  eng::InputSystem::current().SetMousePosition({list.x + list.width / 2, list.y + list.height / 2});
  step();
  for (int rows : {1, 3}) {
    for (int i = 0; i < (rows == 1 ? 1 : 2); ++i) {
      eng::InputSystem::current().ScrollWheel({0, -1});
      step();
    }
    EXPECT_NEAR(content->anchoredPosition().y, dd->itemHeight * static_cast<float>(rows), 0.5f) << rows;
  }
}

}  // namespace
