#include "multiplayer/session/ZQSpriteAccess.h"

#include "engine/GameObject.h"

// Bound to the engine's sprite renderer once it exists; until then no
// component draws a sprite, so bodies list no visual parts.
std::vector<eng::Component*> ZQSpriteAccess::RenderersBelow(eng::GameObject*) { return {}; }
bool ZQSpriteAccess::IsSpriteRenderer(const eng::Component*) { return false; }
eng::SpritePtr ZQSpriteAccess::SpriteOf(const eng::Component*) { return nullptr; }
ZQPartRenderState ZQSpriteAccess::StateOf(const eng::Component*) { return {}; }
eng::Component* ZQSpriteAccess::AddRenderer(eng::GameObject*) { return nullptr; }
void ZQSpriteAccess::CopyRenderer(const eng::Component*, eng::Component*) {}
void ZQSpriteAccess::SetSprite(eng::Component*, eng::SpritePtr) {}
void ZQSpriteAccess::ApplyState(eng::Component*, const ZQPartRenderState&) {}
bool ZQSpriteAccess::WorldBounds(const eng::Component*, eng::Vector3&, eng::Vector3&) { return false; }
