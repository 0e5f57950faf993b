/*
 * Builds a puppet from the local body's visual parts and moves it by received poses. Apply places
 * the parts at once but, after the first pose, only records targets for the root, which Tick then
 * approaches frame by frame. The part, renderer and sprite maps share the part hash as key, so a
 * pose reaches its part by lookup. ApplySkin and RefreshSprites cooperate through skinSprites_:
 * while a hash is in it, that part wears a skin and RefreshSprites leaves it alone.
 */
#include "multiplayer/sync/ZQRemotePlayerVisual.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "mods/ZQChangeSkinAdapter.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/session/ZQSpriteAccess.h"

namespace {
// Skin packs replace sprites locally; puppets show the game's own sprite.
eng::SpritePtr BaseSprite(const eng::SpritePtr& s) { return ZQChangeSkinAdapter::OriginalSprite(s); }

float LerpAngle(float from, float to, float k) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return from + d * k;
}
}  // namespace

ZQRemotePlayerVisual::ZQRemotePlayerVisual(int32_t playerId, std::string playerName, eng::GameObject* localBodyRoot,
                                           const std::vector<ZQVisualPart>& localParts)
    : PlayerId(playerId), PlayerName(std::move(playerName)) {
  eng::GameObject* root =
      eng::GameObject::Create(std::string(ZQMultiplayerReflection::RemotePlayerPrefix) + std::to_string(playerId));
  if (localBodyRoot) root->SetLayer(localBodyRoot->layer());
  root_ = root;
  for (const ZQVisualPart& lp : localParts) {
    // "part_", eight hex digits and the terminator take 14 of the 16 bytes.
    char name[16];
    std::snprintf(name, sizeof name, "part_%08X", lp.Hash);
    eng::GameObject* child = eng::GameObject::Create(name, root);
    if (eng::GameObject* src = lp.object()) child->SetLayer(src->layer());
    eng::Component* r = ZQSpriteAccess::AddRenderer(child);
    // The copy comes first and the base sprite is set after it, so the base sprite is the one that
    // stays on the puppet.
    ZQSpriteAccess::CopyRenderer(lp.Renderer.get(), r);
    eng::SpritePtr base = BaseSprite(ZQSpriteAccess::SpriteOf(lp.Renderer.get()));
    ZQSpriteAccess::SetSprite(r, base);
    parts_[lp.Hash] = child;
    renderers_[lp.Hash] = r;
    baseSprites_[lp.Hash] = base;
  }
}

ZQRemotePlayerVisual::~ZQRemotePlayerVisual() { Destroy(); }

void ZQRemotePlayerVisual::Apply(const ZQPlayerPose& pose) {
  eng::GameObject* root = root_.get();
  if (!root) return;
  float previous = lastPacketTime_;
  targetPosition_ = pose.RootPosition;
  targetRotation_ = pose.RootRotation;
  targetScale_ = pose.RootScale;
  lastPacketTime_ = eng::Time::unscaledTime();
  // A clock at zero still counts as having had a pose.
  if (lastPacketTime_ <= 0) lastPacketTime_ = 1e-6f;
  // No earlier pose: the root jumps to its place, since easing would make it glide in from where
  // it was created.
  if (previous <= 0) {
    root->transform().SetPosition({targetPosition_.x, targetPosition_.y, 0});
    root->transform().SetRotation(targetRotation_);
    root->transform().SetLocalScale({targetScale_.x, targetScale_.y, 1});
  }
  // The parts are children of the root, so the root's scale is divided out of theirs: a part scale
  // of 1.5 under a root scale of 1.5 becomes a local 1. The sign is kept for a mirrored root, and
  // a scale near zero is replaced by 1 to avoid dividing by it.
  float dx = std::fabs(pose.RootScale.x) < 0.0001f ? 1.0f : pose.RootScale.x;
  float dy = std::fabs(pose.RootScale.y) < 0.0001f ? 1.0f : pose.RootScale.y;
  for (const ZQPartPose& p : pose.Parts) {
    auto it = parts_.find(p.Hash);
    // A pose may name parts this puppet was not built with; they are skipped.
    if (it == parts_.end()) continue;
    eng::GameObject* part = it->second.get();
    if (!part) continue;
    part->transform().SetLocalPosition(
        {ZQPlayerPose::Dequantize(p.OffsetX, 100), ZQPlayerPose::Dequantize(p.OffsetY, 100), 0});
    part->transform().SetLocalRotation(ZQPlayerPose::Dequantize(p.Rotation, 100));
    part->transform().SetLocalScale(
        {ZQPlayerPose::Dequantize(p.ScaleX, 1000) / dx, ZQPlayerPose::Dequantize(p.ScaleY, 1000) / dy, 1});
    if (eng::Component* r = renderers_[p.Hash].get()) {
      ZQSpriteAccess::ApplyState(r, {(p.Flags & ZQPartPose::FlagFlipX) != 0, (p.Flags & ZQPartPose::FlagFlipY) != 0,
                                     (p.Flags & ZQPartPose::FlagEnabled) != 0, p.SortingOrder});
    }
  }
}

void ZQRemotePlayerVisual::Tick() {
  eng::GameObject* root = root_.get();
  if (!root) return;
  float dt = eng::Time::unscaledDeltaTime();
  // The exponential makes the easing independent of frame rate: at 60 frames a second k is 1 -
  // exp(-0.3), about 0.26, and two half-length frames cover the same share as one full frame.
  float k = std::clamp(1.0f - std::exp(-18.0f * dt), 0.0f, 1.0f);
  eng::Transform& t = root->transform();
  eng::Vector3 p = t.position();
  // Depth eases to 0, and the scale's z below to 1, as poses carry only x and y.
  t.SetPosition({p.x + (targetPosition_.x - p.x) * k, p.y + (targetPosition_.y - p.y) * k, p.z - p.z * k});
  t.SetRotation(LerpAngle(t.rotation(), targetRotation_, k));
  eng::Vector3 s = t.localScale();
  t.SetLocalScale({s.x + (targetScale_.x - s.x) * k, s.y + (targetScale_.y - s.y) * k, s.z + (1 - s.z) * k});
}

// Follows changes in the local body's sprites. Parts wearing a skin are passed over, base sprite
// included, and parts the puppet lacks are not added.
void ZQRemotePlayerVisual::RefreshSprites(const std::vector<ZQVisualPart>& localParts) {
  for (const ZQVisualPart& lp : localParts) {
    auto r = renderers_.find(lp.Hash);
    if (r == renderers_.end() || !r->second || skinSprites_.count(lp.Hash)) continue;
    eng::SpritePtr base = BaseSprite(ZQSpriteAccess::SpriteOf(lp.Renderer.get()));
    if (ZQSpriteAccess::SpriteOf(r->second.get()) != base) ZQSpriteAccess::SetSprite(r->second.get(), base);
    baseSprites_[lp.Hash] = base;
  }
}

// A null map and a map without a matching name end the same way: the base sprite returns and the
// skin entry is erased, which lets RefreshSprites handle that part again.
void ZQRemotePlayerVisual::ApplySkin(const std::map<std::string, eng::TexturePtr>* textures) {
  for (auto& [hash, handle] : renderers_) {
    eng::Component* r = handle.get();
    eng::SpritePtr base = baseSprites_[hash];
    if (!r || !base) continue;
    eng::TexturePtr tex;
    if (textures)
      for (const auto& [name, t] : *textures)
        if (t && eng::EqualsIgnoreCase(name, base->name)) { tex = t; break; }
    if (!tex) {
      ZQSpriteAccess::SetSprite(r, base);
      skinSprites_.erase(hash);
      continue;
    }
    auto it = skinSprites_.find(hash);
    // The same texture object as last time reuses the sprite already made from it; another texture
    // replaces the entry below.
    if (it != skinSprites_.end() && it->second.texture == tex) {
      ZQSpriteAccess::SetSprite(r, it->second.sprite);
      continue;
    }
    eng::Vector2 pivot = base->pivot;  // already normalised in our sprites
    // The whole texture becomes the sprite, while pivot, pixels per unit and border come from the
    // base sprite so that it is anchored the same way.
    eng::SpritePtr s = eng::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, pivot,
                                           base->pixelsPerUnit, base->border);
    s->name = base->name;
    skinSprites_[hash] = {tex, s};
    ZQSpriteAccess::SetSprite(r, s);
  }
}

// Joins the bounds of all visible parts. With none visible it still succeeds, using a box 0.8 wide
// and 1.8 high around the root; it fails, with zeroed bounds, just when the root is gone.
bool ZQRemotePlayerVisual::TryGetRenderBounds(eng::Vector3& min, eng::Vector3& max) const {
  bool any = false;
  for (const auto& [hash, handle] : renderers_) {
    eng::Component* r = handle.get();
    if (!r || !r->enabled() || !r->gameObject()->activeInHierarchy()) continue;
    eng::Vector3 a, b;
    if (!ZQSpriteAccess::WorldBounds(r, a, b)) continue;
    if (!any) { min = a; max = b; any = true; continue; }
    min = {std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z)};
    max = {std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z)};
  }
  if (any) return true;
  eng::GameObject* root = root_.get();
  if (!root) {
    min = max = {};
    return false;
  }
  eng::Vector3 c = root->transform().position();
  min = {c.x - 0.4f, c.y - 0.9f, c.z - 0.05f};
  max = {c.x + 0.4f, c.y + 0.9f, c.z + 0.05f};
  return true;
}

// May be called again, as the destructor does, because root_ is empty after the first call.
// Without a running engine only the handle is dropped. The part maps keep their entries, so
// PartCount does not fall.
void ZQRemotePlayerVisual::Destroy() {
  skinSprites_.clear();
  if (eng::GameObject* root = root_.get()) {
    if (eng::Engine::currentOrNull()) eng::Engine::Destroy(root);
  }
  root_.reset();
}

eng::Vector3 ZQRemotePlayerVisual::WorldPosition() const {
  eng::GameObject* root = root_.get();
  return root ? root->transform().position() : eng::Vector3{};
}

// The age must exceed the limit: after a pose at 100 s, 112 s is not yet a timeout and 112.5 s is.
bool ZQRemotePlayerVisual::IsTimedOut() const {
  return eng::Time::unscaledTime() - lastPacketTime_ > TimeoutSeconds;
}

// Null stands both for an unknown hash and for a part whose object no longer exists.
eng::GameObject* ZQRemotePlayerVisual::PartObject(uint32_t hash) const {
  auto it = parts_.find(hash);
  return it == parts_.end() ? nullptr : it->second.get();
}
