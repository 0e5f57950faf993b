/*
 * Finds the local player's body and tells whether a body is alive, using the body and camera
 * headers where the build has them. The two macros set here decide at compile time which lookups
 * exist; without the body header the queries answer null, an empty list or alive.
 */
#include "multiplayer/session/ZQLocalBody.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#if __has_include("body/Body.h")
#include "body/Body.h"
#define ZQ_HAVE_BODY 1
#endif
#if __has_include("player/PlayerCamera.h")
#include "player/PlayerCamera.h"
#define ZQ_HAVE_PLAYER_CAMERA 1
#endif

eng::GameObject* ZQLocalBody::PlayerControllerBody() {
#if defined(ZQ_HAVE_PLAYER_CAMERA) && defined(ZQ_HAVE_BODY)
  if (PlayerCamera::main && PlayerCamera::main->body) return PlayerCamera::main->body->gameObject();
#endif
  return nullptr;
}

std::vector<eng::GameObject*> ZQLocalBody::AllBodies() {
  std::vector<eng::GameObject*> out;
#ifdef ZQ_HAVE_BODY
  // The object search needs a current engine; before one exists the answer is an empty list.
  if (!eng::Engine::currentOrNull()) return out;
  for (Body* b : eng::Engine::FindObjectsOfType<Body>(true)) out.push_back(b->gameObject());
#endif
  return out;
}

bool ZQLocalBody::IsAlive(eng::GameObject* bodyRoot) {
  if (!bodyRoot) return true;
#ifdef ZQ_HAVE_BODY
  Body* b = bodyRoot->GetComponent<Body>();
  if (!b) b = bodyRoot->GetComponentInChildren<Body>(true);
  if (b) return b->alive();
#endif
  return true;
}

Body* ZQLocalBody::GetLocalBody() {
#ifdef ZQ_HAVE_BODY
#ifdef ZQ_HAVE_PLAYER_CAMERA
  if (PlayerCamera::main && PlayerCamera::main->body) return PlayerCamera::main->body;
#endif
  if (!eng::Engine::currentOrNull()) return nullptr;
  std::vector<Body*> bodies = eng::Engine::FindObjectsOfType<Body>(false);
#ifdef ZQ_HAVE_PLAYER_CAMERA
  // This literal has to match ZQMultiplayerReflection::RemotePlayerPrefix, or puppets would pass
  // as the local body here.
  for (Body* b : bodies)
    if (!b->gameObject()->name().starts_with("ZQRemotePlayer_") && b->gameObject()->GetComponentInChildren<PlayerCamera>())
      return b;
#endif
  return bodies.empty() ? nullptr : bodies.front();
#else
  return nullptr;
#endif
}
