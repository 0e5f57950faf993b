#include "additions/ZQBuilderMode.h"

#include <cstdio>

#include "additions/ZQBuilderDummy.h"
#include "additions/ZQBuilderPlaced.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

std::string ZQBuilderMode::NewNetworkId() {
  std::string out;
  char buf[9];
  for (int i = 0; i < 4; ++i) {
    const auto word = static_cast<unsigned>(eng::Random::Range(0, 0x10000)) << 16 |
                      static_cast<unsigned>(eng::Random::Range(0, 0x10000));
    std::snprintf(buf, sizeof buf, "%08x", word);
    out += buf;
  }
  return out;
}

eng::GameObject* ZQBuilderMode::SpawnFromNetwork(const std::string& key, float x, float y, float rotation,
                                                 const std::string& networkId) {
  // Only the training dummies are placed this way so far; other keys wait for the catalogue.
  if (!ZQBuilderDummy::IsDummyKey(key)) return nullptr;
  eng::GameObject* go = ZQBuilderDummy::Spawn(key, {x, y}, rotation);
  if (!go) return nullptr;
  auto* placed = go->GetComponent<ZQBuilderPlaced>();
  if (!placed) placed = go->AddComponent<ZQBuilderPlaced>();
  placed->resourceKey = key;
  placed->networkId = networkId;
  placed->deleteRequested = false;
  go->SetName("ZQBuilder_" + ZQBuilderDummy::DisplayNameFor(key));
  return go;
}

void ZQBuilderMode::Install() {
  auto& s = ZQMultiplayerExtensions::services();
  s.newNetworkId = [] { return NewNetworkId(); };
  s.spawnFromNetwork = [](const std::string& key, float x, float y, float rot, const std::string& id) {
    SpawnFromNetwork(key, x, y, rot, id);
  };
}
