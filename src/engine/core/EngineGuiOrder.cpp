// Which callbacks a component's type has, and the engine's list of components
// with an OnGUI kept in hierarchy order without walking every object each frame.
#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

namespace detail {
// Known per type through the compiler's view of the virtual table where it
// offers one, else every component counts as having all of them.
uint8_t OwnCallbacks(Component* c) {
#if defined(__GNUC__) && !defined(__clang__)
  static thread_local std::unordered_map<std::type_index, uint8_t> known;
  std::type_index key(typeid(*c));
  auto it = known.find(key);
  if (it != known.end()) return it->second;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  using Fn = void (*)(Component*);
  // A plain component, never attached or destroyed, shows the inherited entries.
  static Component* const plain = new Component();
  auto own = [c](void (Component::*m)()) {
    return reinterpret_cast<Fn>(c->*m) != reinterpret_cast<Fn>(plain->*m);
  };
  uint8_t bits = (own(&Component::FixedUpdate) ? kOwnFixedUpdate : 0) | (own(&Component::Update) ? kOwnUpdate : 0) |
                 (own(&Component::LateUpdate) ? kOwnLateUpdate : 0) | (own(&Component::OnGUI) ? kOwnOnGUI : 0);
#pragma GCC diagnostic pop
  known.emplace(key, bits);
  return bits;
#else
  (void)c;
  return kOwnFixedUpdate | kOwnUpdate | kOwnLateUpdate | kOwnOnGUI;
#endif
}
}  // namespace detail

namespace {
// Path keys sort as the depth-first walk visits: scene, then each ancestor's
// sibling key (top bit set), then the component's sequence, which is below
// every child's entry because an object's components come before its children.
constexpr uint64_t kChildBit = uint64_t{1} << 63;
}  // namespace

const std::vector<Component*>& Engine::GuiComponentsInOrder() {
  if (guiOrderVersion_ == hierarchyVersion_) return guiOrder_;
  guiKeys_.resize(guiComponents_.size());
  size_t n = 0;
  for (Component* c : guiComponents_) {
    GameObject* go = c->gameObject();
    if (!go) continue;
    GuiEntry& e = guiKeys_[n];
    e.c = c;
    e.key.clear();
    GameObject* root = go;
    for (GameObject* g = go; g; g = g->parent_) {
      e.key.push_back(g->siblingKey_ | kChildBit);
      root = g;
    }
    // Scenes in load order, the persistent one last; an object in no loaded scene is not visited.
    uint64_t rank = 0;
    if (root->scene_ == persistent_.get()) {
      rank = scenes_.size();
    } else {
      auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == root->scene_; });
      if (it == scenes_.end()) continue;
      rank = static_cast<uint64_t>(it - scenes_.begin());
    }
    e.key.push_back(rank);
    std::reverse(e.key.begin(), e.key.end());
    e.key.push_back(c->sequence_);
    ++n;
  }
  std::sort(guiKeys_.begin(), guiKeys_.begin() + static_cast<std::ptrdiff_t>(n),
            [](const GuiEntry& a, const GuiEntry& b) { return a.key < b.key; });
  guiOrder_.clear();
  for (size_t i = 0; i < n; ++i) guiOrder_.push_back(guiKeys_[i].c);
  guiOrderVersion_ = hierarchyVersion_;
  return guiOrder_;
}

}  // namespace eng
