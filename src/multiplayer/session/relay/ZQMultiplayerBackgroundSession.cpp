/*
 * Freezes time and audio when the application is paused during a running session, puts them back
 * on return, and sends a notice tagged with the session token for suspend, resume and quit.
 * Notices about other players arrive through HandleServerExtension and fill `remoteSuspended`, a
 * static set that does not depend on the component's lifetime. EnsureCreated makes the persistent
 * object, and only the component that claimed the singleton reacts to pauses.
 */
#include "multiplayer/session/relay/ZQMultiplayerBackgroundSession.h"

#include <random>

#include "core/ZQPrefs.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

using B = ZQMultiplayerBackgroundSession;

B* B::instance = nullptr;
std::set<int32_t> B::remoteSuspended;

namespace {

struct Registered {
  Registered() {
    eng::Statics::RegisterReset("ZQMultiplayerBackgroundSession", [] { B::remoteSuspended.clear(); });
  }
};

std::string RandomHex32() {
  std::random_device rd;
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 32; ++i) out += digits[gen() & 15];
  return out;
}

bool TransportRunning() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->IsRunning();
}

}  // namespace

bool B::LocalSuspended() { return instance && instance->localSuspended; }

std::string B::SessionToken() {
  std::string stored = ZQPrefs::GetString(SessionTokenKey, "");
  // A blank or short stored value is replaced. The new token is saved at once, so later calls
  // return the same one.
  if (!eng::Trim(stored).empty() && stored.size() >= 16) return stored;
  std::string token = RandomHex32().substr(0, 16);
  ZQPrefs::SetString(SessionTokenKey, token);
  ZQPrefs::Save();
  return token;
}

std::string B::PlatformTag() {
  const std::string tail = "|S:" + SessionToken();
  std::string platform = eng::Application::platform();
  // The whole tag is held to 32 characters by cutting the platform, never the token. A
  // 16-character token makes a tail of 19, which leaves 13 for the platform name; a tail of 32 or
  // more leaves none.
  if (platform.size() + tail.size() > 32) platform.resize(tail.size() >= 32 ? 0 : 32 - tail.size());
  return platform + tail;
}

void B::EnsureCreated() {
  static Registered once;
  eng::Application::SetRunInBackground(true);
  // The search covers an object that exists but has not yet set `instance` in Awake.
  if (instance || !eng::Engine::FindObjectsOfType<B>(true).empty()) return;
  eng::GameObject* go = eng::GameObject::Create(ObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<B>();
}

void B::RegisterInstallers() {
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQMultiplayerBackgroundSession.EnsureCreated",
                            [] { EnsureCreated(); });
}

void B::Awake() {
  if (!eng::ClaimSingleton(instance, this, true)) return;
  // Remembered so that a duplicate component neither handles pauses nor releases the singleton on
  // destruction.
  claimed_ = true;
}

void B::OnDestroy() {
  if (claimed_) eng::ReleaseSingleton(instance, this);
  claimed_ = false;
}

void B::Send(const std::string& tag) {
  // On a host the notice would only reach its own authority router, which
  // has nothing to do with it: the notices are the dedicated server's.
  if (!TransportRunning() || ZQMultiplayerRuntime::Instance->IsHost()) return;
  // A notice that cannot be sent must not interrupt the pause or quit in progress, so exceptions
  // end here.
  try {
    ZQMultiplayerRuntime::Instance->SendExtensionToServer(tag + "|" + SessionToken());
  } catch (...) {
  }
}

void B::Restore() {
  eng::Time::SetTimeScale(previousTimeScale);
  eng::AudioListener::SetPause(previousAudioPause);
}

void B::OnApplicationPause(bool paused) {
  if (!claimed_ || quitting) return;
  if (paused) {
    // Without the first test, a repeated pause would save the frozen time scale 0 as the previous
    // one, and Restore would leave the game stopped.
    if (localSuspended || !TransportRunning()) return;
    Send("APPSUSPEND");
    localSuspended = true;
    previousTimeScale = eng::Time::timeScale();
    previousAudioPause = eng::AudioListener::pause();
    eng::Time::SetTimeScale(0);
    // Both old values have to be saved before this point, since Restore has no other source for
    // them.
    eng::AudioListener::SetPause(true);
  } else if (localSuspended) {
    // Restoring does not depend on the session: if it ended in the background, the game still
    // unfreezes and Send simply returns.
    Restore();
    localSuspended = false;
    Send("APPRESUME");
  }
}

void B::Update() {
  // OnApplicationQuit sets `quitting`, so a quit request that stays set is handled once.
  if (claimed_ && !quitting && eng::Application::quitRequested()) OnApplicationQuit();
}

void B::OnApplicationQuit() {
  quitting = true;
  if (localSuspended) Restore();
  Send("APPQUIT");
  localSuspended = false;
}

// Unlike OnApplicationQuit, this leaves `quitting` unset, so the component goes on handling later
// pauses.
void B::NotifyIntentionalQuit() {
  if (instance && instance->localSuspended) {
    instance->Restore();
    instance->localSuspended = false;
  }
  Send("APPQUIT");
}

bool B::HandleServerExtension(const std::string& payload) {
  // The reset hook has to exist before an id is stored, even if EnsureCreated has not run.
  static Registered once;
  std::vector<std::string> f = ZQMultiplayerExtensions::Split(payload);
  if (f.empty()) return false;
  int32_t id = 0;
  if ((f[0] == "APPSUSPEND" || f[0] == "APPRESUME") && f.size() >= 2) {
    // A suspend or resume with an unusable id, such as 0, changes nothing but still counts as
    // handled, so the result is true.
    if (ZQMultiplayerExtensions::TryInt(f[1], id) && id >= 1) {
      if (f[0] == "APPSUSPEND") remoteSuspended.insert(id);
      else remoteSuspended.erase(id);
    }
    return true;
  }
  return f[0] == "APPRESUMED";
}

bool B::IsRemoteSuspended(int32_t playerId) { return playerId >= 1 && remoteSuspended.count(playerId) != 0; }

void B::ClearRemoteState() { remoteSuspended.clear(); }
