#include "multiplayer/online/ZQExplorationClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "body/Body.h"
#include "core/ZQPlatformPaths.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "items/Container.h"
#include "items/Item.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "player/GlobalDark.h"
#include "player/PlayerCamera.h"
#include "player/ScreenEffects.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQWorldLoadingRecovery.h"
#include "run/SaveSystem.h"
#include "world/WorldGeneration.h"

using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;
namespace fs = std::filesystem;

bool ZQExplorationClient::Active = false;
int64_t ZQExplorationClient::RespawnAtUnix = 0;
ZQExplorationClient* ZQExplorationClient::instance = nullptr;

namespace {

float Now() { return eng::Time::unscaledTime(); }

std::string L(const char* en, const char* ko) { return ZQMultiplayerExtensions::L(en, ko); }

ZQMultiplayerRuntime* RunningRuntime() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->IsRunning() ? rt : nullptr;
}

bool WorldReady() {
  WorldGeneration* w = WorldGeneration::world;
  return w && w->worldExists() && !w->generatingWorld;
}

// The layer is up and nothing covers it: the loading overlay, the dark of a switch, the
// arrival's fade-in or the white of a blinding.
bool PlayerSeesTheLayer() {
  if (!WorldReady()) return false;
  if (auto* overlay = ZQWorldLoadingRecovery::instance; overlay && (overlay->showOverlay || overlay->overlayAlpha > 0.01f))
    return false;
  if (GlobalDark::main && (GlobalDark::main->IsDarkening() || GlobalDark::main->darkProgress > 0.05f)) return false;
  for (ScreenEffects* fx : eng::Engine::FindObjectsOfType<ScreenEffects>())
    if (fx->Compute(720).bright < 0.9f) return false;
  const PlayerCamera* cam = PlayerCamera::main;
  return cam && !(cam->blindingImage && cam->blindingImage->gameObject()->activeInHierarchy() &&
                  cam->blindingImage->color.a > 0.05f);
}

bool TryInt64(const std::string& text, int64_t& out) {
  const std::string t = eng::Trim(text);
  if (t.empty()) return false;
  try {
    size_t used = 0;
    long long v = std::stoll(t, &used);
    if (used != t.size()) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

float FloatOr0(const std::string& text) {
  float v = 0;
  return X::TryFloat(eng::Trim(text), v) && std::isfinite(v) ? v : 0;
}

// The save file as it was before the client borrowed its path, put back afterwards:
// the device's own single-player save is never changed by exploration.
struct SaveFileGuard {
  std::string path = ZQPlatformPaths::SaveFilePath();
  bool existed = false;
  std::string bytes;
  SaveFileGuard() {
    std::error_code ec;
    existed = fs::exists(path, ec);
    if (existed) {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  std::optional<std::string> ReadNow() const {
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& data) const {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
  }
  void Restore() const {
    try {
      if (existed) {
        Write(bytes);
      } else {
        std::error_code ec;
        fs::remove(path, ec);
      }
    } catch (...) {
    }
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// Statics

namespace {

// The system's entropy, 32 bits at a time: the key is a secret, the id only unique.
std::string RandomHex(int digits) {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string out;
  while (static_cast<int>(out.size()) < digits) {
    uint32_t bits = rd();
    for (int i = 0; i < 8 && static_cast<int>(out.size()) < digits; ++i, bits >>= 4) out += hex[bits & 15];
  }
  return out;
}

bool IsOwnerKey(const std::string& key) {
  if (key.size() != 64) return false;
  for (char ch : key)
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
  return true;
}

// The key of this process per data folder: a folder that cannot keep it still
// proves one id for as long as the game runs.
struct OwnerKeyCache {
  std::string file, key;
};
OwnerKeyCache& KeyCache() {
  static OwnerKeyCache cache;
  return cache;
}

}  // namespace

std::string ZQExplorationClient::OwnerKey() {
  const fs::path file = eng::Files::DataDir() / OwnerKeyFile;
  OwnerKeyCache& cache = KeyCache();
  if (cache.file == file.string() && !cache.key.empty()) return cache.key;
  std::string key;
  if (auto text = eng::Files::ReadText(file, 1024)) key = eng::Trim(*text);
  if (!IsOwnerKey(key)) {
    key = RandomHex(64);
    // The id the lost key proved is given up: the player comes to the server as a new one.
    ZQPrefs::SetString(UuidPref, "");
    ZQPrefs::Save();
    std::error_code ec;
    if (eng::Files::WriteAtomic(file, key + "\n"))
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    else
      eng::Log::Warning("[Exploration] the owner key could not be kept in the data folder; "
                        "the exploration run of this sitting cannot be taken up after a restart");
  }
  cache = {file.string(), key};
  return key;
}

std::string ZQExplorationClient::PlayerUuid() {
  OwnerKey();
  std::string id = eng::Trim(ZQPrefs::GetString(UuidPref, ""));
  if (!id.empty()) return id;
  id = RandomHex(32);
  ZQPrefs::SetString(UuidPref, id);
  ZQPrefs::Save();
  return id;
}

std::string ZQExplorationClient::RefusalText(const std::string& reason) {
  if (reason == "size")
    return L("The server did not keep your run: it is too large.", "서버가 기록을 저장하지 않았어: 기록이 너무 커.");
  if (reason == "player")
    return L("The server did not keep your run: you have too many runs there.",
             "서버가 기록을 저장하지 않았어: 기록이 너무 많아.");
  if (reason == "full")
    return L("The server did not keep your run: its storage is full.",
             "서버가 기록을 저장하지 않았어: 저장 공간이 가득 찼어.");
  return L("The server could not keep your run.", "서버가 기록을 저장하지 못했어.");
}

std::string ZQExplorationClient::RespawnButtonText() {
  return ZQPortLocaleV106::L4("부활", "RESPAWN", "复活", "リスポーン");
}

std::string ZQExplorationClient::RespawnCountdownText(int64_t seconds) {
  std::string text =
      ZQPortLocaleV106::L4("부활까지 {0}초", "Respawn in {0}s", "{0}秒后复活", "リスポーンまで{0}秒");
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
  return text;
}

int64_t ZQExplorationClient::UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

eng::Vector2 ZQExplorationClient::DeathDropOffset(int index) {
  const float angle = static_cast<float>(index) * 137.50777f * 3.14159265f / 180.0f;
  const float radius = std::min(0.07f + 0.018f * static_cast<float>(index), 0.36f);
  return {std::cos(angle) * radius, std::sin(angle) * radius};
}

ZQExplorationClient* ZQExplorationClient::Ensure() {
  if (instance) return instance;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) return nullptr;
  if (auto* c = rt->gameObject()->GetComponent<ZQExplorationClient>()) return c;
  return rt->gameObject()->AddComponent<ZQExplorationClient>();
}

void ZQExplorationClient::BeginExploration() {
  if (ZQExplorationClient* c = Ensure()) c->StartRoutine(c->ConnectRoutine());
}

bool ZQExplorationClient::HandleClientExtension(const std::string& payload) {
  if (payload.empty()) return false;
  ZQExplorationClient* c = Ensure();
  return c && c->Handle(payload);
}

void ZQExplorationClient::NotifyLocalDeathState(bool dead) {
  if (!Active || !instance) return;
  if (dead) {
    instance->DropAllItemsAtDeathPosition();
    instance->TrySendSave(true);
  } else {
    instance->deathItemsDropped = false;
    instance->nextSave = Now() + 2;
  }
}

void ZQExplorationClient::OnSessionShutdown() {
  if (ZQExplorationClient* c = instance) {
    try {
      c->TrySendSave(true);
    } catch (...) {
    }
  }
  Active = false;
  RespawnAtUnix = 0;
  if (ZQExplorationClient* c = instance) {
    c->loadChunks.clear();
    c->loadPending = c->applyingSave = c->worldMetaPending = c->preparingWorld = c->deathItemsDropped = false;
    c->refusalsTold.clear();
    c->refusalToTell.clear();
  }
}

std::string ZQExplorationClient::PreparePlayerOnlySave(const std::string& blob) {
  if (blob.empty()) return blob;
  try {
    eng::json record = eng::json::parse(SaveSystem::Unzip(blob));
    if (!record.is_object()) return blob;
    if (WorldGeneration* w = WorldGeneration::world) {
      record["biome"] = w->biomeDepth;
      record["totalTraveled"] = w->totalTraveled;
      record["lootRarity"] = w->lootRarityMultiplier;
      record["trapRarity"] = w->trapRarityMultiplier;
      record["runTime"] = SaveSystem::savedRunTime + w->realTimeElapsed;
    }
    return SaveSystem::Zip(record.dump());
  } catch (...) {
    return blob;
  }
}

// ---------------------------------------------------------------------------
// Component

void ZQExplorationClient::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(this);
    return;
  }
  instance = this;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("ZQExplorationClient", [] {
      instance = nullptr;
      Active = false;
      RespawnAtUnix = 0;
    });
  }
}

void ZQExplorationClient::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ZQExplorationClient::OnApplicationPause(bool paused) {
  if (paused && Active) TrySendSave(true);
}

eng::Routine ZQExplorationClient::ConnectRoutine() {
  if (!ZQMultiplayerRuntime::Instance) co_return;
  Active = true;
  RespawnAtUnix = 0;
  deathItemsDropped = false;
  refusalsTold.clear();
  refusalToTell.clear();
  if (eng::Trim(S::PlayerName()).empty()) {
    std::string device = eng::Trim(S::DefaultDeviceName());
    S::SetPlayerName(device.empty() ? "Player" : device);
  }
  nextSave = Now() + SaveSeconds;
  S::SelectMultiplayer();
  S::Status = L("Connecting to Exploration...", "탐험 서버에 접속 중...");
  co_await eng::NextFrame();
  bool ok = false;
  try {
    ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
    ok = rt && rt->StartDedicatedExplorationClient(S::PlazaServerHost(), ExplorationPort, S::PlayerName(),
                                                   PlayerUuid());
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Exploration] Start failed: ") + e.what());
  }
  if (!ok) {
    Active = false;
    S::Status = L("Could not connect to Exploration.", "탐험 서버에 접속하지 못했어.");
  }
}

bool ZQExplorationClient::Handle(const std::string& payload) {
  const std::vector<std::string> f = X::Split(payload);
  if (f.empty()) return false;
  const std::string& tag = f[0];
  const float now = Now();
  if (tag == "EXPMETA" && f.size() >= 2) {
    Active = true;
    int32_t layer = 0;
    targetBiomeDepth = X::TryInt(eng::Trim(f[1]), layer) && layer >= 0 ? layer : 0;
    worldMetaPending = true;
    layerReady = false;
    return true;
  }
  if (tag == "EXPNEW") {
    Active = true;
    float x = 0, y = 0;
    if (f.size() >= 3) {
      x = FloatOr0(f[1]);
      y = FloatOr0(f[2]);
    }
    newPlayerPosition = {x, y};
    newPlayerPositionPending = std::fabs(x) > 0.01f || std::fabs(y) > 0.01f;
    return true;
  }
  if (tag == "EXPLOADBEGIN" && f.size() >= 4) {
    Active = true;
    loadPosition = {FloatOr0(f[1]), FloatOr0(f[2])};
    int32_t count = 0;
    loadExpected = X::TryInt(eng::Trim(f[3]), count) ? std::clamp(count, 0, MaxChunks) : 0;
    loadChunks.clear();
    int64_t at = 0;
    if (f.size() >= 6 && TryInt64(f[5], at)) RespawnAtUnix = at;
    return true;
  }
  if (tag == "EXPLOADCHUNK" && f.size() >= 3) {
    int32_t index = 0;
    std::string bytes;
    if (X::TryInt(eng::Trim(f[1]), index) && index >= 0 && index < loadExpected && eng::Base64Decode(f[2], bytes))
      loadChunks[index] = std::move(bytes);
    return true;
  }
  if (tag == "EXPLOADEND") {
    if (static_cast<int32_t>(loadChunks.size()) == loadExpected) loadPending = true;
    return true;
  }
  if (tag == "EXPSAVEREFUSED" && f.size() >= 2) {
    // The server kept the run it had (or none): the player is told once per reason.
    lastRefusal = f.size() >= 3 ? eng::Trim(f[2]) : std::string();
    eng::Log::Warning("[Exploration] the server refused upload " + f[1] + " (" + lastRefusal + ")");
    if (refusalsTold.insert(lastRefusal).second) refusalToTell = lastRefusal;
    return true;
  }
  if (tag == "EXPRESPAWNAT" && f.size() >= 2) {
    int64_t at = 0;
    if (TryInt64(f[1], at)) RespawnAtUnix = at;
    return true;
  }
  if (tag == "EXPRESPAWNOK" && f.size() >= 3) {
    float x = 0, y = 0;
    if (X::TryFloat(eng::Trim(f[1]), x) && X::TryFloat(eng::Trim(f[2]), y)) TryApplyPosition(x, y, false);
    RespawnAtUnix = 0;
    deathItemsDropped = false;
    nextSave = now + 2;
    return true;
  }
  if (tag == "EXPRESPAWNSTART") {
    RespawnAtUnix = 0;
    deathItemsDropped = false;
    nextSave = now + 2;
    StartRoutine(RespawnAtLayerStart());
    return true;
  }
  if (tag == "EXPRESET" && f.size() >= 2) {
    int32_t seed = 0;
    if (X::TryInt(eng::Trim(f[1]), seed)) {
      S::SessionSeed = seed;
      ZQMultiplayerReflection::ApplySessionSeed(seed);
    }
    int32_t layer = 0;
    targetBiomeDepth = f.size() >= 3 && X::TryInt(eng::Trim(f[2]), layer) ? layer : 0;
    loadChunks.clear();
    loadPending = newPlayerPositionPending = worldMetaPending = preparingWorld = layerReady = false;
    StartRoutine(ReloadWorldAfterReset());
    return true;
  }
  return false;
}

void ZQExplorationClient::Update() {
  if (!Active || !RunningRuntime()) return;
  // A refusal is told once the player can see it (an upload may go while the layer is still being made).
  if (!refusalToTell.empty() && PlayerCamera::main && layerReady && !worldMetaPending && !preparingWorld &&
      !applyingSave && PlayerSeesTheLayer()) {
    const std::string text = RefusalText(refusalToTell);
    eng::Log::Warning("[Exploration] told the player: " + text);
    X::AddLineOnce(text);
    // Below the middle, where the player's own mouse-over texts do not go.
    PlayerCamera::main->DoAlert(text, false);
    refusalToTell.clear();
  }
  if (worldMetaPending && !preparingWorld) StartRoutine(PreparePersistentWorld());
  if (loadPending && !applyingSave && !worldMetaPending && !preparingWorld) StartRoutine(ApplyPendingSave());
  if (newPlayerPositionPending && !worldMetaPending && !preparingWorld)
    TryApplyPosition(newPlayerPosition.x, newPlayerPosition.y, true);
  if (Now() >= nextSave) {
    nextSave = Now() + SaveSeconds;
    TrySendSave(false);
  }
}

// ---------------------------------------------------------------------------
// World, download and position

eng::Routine ZQExplorationClient::PreparePersistentWorld() {
  preparingWorld = true;
  const float deadline = eng::Time::realtimeSinceStartup() + 30;
  while (eng::Time::realtimeSinceStartup() < deadline && !WorldReady()) co_await eng::NextFrame();
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !w->worldExists()) {
    preparingWorld = false;  // worldMetaPending stays: the next frame tries again
    co_return;
  }
  if (w->biomeDepth != targetBiomeDepth) {
    ZQWorldStateSync::BeginLayerTransition(targetBiomeDepth);
    try {
      co_await w->Clear();
    } catch (...) {
    }
    if ((w = WorldGeneration::world)) {
      w->biomeDepth = targetBiomeDepth;
      try {
        co_await w->InstantiateWorld(true);
      } catch (...) {
      }
    }
  }
  worldMetaPending = false;
  preparingWorld = false;
  if (ZQMultiplayerRuntime* rt = RunningRuntime()) {
    rt->SendExtensionToServer("EXPMETAREADY");
    layerReady = true;
  }
}

eng::Routine ZQExplorationClient::ApplyPendingSave() {
  applyingSave = true;
  const float deadline = eng::Time::realtimeSinceStartup() + 25;
  while (eng::Time::realtimeSinceStartup() < deadline && (!X::GetLocalBody() || !WorldReady()))
    co_await eng::NextFrame();
  if (static_cast<int32_t>(loadChunks.size()) != loadExpected) {
    applyingSave = false;
    co_return;
  }
  std::string blob;
  for (int32_t i = 0; i < loadExpected; ++i) {
    auto it = loadChunks.find(i);
    if (it == loadChunks.end()) {
      applyingSave = false;
      co_return;
    }
    blob += it->second;
  }
  SaveFileGuard previous;
  try {
    previous.Write(PreparePlayerOnlySave(blob));
    SaveSystem::loadedRun = true;
    SaveSystem::TryLoadGame();
    SaveSystem::loadedRun = false;
    TryApplyPosition(loadPosition.x, loadPosition.y, false);
    ++appliedLoads;
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Exploration] The server's save could not be applied: ") + e.what());
  } catch (...) {
  }
  SaveSystem::loadedRun = false;
  previous.Restore();
  loadChunks.clear();
  loadExpected = 0;
  loadPending = applyingSave = false;
  nextSave = Now() + SaveSeconds;
}

bool ZQExplorationClient::TryApplyPosition(float x, float y, bool clear) {
  Body* body = X::GetLocalBody();
  if (!body || !Active) return false;
  bool moved = false;
  if (std::fabs(x) > 0.01f || std::fabs(y) > 0.01f) {
    eng::Transform& t = body->transform();
    t.SetPosition(eng::Vector3(x, y, t.position().z));
    if (body->rb) {
      body->rb->SetVelocity({0, 0});
      body->rb->SetAngularVelocity(0);
    }
    moved = true;
  }
  if (clear) newPlayerPositionPending = false;
  return moved;
}

eng::Routine ZQExplorationClient::RespawnAtLayerStart() {
  const float deadline = eng::Time::realtimeSinceStartup() + 12;
  while (eng::Time::realtimeSinceStartup() < deadline && (!X::GetLocalBody() || !WorldReady()))
    co_await eng::NextFrame();
  Body* body = X::GetLocalBody();
  WorldGeneration* w = WorldGeneration::world;
  if (!body || !w || !w->worldExists()) co_return;
  try {
    body->PlaceBody();
  } catch (...) {
    co_return;
  }
  if (body->rb) {
    body->rb->gameObject()->transform().SetPosition(body->transform().position());
    body->rb->SetVelocity({0, 0});
    body->rb->SetAngularVelocity(0);
  }
  if (ZQMultiplayerRuntime* rt = RunningRuntime()) {
    const eng::Vector3 p = body->transform().position();
    rt->SendExtensionToServer("EXPRESPAWNPOS|" + X::F(p.x) + "|" + X::F(p.y));
  }
  TrySendSave(true);
}

eng::Routine ZQExplorationClient::ReloadWorldAfterReset() {
  co_await eng::NextFrame();
  eng::Scene* scene = eng::Engine::current().activeScene();
  if (scene && eng::EqualsIgnoreCase(scene->name(), "SampleScene")) {
    eng::Engine::current().LoadScene("SampleScene");
    co_await eng::NextFrame();  // a load is carried out at the start of the next frame
  }
  if (ZQMultiplayerRuntime* rt = RunningRuntime()) {
    rt->SendExtensionToServer("EXPMETAREADY");
    layerReady = true;
  }
}

// ---------------------------------------------------------------------------
// Uploads

std::optional<std::string> ZQExplorationClient::CaptureSaveBlob() {
  SaveFileGuard previous;
  std::optional<std::string> blob;
  try {
    SaveSystem::SaveGame();
    blob = previous.ReadNow();
  } catch (const std::exception& e) {
    eng::Log::Warning(std::string("[Exploration] The run could not be captured: ") + e.what());
  } catch (...) {
  }
  SaveSystem::loadedRun = false;
  previous.Restore();
  return blob;
}

void ZQExplorationClient::TrySendSave(bool force) {
  if (!Active || applyingSave) return;
  ZQMultiplayerRuntime* rt = RunningRuntime();
  if (!rt || (rt->LocalPlayerDead() && !force)) return;
  Body* body = X::GetLocalBody();
  WorldGeneration* w = WorldGeneration::world;
  if (!body || !w || !w->worldExists()) return;
  std::optional<std::string> blob = CaptureSaveBlob();
  if (!blob || blob->empty()) return;
  const eng::Vector3 p = body->transform().position();
  SendSaveBlob(*blob, {p.x, p.y});
}

void ZQExplorationClient::SendSaveBlob(const std::string& blob, eng::Vector2 position) {
  ZQMultiplayerRuntime* rt = RunningRuntime();
  if (!rt) return;
  ++saveRevision;
  const size_t chunks = (blob.size() + ChunkBytes - 1) / ChunkBytes;
  const std::string rev = std::to_string(saveRevision);
  rt->SendExtensionToServer("EXPSAVEBEGIN|" + rev + "|" + std::to_string(chunks) + "|" + X::F(position.x) + "|" +
                            X::F(position.y));
  for (size_t i = 0; i < chunks; ++i) {
    const size_t from = ChunkBytes * i, to = std::min(ChunkBytes * (i + 1), blob.size());
    rt->SendExtensionToServer("EXPSAVECHUNK|" + rev + "|" + std::to_string(i) + "|" +
                              eng::Base64Encode(reinterpret_cast<const uint8_t*>(blob.data()) + from, to - from));
  }
  rt->SendExtensionToServer("EXPSAVEEND|" + rev);
}

// ---------------------------------------------------------------------------
// Death

void ZQExplorationClient::PlaceDeathDrop(Item* item, eng::Vector3 at, int index) {
  eng::GameObject* go = item->gameObject();
  const eng::Vector2 off = DeathDropOffset(index);
  go->transform().SetParent(nullptr, true);
  go->transform().SetPosition(eng::Vector3(at.x + off.x, at.y + off.y, at.z));
  go->transform().SetLocalScale(eng::Vector3(1, 1, 1));
  if (auto* rb = go->GetComponent<eng::Rigidbody2D>()) {
    rb->SetSimulated(true);
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
  if (auto* sr = go->GetComponent<eng::SpriteRenderer>()) sr->SetEnabled(true);
  Container::UpdateItemLight(go, false);
}

void ZQExplorationClient::DropAllItemsAtDeathPosition() {
  Body* body = X::GetLocalBody();
  if (deathItemsDropped || !body) return;
  deathItemsDropped = true;
  const eng::Vector3 at = body->transform().position();
  const std::vector<Item*> all = body->GetAllItemsThorough();
  const std::vector<Item*> surface = body->GetSurfaceInventoryItems();
  const std::vector<Item*> worn = body->GetAllWearables();
  std::set<Item*> placed;
  int index = 0;
  auto place = [&](Item* item) {
    PlaceDeathDrop(item, at, index++);
    placed.insert(item);
  };
  for (Item* item : all) {
    if (!item) continue;
    eng::Transform* parent = item->transform().parent();
    Container* c = parent ? parent->gameObject()->GetComponent<Container>() : nullptr;
    if (!c) continue;
    try {
      c->UnloadItem(item, body);
      place(item);
    } catch (...) {
    }
  }
  for (Item* item : worn) {
    if (!item || placed.count(item)) continue;
    try {
      body->DropWearable(item);
      place(item);
    } catch (...) {
    }
  }
  for (Item* item : surface) {
    if (!item || placed.count(item)) continue;
    try {
      body->DropItem(item);
      place(item);
    } catch (...) {
    }
  }
}

// ---------------------------------------------------------------------------
// Respawn overlay

void ZQExplorationClient::OnGUI() {
  ZQMultiplayerRuntime* rt = RunningRuntime();
  if (!Active || !rt || !rt->LocalPlayerDead() || RespawnAtUnix <= 0) return;
  eng::GUI::SetDepth(GuiDepth);
  const int64_t remaining = RespawnAtUnix - UnixNow();
  const float sw = static_cast<float>(eng::Screen::width()), sh = static_cast<float>(eng::Screen::height());
  const float s = std::clamp(sh / 1080.0f, 0.72f, 1.35f);
  eng::GUIStyle button = eng::GUI::skin()->button, label = eng::GUI::skin()->label;
  button.fontStyle = label.fontStyle = eng::FontStyle::Bold;
  button.alignment = label.alignment = eng::TextAnchor::MiddleCenter;
  button.fontSize = static_cast<int>(std::lround(28 * s));
  label.fontSize = static_cast<int>(std::lround(24 * s));
  float width = 320 * s;
  if (width < 250) width = 250;
  else if (width > 0.42f * sw) width = 0.42f * sw;
  const float height = std::clamp(74 * s, 62.0f, 100.0f);
  const eng::Rect r{(sw - width) / 2, 0.78f * sh, width, height};
  if (remaining < 1) {
    if (eng::GUI::Button(r, RespawnButtonText(), button)) rt->SendExtensionToServer("EXPRESPAWN");
  } else {
    eng::GUI::Label(r, RespawnCountdownText(remaining), label);
  }
}
