/*
 * Shows players of another game as puppets built from a JSON manifest of characters. TryApply
 * recognises such a pose by the marker hash in its first part, picks the character from the cached
 * manifest and passes the remaining parts, converted to floats, to the player's puppet. Apply
 * poses the child parts at once but only notes the target of the root, which Tick then approaches.
 * Parts in a pose and in the manifest are matched by 32-bit hash. Puppets refer to characters
 * owned by the manifest cache, so a manifest has to outlive them.
 */
#include "multiplayer/sync/ZQCrossplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/SpriteLibrary.h"
#include "multiplayer/session/ZQMultiplayerReflection.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "multiplayer/session/ZQVisualPart.h"

std::map<int32_t, std::unique_ptr<ZQCrossplayPuppet>> ZQCrossplayVD::Puppets;
// One buffer serves every TryApply call; clear() keeps its capacity, so poses of usual size need
// no new allocation.
std::vector<ZQXCPartState> ZQCrossplayVD::Scratch = [] {
  std::vector<ZQXCPartState> v;
  v.reserve(32);
  return v;
}();

namespace {

void RegisterReset() {
  static bool once = false;
  if (once) return;
  once = true;
  eng::Statics::RegisterReset("ZQCrossplayVD", [] {
    ZQCrossplayVD::Puppets.clear();
    ZQCrossplayVD::Scratch.clear();
  });
}

// Gives the shortest signed turn, from -180 up to but not including 180. 350 becomes 530, then
// 170, then -10. fmod keeps the sign of its input, hence the added 360 for negative results.
float WrapAngle(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360;
  return d - 180;
}

// An absent or null key leaves the default in `out`. A value of the wrong type throws, which
// Manifest catches for the whole file.
template <class T>
void Read(const eng::json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it != j.end() && !it->is_null()) out = it->get<T>();
}

}  // namespace

// ---------------------------------------------------------------------------
// Manifest

uint32_t ZQCrossplay::KestrelMarker() {
  static const uint32_t marker = ZQMultiplayerReflection::StableHash("ZQXC|KESTREL|1");
  return marker;
}

std::map<std::string, std::unique_ptr<ZQXCManifest>>& ZQCrossplay::Manifests() {
  static std::map<std::string, std::unique_ptr<ZQXCManifest>> m;
  return m;
}

ZQXCManifest* ZQCrossplay::Parse(const std::string& game, const std::string& text) {
  auto m = std::make_unique<ZQXCManifest>();
  const eng::json j = eng::json::parse(text);
  Read(j, "version", m->version);
  Read(j, "game", m->game);
  if (auto c = j.find("characters"); c != j.end() && c->is_array())
    for (const eng::json& cj : *c) {
      ZQXCCharacter ch;
      Read(cj, "key", ch.key);
      Read(cj, "height", ch.height);
      if (auto ps = cj.find("parts"); ps != cj.end() && ps->is_array())
        for (const eng::json& pj : *ps) {
          ZQXCPart p;
          Read(pj, "hash", p.hash);
          Read(pj, "path", p.path);
          Read(pj, "sprite", p.sprite);
          Read(pj, "pivotX", p.pivotX);
          Read(pj, "pivotY", p.pivotY);
          Read(pj, "ppu", p.ppu);
          Read(pj, "sorting", p.sorting);
          Read(pj, "r", p.r);
          Read(pj, "g", p.g);
          Read(pj, "b", p.b);
          Read(pj, "a", p.a);
          Read(pj, "restX", p.restX);
          Read(pj, "restY", p.restY);
          Read(pj, "restRot", p.restRot);
          Read(pj, "restScaleX", p.restScaleX);
          Read(pj, "restScaleY", p.restScaleY);
          Read(pj, "restEnabled", p.restEnabled);
          ch.parts.push_back(std::move(p));
        }
      m->characters.push_back(std::move(ch));
    }
  for (ZQXCCharacter& ch : m->characters) {
    ch.folder = game;
    // The map points into ch.parts, so it is filled only after all parts are read. Adding a part
    // later could move the vector's storage and leave these pointers dangling.
    for (ZQXCPart& p : ch.parts) ch.byHash[static_cast<uint32_t>(p.hash)] = &p;  // a later part takes the place
  }
  auto& slot = Manifests()[game];
  slot = std::move(m);
  return slot.get();
}

ZQXCManifest* ZQCrossplay::Manifest(const std::string& game) {
  auto it = Manifests().find(game);
  if (it != Manifests().end()) return it->second.get();
  Manifests()[game] = nullptr;  // also a failure is remembered
  auto file = eng::Files::SafeJoin(eng::Files::AssetsDir(), "ZQCrossplay/" + game + "/manifest.json");
  if (!file || !eng::Files::Exists(*file)) return nullptr;
  try {
    auto text = eng::Files::ReadText(*file, 4u << 20);
    if (!text) return nullptr;
    // Parse writes the cache slot as its last step, so a manifest that throws halfway never gets
    // in.
    return Parse(game, *text);
  } catch (const std::exception& e) {
    eng::Log::Warning("[ZQ Crossplay] manifest " + game + ": " + e.what());
    Manifests()[game] = nullptr;
    return nullptr;
  }
}

ZQXCCharacter* ZQXCManifest::Get(int index) {
  // With three characters, index 5 or -1 gives the first one. Null is returned only for an empty
  // manifest.
  if (characters.empty()) return nullptr;
  return index >= 0 && index < static_cast<int>(characters.size()) ? &characters[static_cast<size_t>(index)]
                                                                    : &characters.front();
}

eng::SpritePtr ZQXCCharacter::SpriteFor(ZQXCPart* part) {
  if (!part) return nullptr;
  if (part->cachedSprite) return part->cachedSprite;
  std::string stem = part->sprite;
  // Reduces the path to a bare file name: "arms/left.png" becomes "left", looked up under the
  // character's folder.
  if (size_t slash = stem.find_last_of("/\\"); slash != std::string::npos) stem = stem.substr(slash + 1);
  if (size_t dot = stem.rfind('.'); dot != std::string::npos) stem = stem.substr(0, dot);
  eng::TexturePtr tex = eng::SpriteLibrary::LoadTexture("ZQCrossplay/" + folder + "/" + stem);
  if (!tex) return nullptr;  // tried again by the next puppet
  tex->filterMode = eng::FilterMode::Point;
  eng::SpritePtr s = eng::Sprite::Create(tex, {0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                                         {part->pivotX, part->pivotY}, part->ppu > 0 ? part->ppu : 100);
  if (s) s->name = "zqxc_" + part->sprite;
  // Kept in the manifest's part, so later puppets of this character share the sprite.
  part->cachedSprite = s;
  return s;
}

// ---------------------------------------------------------------------------
// Puppet

ZQCrossplayPuppet::ZQCrossplayPuppet(const std::string& name, ZQXCCharacter* character,
                                     eng::SpriteRenderer* tmpl, int sortingOffset)
    : Character(character), PlayerName(name) {
  eng::GameObject* r = eng::GameObject::Create("ZQXCPuppet_" + (character ? character->key : std::string()));
  if (tmpl) r->SetLayer(tmpl->gameObject()->layer());
  root = r;
  if (!character) return;
  for (ZQXCPart& p : character->parts) {
    const uint32_t h = static_cast<uint32_t>(p.hash);
    // The first part with a given hash gets the object, whereas byHash keeps the last.
    if (parts.count(h)) continue;
    char buf[16];
    std::snprintf(buf, sizeof buf, "p_%08X", h);
    eng::GameObject* go = eng::GameObject::Create(buf);
    go->SetLayer(r->layer());
    go->SetParent(r, false);
    go->transform().SetLocalPosition({p.restX, p.restY, 0});
    go->transform().SetLocalRotation(p.restRot);
    go->transform().SetLocalScale({p.restScaleX, p.restScaleY, 1});
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = character->SpriteFor(&p);
    sr->color = {p.r, p.g, p.b, p.a};
    sr->sortingOrder = p.sorting + sortingOffset;
    sr->SetEnabled(sr->sprite != nullptr);
    if (tmpl) {
      sr->SetSharedMaterial(tmpl->sharedMaterial());
      sr->sortingLayerID = tmpl->sortingLayerID;
    }
    parts[h] = &go->transform();
    renderers[h] = sr;
  }
}

void ZQCrossplayPuppet::Apply(eng::Vector2 pos, float rot, eng::Vector2 scale, const std::vector<ZQXCPartState>& states,
                              eng::Vector2 divisor, int sortingOffset) {
  eng::GameObject* r = root.get();
  if (!r) return;
  const float previous = lastPacketTime;
  targetPosition = pos;
  targetRotation = rot;
  targetScale = scale;
  lastPacketTime = eng::Time::unscaledTime();
  // The first packet places the root directly, or the puppet would glide in from where it was
  // created. Later packets only move the targets.
  if (previous <= 0) {
    r->transform().SetPosition({pos.x, pos.y, 0});
    r->transform().SetRotation(rot);
    r->transform().SetLocalScale({scale.x, scale.y, 1});
  }
  // Parts not named in the packet stay hidden. A packet without states leaves the visibility as it
  // was.
  if (!states.empty())
    for (auto& [h, sr] : renderers)
      if (sr) sr->SetEnabled(false);
  // The parts are children of the scaled root, so their scale is divided by the divisor: 1.5 under
  // a root of 2 becomes 0.75. A divisor near zero counts as 1.
  const float dx = std::abs(divisor.x) < 0.0001f ? 1 : divisor.x, dy = std::abs(divisor.y) < 0.0001f ? 1 : divisor.y;
  for (const ZQXCPartState& s : states) {
    auto it = parts.find(s.Hash);
    if (it == parts.end()) continue;
    eng::Transform& t = *it->second;
    t.SetLocalPosition({s.OffsetX, s.OffsetY, 0});
    t.SetLocalRotation(s.Rotation);
    t.SetLocalScale({s.ScaleX / dx, s.ScaleY / dy, 1});
    if (eng::SpriteRenderer* sr = renderers[s.Hash].get()) {
      // Bit 1 flips x, 2 flips y and 4 shows the part, so 5 is visible and flipped in x.
      sr->flipX = (s.Flags & 1) != 0;
      sr->flipY = (s.Flags & 2) != 0;
      sr->SetEnabled((s.Flags & 4) != 0 && sr->sprite != nullptr);
      sr->sortingOrder = s.SortingOrder + sortingOffset;
    }
  }
}

void ZQCrossplayPuppet::Tick() {
  eng::GameObject* r = root.get();
  if (!r) return;
  // The exponential makes the easing independent of the frame rate: one step of 1/60 s covers
  // about 26% of the way, and two of 1/120 s cover the same.
  const float k = std::clamp(1 - std::exp(-18 * eng::Time::unscaledDeltaTime()), 0.0f, 1.0f);
  eng::Transform& t = r->transform();
  const eng::Vector3 p = t.position();
  t.SetPosition({p.x + k * (targetPosition.x - p.x), p.y + k * (targetPosition.y - p.y), p.z + k * (0 - p.z)});
  // Wrapping the difference turns the short way round: from 350 to 10 it gives +20, not -340.
  t.SetRotation(t.rotation() + k * WrapAngle(targetRotation - t.rotation()));
  const eng::Vector3 s = t.localScale();
  t.SetLocalScale({s.x + k * (targetScale.x - s.x), s.y + k * (targetScale.y - s.y), s.z + k * (1 - s.z)});
}

void ZQCrossplayPuppet::Destroy() {
  if (eng::GameObject* r = root.get()) eng::Engine::Destroy(r);
  root.reset();
}

eng::Rect ZQCrossplayPuppet::Bounds() const {
  const eng::Vector3 c = root ? root->transform().position() : eng::Vector3{};
  // This unit box around the root is the answer when no renderer is enabled; otherwise the first
  // enabled one replaces it and the rest extend it.
  eng::Rect b{c.x - 0.5f, c.y - 0.5f, 1, 1};
  bool any = false;
  for (const auto& [h, sr] : renderers) {
    if (!sr || !sr->enabled()) continue;
    const eng::Rect r = sr->worldBounds();
    if (!any) {
      b = r;
      any = true;
      continue;
    }
    const float x0 = std::min(b.x, r.x), y0 = std::min(b.y, r.y);
    const float x1 = std::max(b.x + b.width, r.x + r.width), y1 = std::max(b.y + b.height, r.y + r.height);
    b = {x0, y0, x1 - x0, y1 - y0};
  }
  return b;
}

// ---------------------------------------------------------------------------
// Registry

bool ZQCrossplayVD::IsKestrelPose(const ZQPlayerPose& pose) {
  return !pose.Parts.empty() && pose.Parts[0].Hash == ZQCrossplay::KestrelMarker();
}

// True means that the pose was of the Kestrel kind and is dealt with, even if nothing is drawn
// because this is not the plaza or no character was found. False leaves the pose to the caller.
bool ZQCrossplayVD::TryApply(int32_t id, const std::string& name, const ZQPlayerPose& pose,
                             const std::vector<ZQVisualPart>& localParts) {
  RegisterReset();
  if (!IsKestrelPose(pose)) return false;
  if (!ZQMultiplayerState::IsPlaza()) return true;
  ZQXCManifest* m = ZQCrossplay::Manifest(ZQCrossplay::GameKestrel);
  // In the marker part OffsetX carries the character index, not a position.
  ZQXCCharacter* ch = m ? m->Get(pose.Parts[0].OffsetX) : nullptr;
  if (!ch) return true;
  auto it = Puppets.find(id);
  if (it == Puppets.end() || it->second->Character != ch) {
    if (it != Puppets.end()) it->second->Destroy();
    eng::SpriteRenderer* tmpl = nullptr;
    if (!localParts.empty() && localParts.front().Renderer)
      tmpl = dynamic_cast<eng::SpriteRenderer*>(localParts.front().Renderer.get());
    it = Puppets.insert_or_assign(id, std::make_unique<ZQCrossplayPuppet>(name, ch, tmpl, 0)).first;
  }
  ZQCrossplayPuppet& p = *it->second;
  p.PlayerName = name.empty() ? ZQCrossplay::GameKestrel : name;
  Scratch.clear();
  // Starts at 1 to skip the marker. The pose holds scaled numbers: offset 150 is 1.5, rotation
  // 9000 is 90 degrees, scale 1000 is 1.
  for (size_t i = 1; i < pose.Parts.size(); ++i) {
    const ZQPartPose& pp = pose.Parts[i];
    Scratch.push_back({pp.Hash, pp.OffsetX / 100.0f, pp.OffsetY / 100.0f, pp.Rotation / 100.0f, pp.ScaleX / 1000.0f,
                       pp.ScaleY / 1000.0f, pp.Flags, pp.SortingOrder});
  }
  p.Apply(pose.RootPosition, pose.RootRotation, pose.RootScale, Scratch, pose.RootScale, 0);
  return true;
}

void ZQCrossplayVD::Tick() {
  const float now = eng::Time::unscaledTime();
  // Ids are collected first because Remove erases from the map that the loop is walking.
  std::vector<int32_t> gone;
  for (auto& [id, p] : Puppets) {
    p->Tick();
    if (now - p->lastPacketTime > TimeoutSeconds) gone.push_back(id);
  }
  for (int32_t id : gone) Remove(id);
}

void ZQCrossplayVD::Remove(int32_t id) {
  auto it = Puppets.find(id);
  if (it == Puppets.end()) return;
  it->second->Destroy();
  Puppets.erase(it);
}

void ZQCrossplayVD::Clear() {
  for (auto& [id, p] : Puppets) p->Destroy();
  Puppets.clear();
}

void ZQCrossplayVD::DrawNames(eng::Camera* cam, const eng::GUIStyle& style) {
  if (!cam || Puppets.empty()) return;
  const float h = static_cast<float>(eng::Screen::height());
  for (auto& [id, p] : Puppets) {
    if (!p->root) continue;
    const eng::Rect b = p->Bounds();
    const eng::Vector3 s = cam->WorldToScreenPoint({b.x + b.width / 2, b.y + b.height + 0.35f, 0});
    if (s.z < 0) continue;
    // Screen y counts from the bottom and GUI y from the top. At height 1080 a point at 800
    // becomes 280, and the 32 high label starts at 264 to be centred on it.
    eng::GUI::Label(eng::Rect(s.x - 120, h - s.y - 16, 240, 32),
                    eng::GUIContent(std::string("[") + ZQCrossplay::GameKestrel + "] " + p->PlayerName), style);
  }
}
