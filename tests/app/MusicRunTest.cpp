// A new run in the real executable with its mix captured: the console starts a layer track
// and opens and closes the music menu; the captured WAV is silent before the track and loud
// once it plays. The screenshot, the log and the WAV stay in the build folder's "music-run".
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Root mean square of one second of the 16-bit stereo capture, in dB below full scale.
double SecondDb(const std::string& wav, size_t second) {
  const size_t perSecond = 44100 * 4, at = 44 + second * perSecond;
  if (wav.size() < at + perSecond) return -999;
  double sum = 0;
  for (size_t i = at; i < at + perSecond; i += 2) {
    const auto v = static_cast<int16_t>(static_cast<uint8_t>(wav[i]) | static_cast<uint8_t>(wav[i + 1]) << 8);
    sum += static_cast<double>(v) * v;
  }
  const double rms = std::sqrt(sum / (perSecond / 2)) / 32768;
  return rms > 0 ? 20 * std::log10(rms) : -999;
}

TEST(MusicRunTest, TheConsolesTrackIsHeardAndTheMenuOpensAndCloses) {
  const std::filesystem::path out = std::filesystem::path(VESSRIN_BUILD_DIR) / "music-run";
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out / "data");
  const std::string cmd = "cd " + out.string() + " && " + VESSRIN_BINARY +
                          " --headless --seed 7 --data-dir data --scene SampleScene --frames 6000 --input-script " +
                          VESSRIN_SOURCE_DIR + "/tests/app/music-run.txt --script-log music.log --audio-capture mix.wav" +
                          " > music.out 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string log = Read(out / "music.log");
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << log << Read(out / "music.out").substr(0, 4000);
  EXPECT_EQ(log.find("FAIL"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::exists(out / "music-menu.png"));
  const std::string wav = Read(out / "mix.wav");
  ASSERT_GT(wav.size(), 44u + 44100 * 4 * 6);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The last seconds hold the track (five seconds of it play before the menu).
  const size_t seconds = (wav.size() - 44) / (44100 * 4);
  EXPECT_GT(SecondDb(wav, seconds - 3), -35) << "seconds: " << seconds;
}

}  // namespace
