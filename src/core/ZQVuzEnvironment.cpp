/*
 * Settles whether the game runs on the emulator and keeps the verdict in static fields. IsVuz and
 * Diagnostic both go through EnsureDetected, so callers need no set-up call. A stored override
 * comes first; otherwise a marker file or a match in the device's texts decides. The gameplay
 * checks are not cached: they read the scene, world and camera afresh on every call.
 */
#include "core/ZQVuzEnvironment.h"

#include <cctype>
#include <filesystem>

#include "core/ZQPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

bool ZQVuzEnvironment::checkedOnce = false;
bool ZQVuzEnvironment::isVuz = false;
std::string ZQVuzEnvironment::diagnostic;

namespace {
// The bool exists so that the registration runs during static initialisation. Clearing checkedOnce
// makes the next query detect again, override included.
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQVuzEnvironment", [] {
    ZQVuzEnvironment::checkedOnce = false;
    ZQVuzEnvironment::isVuz = false;
    ZQVuzEnvironment::diagnostic.clear();
  });
  return true;
}();

// The cast matters: isalnum is undefined for negative char values other than EOF, which non-ASCII
// bytes can be.
bool Alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

bool ZQVuzEnvironment::IsVuz() {
  EnsureDetected();
  return isVuz;
}

const std::string& ZQVuzEnvironment::Diagnostic() {
  EnsureDetected();
  return diagnostic;
}

std::string ZQVuzEnvironment::Join(const std::vector<std::string>& parts) {
  std::string out;
  // Empty parts keep their separator, and its spaces stop the end of one text from fusing with the
  // start of the next into one word.
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? " | " : "") + parts[i];
  return out;
}

bool ZQVuzEnvironment::ContainsToken(const std::string& source, const std::string& token) {
  if (source.empty() || token.empty()) return false;
  // A rejected hit does not end the search. In "myvuz vuz" the hit at 2 fails because of the 'y'
  // before it, and the one at 6 is accepted.
  for (size_t at = source.find(token); at != std::string::npos; at = source.find(token, at + 1)) {
    const bool before = at > 0 && Alnum(source[at - 1]);
    const size_t end = at + token.size();
    const bool after = end < source.size() && Alnum(source[end]);
    if (!before && !after) return true;
  }
  return false;
}

bool ZQVuzEnvironment::LooksLikeVuz(const std::string& t) {
  // These markers count even inside a longer word, while the short "vuz" must stand alone.
  for (const char* s : {"bignox", "noxplayer", "noxvm", "vuz_64", "vuz_32"})
    if (t.find(s) != std::string::npos) return true;
  return ContainsToken(t, "vuz");
}

void ZQVuzEnvironment::EnsureDetected() {
  if (checkedOnce) return;
  checkedOnce = true;
  const int forced = ZQPrefs::GetInt(OverrideKey, 0);
  // Values other than 1 and 2, the default 0 among them, fall through to detection.
  if (forced == 2) {
    isVuz = false;
    diagnostic = "forced:phone";
    return;
  }
  if (forced == 1) {
    isVuz = true;
    diagnostic = "forced:vuz";
    return;
  }
  const eng::PlatformFacts& f = eng::Application::facts();
  // The device's own texts; the Android build and property signals have no
  // bridge on this platform, so they add nothing.
  std::string text = Join({f.deviceModel, f.operatingSystem, f.graphicsDeviceName});
  bool marked = false;
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing, so an unreadable
  // path counts as absent.
  for (const char* p : {"/system/bin/vuz-prop", "/system/xbin/vuz-prop", "/system/bin/noxd"})
    if (std::filesystem::exists(p, ec)) marked = true;
  isVuz = marked || LooksLikeVuz(Lower(text));
  diagnostic = isVuz ? "vuz:auto" : "phone:auto";
}

bool ZQVuzEnvironment::IsGameplayScene() {
  eng::Scene* s = eng::Engine::current().activeScene();
  // Both names are lowered, so case differences do not matter.
  return s && Lower(s->name()) == Lower(WorldGeneration::kGameScene);
}

bool ZQVuzEnvironment::IsGameplayReady() {
  if (!IsGameplayScene()) return false;
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !w->worldExists() || w->generatingWorld) return false;
  return PlayerCamera::main && PlayerCamera::main->body;
}

bool ZQVuzEnvironment::ShowKeyboardOverlay() { return IsVuz() && IsGameplayReady(); }
