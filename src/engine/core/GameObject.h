#pragma once
// Scene object: name, active flags, hierarchy (ordered children), transform,
// tag, layer and components. Children and components are owned by the object;
// root objects are owned by their scene.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject : public Object {
 public:
  // Creates an object in the active scene (or under `parent`).
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  // Moves on whenever any object's components change.
  static uint64_t componentsEpoch() { return componentsEpoch_; }
  void SetLayer(int l) {
    layer_ = l;
    Transform::PoseChanged();
  }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  Scene* scene() const;
  void SetParent(GameObject* p, bool worldPositionStays = true);

  template <class T, class... Args> T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T> T* GetComponent() const {
    // Bodies ask their root for the same few types many times a frame: the
    // answer is kept until a component joins, leaves or is marked destroyed.
    const std::type_info* type = &typeid(T);
    for (const LookupMemo& m : lookups_)
      if (m.type == type) return static_cast<T*>(m.found);
    T* found = nullptr;
    for (auto& c : components_)
      if (!c->pendingDestroy())
        if (auto* t = dynamic_cast<T*>(c.get())) { found = t; break; }
    LookupMemo& slot = lookups_[nextLookup_++ % kLookups];
    slot.type = type;
    slot.found = found;
    return found;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->pendingDestroy())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T> T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Delivers a named message to every component of this object that handles it.
  // Returns how many received it; with RequireReceiver, no receiver logs an error.
  int SendMessage(std::string_view name, const std::any& value = {},
                  SendMessageOptions opt = SendMessageOptions::DontRequireReceiver);
  // Same, to this object and all its descendants.
  int BroadcastMessage(std::string_view name, const std::any& value = {},
                       SendMessageOptions opt = SendMessageOptions::DontRequireReceiver);

  // Lookups over all loaded scenes.
  static GameObject* Find(std::string_view nameOrPath);
  static std::vector<GameObject*> FindAll(std::string_view name);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  void* userData = nullptr;  // free slot for engine modules (physics body, renderer)

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c);
  void PropagateActivation(bool nowActive);
  // Recomputes the cached flag from activeSelf_ and the parent's, down the
  // subtree as far as it changes; called wherever either of those changes.
  void RefreshActiveInHierarchy();
  // Forgets the remembered GetComponent answers (the components changed).
  void ForgetLookups() const {
    for (LookupMemo& m : lookups_) m.type = nullptr;
    ++componentsEpoch_;
  }
  static inline uint64_t componentsEpoch_ = 0;
  template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->pendingDestroy())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // every ancestor's activeSelf_ and this one's
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  // Orders siblings as their list does: larger for a later sibling. Set when
  // the object joins the end of a list; a reordered list is numbered afresh.
  uint64_t siblingKey_ = 0;
  size_t rootSlot_ = 0;  // place in its scene's root list, while a root (see Scene)
  static uint64_t NewSiblingKey();
  Transform transform_{this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  struct LookupMemo {
    const std::type_info* type = nullptr;  // null: an empty slot
    void* found = nullptr;                 // the T* found, or null for none
  };
  static constexpr unsigned kLookups = 4;
  mutable LookupMemo lookups_[kLookups];
  mutable unsigned nextLookup_ = 0;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
  return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace eng
