/*
 * Gives the parts of a body names and hashes that different devices compute alike, and finds the
 * local body they are taken from. CollectVisualParts builds a path for each renderer with GetPath,
 * sorts the paths by UTF-16 units and hashes them with StableHash. Text passes through the same
 * UTF-16 decoder for sorting and hashing, so both treat malformed bytes alike. FindLocalBodyRoot
 * goes through its candidates in a fixed order and accepts those that pass IsUsable.
 */
#include "multiplayer/session/ZQMultiplayerReflection.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "multiplayer/session/ZQLocalBody.h"
#include "multiplayer/session/ZQSpriteAccess.h"

namespace {

// Decodes UTF-8 into code points; an invalid byte counts as U+FFFD.
template <class F>
void ForEachUtf16Unit(std::string_view s, F&& f) {
  // The step n stays 1 unless a whole sequence decodes, so after a bad byte reading resumes at the
  // very next one and the loop always advances.
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0xFFFD;
    size_t n = 1;
    if (c < 0x80) {
      cp = c;
    } else {
      size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
      if (len && i + len <= s.size()) {
        uint32_t v = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool good = true;
        for (size_t k = 1; k < len; ++k) {
          unsigned char cc = static_cast<unsigned char>(s[i + k]);
          if ((cc & 0xC0) != 0x80) { good = false; break; }
          // Each continuation byte adds six bits. For ED 95 9C the lead gives 0xD, then 0x355,
          // then 0xD55C.
          v = (v << 6) | (cc & 0x3F);
        }
        if (good) { cp = v; n = len; }
      }
    }
    if (cp >= 0x10000) {
      // Code points above U+FFFF become a surrogate pair. U+1F600 leaves 0xF600, which gives
      // 0xD83D and 0xDE00.
      cp -= 0x10000;
      f(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      f(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      f(static_cast<uint16_t>(cp));
    }
    i += n;
  }
}

// Ordinal comparison by UTF-16 code units, as paths are sorted on every device.
bool Utf16Less(std::string_view a, std::string_view b) {
  // Comparing the raw bytes would order some names differently: a character above U+FFFF sorts
  // before U+E000 in UTF-16 but after it in UTF-8.
  std::vector<uint16_t> ua, ub;
  ForEachUtf16Unit(a, [&](uint16_t u) { ua.push_back(u); });
  ForEachUtf16Unit(b, [&](uint16_t u) { ub.push_back(u); });
  return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

int SiblingIndex(const eng::GameObject* go) {
  if (const eng::GameObject* p = go->parent()) {
    const auto& ch = p->children();
    for (size_t i = 0; i < ch.size(); ++i)
      if (ch[i].get() == go) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

uint32_t ZQMultiplayerReflection::StableHash(std::string_view utf8) {
  uint32_t h = 2166136261u;
  ForEachUtf16Unit(utf8, [&](uint16_t u) {
    // The hash takes in a whole 16-bit unit per step and wraps modulo 2^32. For ASCII text it
    // equals the byte-wise hash; other text gives other values.
    h ^= u;
    h *= 16777619u;
  });
  return h;
}

std::string ZQMultiplayerReflection::GetPath(const eng::GameObject* root, const eng::GameObject* node) {
  if (!root || !node || node == root) return ".";
  std::vector<const eng::GameObject*> chain;
  for (const eng::GameObject* g = node; g && g != root; g = g->parent()) chain.push_back(g);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->name();
    path += '#';
    // The sibling index keeps equally named siblings apart. A first child Eye below a second child
    // Head gives "Head#1/Eye#0".
    path += std::to_string(SiblingIndex(*it));
  }
  return path;
}

std::vector<ZQVisualPart> ZQMultiplayerReflection::CollectVisualParts(eng::GameObject* root, int maxCount) {
  std::vector<ZQVisualPart> out;
  if (!root || maxCount <= 0) return out;
  struct Entry { std::string path; eng::Component* renderer; };
  std::vector<Entry> entries;
  for (eng::Component* r : ZQSpriteAccess::RenderersBelow(root))
    entries.push_back({GetPath(root, r->gameObject()), r});
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return Utf16Less(a.path, b.path); });
  for (const Entry& e : entries) {
    if (!ZQSpriteAccess::SpriteOf(e.renderer)) continue;
    uint32_t h = StableHash(e.path);
    // On a repeated path or a hash collision the first part in path order is kept, so a hash names
    // one part.
    if (std::any_of(out.begin(), out.end(), [&](const ZQVisualPart& p) { return p.Hash == h; })) continue;
    out.emplace_back(h, e.path, e.renderer->gameObject(), e.renderer);
    if (static_cast<int>(out.size()) >= maxCount) break;
  }
  return out;
}

bool ZQMultiplayerReflection::IsUsable(const eng::GameObject* go) {
  return go && !go->pendingDestroy() && go->scene() != nullptr && go->activeInHierarchy();
}

eng::GameObject* ZQMultiplayerReflection::FindLocalBodyRoot() {
  if (eng::GameObject* b = ZQLocalBody::PlayerControllerBody(); IsUsable(b)) return b;
  for (eng::GameObject* b : ZQLocalBody::AllBodies()) {
    if (IsUsable(b) && !b->name().starts_with(RemotePlayerPrefix)) return b;
  }
  for (eng::GameObject* g : eng::GameObject::FindGameObjectsWithTag("Player"))
    if (IsUsable(g)) return g;
  return nullptr;
}

void ZQMultiplayerReflection::ApplySessionSeed(int32_t seed) {
  if (seed == 0) return;
  eng::Random::InitState(static_cast<uint32_t>(seed));
}
