#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"

#include <charconv>
#include <cstdio>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Statics.h"
#include "items/Item.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "player/PlayerCamera.h"

namespace {
std::string g_last;
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQMultiplayerItemActionSync", [] { g_last.clear(); });
  return true;
}();

bool LocalSession(const Body* body) {
  return body && PlayerCamera::main && PlayerCamera::main->body == body && ZQMultiplayerRuntime::Instance &&
         ZQMultiplayerRuntime::Instance->IsRunning();
}

std::string F(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest round-trip form
  return std::string(buf, r.ptr);
}

void Send(const std::string& text) {
  g_last = text;
  ZQMultiplayerRuntime::Instance->SendExtensionToServer(text);
}
}  // namespace

std::string ZQMultiplayerItemActionSync::Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '%': out += "%25"; break;
      case '|': out += "%7C"; break;
      case '\n': out += "%0A"; break;
      case '\r': out += "%0D"; break;
      default: out += c;
    }
  }
  return out;
}

uint64_t ZQMultiplayerItemActionSync::NetworkId(const Item* item) { return item ? item->instanceId() : 0; }

const std::string& ZQMultiplayerItemActionSync::lastSent() { return g_last; }

void ZQMultiplayerItemActionSync::OnPickedUp(Body* body, Item* item, int slot) {
  if (!LocalSession(body) || !item) return;
  if (body->GetItem(slot) != item) return;
  Send("IPICK|" + std::to_string(NetworkId(item)) + "|" + Escape(item->id) + "|" + std::to_string(slot));
}

void ZQMultiplayerItemActionSync::OnDropped(Body* body, Item* item) {
  if (!LocalSession(body) || !item || item->gameObject()->parent()) return;
  auto p = item->transform().position();
  eng::Vector2 v = item->rb ? item->rb->velocity() : eng::Vector2{};
  Send("IDROP|" + std::to_string(NetworkId(item)) + "|" + Escape(item->id) + "|" + F(p.x) + "|" + F(p.y) + "|" +
       F(item->transform().rotation()) + "|" + F(v.x) + "|" + F(v.y));
}

void ZQMultiplayerItemActionSync::OnThrown(Body* body, Item* item) {
  if (!LocalSession(body) || !item) return;
  auto p = item->transform().position();
  eng::Vector2 v = item->rb ? item->rb->velocity() : eng::Vector2{};
  float av = item->rb ? item->rb->angularVelocity() : 0.0f;
  Send("ITHROW|" + std::to_string(NetworkId(item)) + "|" + Escape(item->id) + "|" + F(p.x) + "|" + F(p.y) + "|" +
       F(item->transform().rotation()) + "|" + F(v.x) + "|" + F(v.y) + "|" + F(av));
}

bool ZQMultiplayerItemActionSync::IsManagedLocalItem(const Item*) { return false; }
