// The texts of the multiplayer session, the achievement toast and the renderer
// check in every language: Korean and English as written, and Spanish, Chinese
// and Japanese with their own text. One test reads every Korean/English pair
// chooser in the session's and the additions' sources, so a text added there
// later without its translations fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "additions/ZQAchievements.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/online/ZQPlazaEntry.h"
#include "multiplayer/session/SessionNet.h"
#include "multiplayer/session/ZQMultiplayerBootstrap.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "port/frontend/MenuFixture.h"
#include "port/frontend/ZQLanguageV106.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/runtime/ZQSevenGraphicsGuard.h"

namespace {

using namespace net_rig;
using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;
namespace fs = std::filesystem;

const char* const kOwnLanguages[] = {"es-ES", "zh-CN", "ja-JP"};

bool HasHangul(const std::string& s) {
  // U+AC00..U+D7A3 in UTF-8 starts with 0xEA..0xED.
  for (unsigned char c : s)
    if (c >= 0xEA && c <= 0xED) return true;
  return false;
}

// Reads one or more adjacent string literals at `i` (blanks between them skipped).
std::optional<std::string> Literal(const std::string& src, size_t& i) {
  auto skip = [&] {
    while (i < src.size() && std::isspace(static_cast<unsigned char>(src[i]))) ++i;
  };
  skip();
  if (i >= src.size() || src[i] != '"') return std::nullopt;
  std::string out;
  while (i < src.size() && src[i] == '"') {
    for (++i; i < src.size() && src[i] != '"'; ++i) {
      if (src[i] != '\\') {
        out += src[i];
        continue;
      }
      const char e = src[++i];
      out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    ++i;
    skip();
  }
  return out;
}

// The English text of every L(...) chooser whose texts are written out: the
// argument without Korean, whichever order the helper takes them in.
std::set<std::string> EnglishOfChoosers() {
  std::set<std::string> english;
  for (const char* dir : {"src/multiplayer", "src/additions"}) {
    for (const auto& f : fs::recursive_directory_iterator(fs::path(VESSRIN_SOURCE_DIR) / dir)) {
      if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
      std::ifstream in(f.path());
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string src = ss.str();
      for (size_t at = src.find("L("); at != std::string::npos; at = src.find("L(", at + 2)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(src[at - 1])) || src[at - 1] == '_')) continue;
        size_t i = at + 2;
        auto first = Literal(src, i);
        if (!first || i >= src.size() || src[i] != ',') continue;
        ++i;
        auto second = Literal(src, i);
        if (!HasHangul(*first)) english.insert(*first);
        else if (second && !HasHangul(*second)) english.insert(*second);
      }
    }
  }
  return english;
}

class SessionTexts : public menutest::MenuTest {
 protected:
  void UseLanguage(const char* code) {
    std::string err;
    ASSERT_TRUE(ZQLanguageV106::Apply(code, err)) << err;
    step(2);
  }
};

TEST_F(SessionTexts, EveryChooserTextHasItsOwnTextInEachLanguage) {
  std::set<std::string> english = EnglishOfChoosers();
  // The scan reaches the texts it must (a change of the call form would make it find none).
  for (const char* known : {"Unknown command. Type /help.", " joined the game.", "Connecting to ZQ Relay… ({0})",
                            "Connecting to the shared Plaza…", "Connecting to Exploration...", "Fly enabled."})
    EXPECT_TRUE(english.count(known)) << known;
  for (const auto& [ko, en] : ZQLanguageRuntime::RuntimeTexts()) english.insert(en);
  english.insert({"Achievement Unlocked",
                  "No renderer is active, so the New graphics profile has nothing to draw with.",
                  "A required New graphics shader is unavailable: ",
                  "The renderer's lit sprite shader is not supported by this GPU."});
  // The toast's titles; "..." reads the same everywhere.
  for (const auto& a : ZQAchievements::Table())
    if (std::string(a.title).find_first_not_of(".") != std::string::npos) english.insert(a.title);
  ASSERT_GT(english.size(), 120u);
  for (const char* code : kOwnLanguages) {
    UseLanguage(code);
    for (const std::string& en : english) {
      auto own = ZQPortLocaleV106::Translated(en);
      if (!own) {
        ADD_FAILURE() << code << " has no text for \"" << en << "\"";
        continue;
      }
      EXPECT_NE(*own, en) << code;
      EXPECT_FALSE(eng::StartsWith(*own, "zqmodern.")) << code << ": " << en;
      // Every mark the caller fills in, and the edge blanks it joins by, are kept.
      for (const char* mark : {"{0}", "{1}", "{2}", "{3}"})
        EXPECT_EQ(en.find(mark) == std::string::npos, own->find(mark) == std::string::npos) << code << ": " << en;
      EXPECT_EQ(en.front() == ' ', own->front() == ' ') << code << ": \"" << en << "\"";
    }
  }
}

// The real producers: the toast's head, the plaza entry's and the relay client's
// status, the host's status as the loading screen shows it, a host-command reply
// and a system line, and the renderer check's reason.
struct Shown {
  std::string head, title, plazaEntry, relayClient, hosting, reply, given, reason;
};

class SessionTextsOnline : public SessionTexts {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ZQMultiplayerRuntime::SetBindAddress("127.0.0.1");
    // Nothing answers here, so the plaza join stays at its first status.
    S::SetRelayHosts("127.0.0.1", "127.0.0.1");
    S::SetRelayPorts({FreePort()});
    // The game's own wiring of the session and its extension routers.
    ZQMultiplayerBootstrap::RegisterInstallers();
    X::RegisterInstallers();
    Boot();
    PassWarning();
  }
  Shown Produce() {
    Shown s;
    s.head = ZQAchievements::Head();
    s.title = ZQAchievements::DisplayName("GOODASNEW");
    ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
    auto* discovery = rt->gameObject()->GetComponent<ZQPlazaDiscovery>();
    EXPECT_NE(discovery, nullptr) << "the bootstrap attaches the plaza's discovery";
    if (!discovery) return s;
    discovery->JoinOrHost();
    s.plazaEntry = S::DisplayStatus();
    step(2);
    s.relayClient = S::DisplayStatus();
    rt->Shutdown();
    step(2);
    const uint16_t port = FreePort();
    EXPECT_TRUE(rt->StartHost(port, "Hostie"));
    s.hosting = S::DisplayStatus();
    // The port differs from run to run; what is compared is the text before it.
    const std::string portText = std::to_string(port);
    EXPECT_TRUE(eng::EndsWith(s.hosting, " " + portText)) << s.hosting;
    s.hosting.resize(s.hosting.size() - std::min(s.hosting.size(), portText.size()));
    X::SubmitCommand("/tp");
    step(2);
    s.reply = X::ChatLines().empty() ? "" : X::ChatLines().back();
    X::SubmitCommand("/give #1 bandage 2");
    step(2);
    s.given = X::ChatLines().empty() ? "" : X::ChatLines().back();
    rt->Shutdown();
    step(2);
    std::string reason;
    EXPECT_FALSE(ZQSevenGraphicsGuard::SupportsVuzGraphics(&reason));
    s.reason = ZQSevenGraphicsGuard::ShownReason(reason);
    return s;
  }
};

TEST_F(SessionTextsOnline, EachLanguageShowsItsOwnTextsAndKoreanAndEnglishStayAsTheyWere) {
  UseLanguage("EN");
  const Shown en = Produce();
  EXPECT_EQ(en.head, "Achievement Unlocked");
  EXPECT_EQ(en.title, "Good as New");
  EXPECT_EQ(en.plazaEntry, "Connecting to the shared Plaza…");
  EXPECT_EQ(en.relayClient, "Connecting to the shared Plaza…");
  EXPECT_EQ(en.hosting, "Hosting · UDP ");
  EXPECT_NE(en.reply.find("Usage: /tp <target> or /tp <player> <target>"), std::string::npos) << en.reply;
  EXPECT_NE(en.given.find("Hostie gave Hostie bandage x2."), std::string::npos) << en.given;
  EXPECT_EQ(en.reason, "No renderer is active, so the New graphics profile has nothing to draw with.");

  UseLanguage("ko-KR");
  const Shown ko = Produce();
  EXPECT_EQ(ko.head, "도전 과제 달성");
  EXPECT_EQ(ko.title, "Good as New");
  EXPECT_EQ(ko.plazaEntry, "공용 광장에 접속 중…");
  EXPECT_EQ(ko.relayClient, "공용 광장에 접속 중…");
  EXPECT_EQ(ko.hosting, "호스트 실행 중 · UDP ");
  EXPECT_NE(ko.reply.find("사용법: /tp <대상> 또는 /tp <플레이어> <대상>"), std::string::npos) << ko.reply;
  EXPECT_NE(ko.given.find("Hostie → Hostie bandage x2."), std::string::npos) << ko.given;

  for (const char* code : kOwnLanguages) {
    SCOPED_TRACE(code);
    UseLanguage(code);
    const Shown own = Produce();
    const std::pair<const std::string*, const std::string*> pairs[] = {
        {&own.head, &en.head},     {&own.title, &en.title},     {&own.plazaEntry, &en.plazaEntry},
        {&own.relayClient, &en.relayClient}, {&own.hosting, &en.hosting}, {&own.reply, &en.reply},
        {&own.given, &en.given},   {&own.reason, &en.reason}};
    for (auto [shown, english] : pairs) {
      EXPECT_FALSE(eng::Trim(*shown).empty());
      EXPECT_NE(*shown, *english);
      EXPECT_EQ(shown->find("zqmodern."), std::string::npos) << *shown;
      EXPECT_EQ(shown->find('{'), std::string::npos) << *shown;  // every mark filled in
    }
    EXPECT_NE(own.given.find("Hostie"), std::string::npos) << own.given;
    EXPECT_NE(own.given.find("bandage x2"), std::string::npos) << own.given;
  }
}

}  // namespace
