/*
 * Turns a press on a placed object's collider into a single delete, with the proxy checking the
 * builder window and the object checking session and admin rights.
 */
#include "additions/ZQBuilderPlaced.h"

#include "additions/ZQBuilderBlockPainter.h"
#include "additions/ZQBuilderMode.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

void ZQBuilderPlaced::RequestInstantDelete() {
  if (deleteRequested || !ZQMultiplayerState::Enabled || !ZQMultiplayerExtensions::LocalIsAdmin()) return;
  // Set before either path, so repeated presses don't ask twice.
  deleteRequested = true;
  if (networkId.empty()) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  ZQMultiplayerExtensions::RequestBuilderDelete(networkId);
}

void ZQBuilderPlacedHitProxy::OnPointerPressed() {
  if (!ZQBuilderMode::Active() || ZQBuilderBlockPainter::DrawingMenuOpen()) return;
  if (ZQBuilderPlaced* o = owner.get()) o->RequestInstantDelete();
}
