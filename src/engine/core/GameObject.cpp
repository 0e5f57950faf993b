/*
 * Maintains the tree of game objects, their active state and the lookups over it. A parent owns
 * its children, while roots are handed to the engine, which places them in a scene. A change of
 * activity or parent first refreshes the cached activeInHierarchy_ flags of the whole subtree and
 * only then runs component callbacks, so callbacks see settled flags. Because callbacks may
 * destroy objects or add components, the loops that run them go by index and watch a Handle to the
 * object.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

// Keys only grow, so an object given a new one sorts after its existing siblings, matching its
// place at the end of children_. Engine::GuiComponentsInOrder relies on that agreement.
uint64_t GameObject::NewSiblingKey() {
  static uint64_t next = 1;
  return next++;
}

GameObject::~GameObject() {
  // Children first, then components, so a component's destructor can still
  // reach its object.
  children_.clear();
  ForgetLookups();
  components_.clear();
  ForgetLookups();
}

// The returned pointer does not own the object. Under an inactive parent the new object starts
// inactive in the hierarchy; no callbacks are needed, as it has no components yet.
GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto* go = new GameObject(std::move(name));
  if (parent) {
    go->parent_ = parent;
    go->RefreshActiveInHierarchy();
    go->siblingKey_ = NewSiblingKey();
    parent->children_.emplace_back(go);
    Engine::current().HierarchyChanged();
  } else {
    Engine& e = Engine::current();
    e.AddRoot(go, e.activeScene());
  }
  return go;
}

void GameObject::RefreshActiveInHierarchy() {
  const bool a = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // Children depend only on their own flag and this one, so an unchanged value ends the descent.
  if (a == activeInHierarchy_) return;
  activeInHierarchy_ = a;
  for (auto& ch : children_) ch->RefreshActiveInHierarchy();
}

// Only a root's scene_ counts; SetParent clears it on an object that becomes a child.
Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

// The component is linked and registered before Awake, so its callbacks can already reach the
// object. On an inactive object Awake waits until PropagateActivation first runs with true.
void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  ForgetLookups();
  Engine::current().RegisterComponent(raw);
  if (activeInHierarchy()) {
    Handle<Component> h(raw);
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have destroyed or disabled the component or deactivated the object, so everything
    // is tested again. If Awake switched the object off and on, PropagateActivation has already
    // called OnEnable, and enabledCalled_ prevents a second call.
    if (h && raw->enabled_ && !raw->enabledCalled_ && activeInHierarchy() && !raw->pendingDestroy()) {
      raw->enabledCalled_ = true;
      raw->OnEnable();
    }
  }
}

void GameObject::SetActive(bool on) {
  if (on == activeSelf_) return;
  bool was = activeInHierarchy();
  activeSelf_ = on;
  RefreshActiveInHierarchy();
  bool now = activeInHierarchy();
  // Under an inactive parent only activeSelf_ changes: both values are false and no callback runs.
  if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
  Handle<GameObject> self(this);
  for (size_t i = 0; i < components_.size() && self; ++i) {
    Component* c = components_[i].get();
    if (c->pendingDestroy()) continue;
    if (nowActive) {
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (self && c->enabled_ && !c->enabledCalled_ && activeInHierarchy()) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else {
      // Routines stop even on a component that never got OnEnable, whereas OnDisable is sent only
      // to match an earlier OnEnable.
      if (c->routinesStarted_) Engine::current().routines().StopAll(c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  for (size_t i = 0; i < children_.size() && self; ++i) {
    GameObject* ch = children_[i].get();
    // A child switched off by itself was inactive before and stays so, and its subtree has nothing
    // to be told.
    if (ch->activeSelf_) ch->PropagateActivation(nowActive);
  }
}

void GameObject::SetParent(GameObject* p, bool worldPositionStays) {
  if (p == parent_) return;
  // The walk starts at the new parent itself, so parenting an object to itself is refused too.
  for (GameObject* g = p; g; g = g->parent_)
    if (g == this) {
      Log::Error("SetParent: cannot parent an object to its own descendant: " + name_);
      return;
    }
  // World values are taken before relinking, because afterwards they would be computed through the
  // new parent.
  Vector3 wpos = transform_.position();
  float wrot = transform_.rotation();
  Vector3 wscale = transform_.lossyScale();
  bool wasActive = activeInHierarchy();

  std::unique_ptr<GameObject> holder;
  Scene* oldScene = scene();
  if (parent_) {
    auto& list = parent_->children_;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == this) { holder = std::move(*it); list.erase(it); break; }
  } else {
    holder = Engine::current().DetachRoot(this);
  }
  // The old owner did not have the object, so it returns before any link is changed.
  if (!holder) return;
  // From here until the new parent's list or AddRoot takes the raw pointer, nothing owns the
  // object.
  holder.release();
  parent_ = p;
  RefreshActiveInHierarchy();
  Engine::current().HierarchyChanged();
  if (p) {
    scene_ = nullptr;
    siblingKey_ = NewSiblingKey();
    p->children_.emplace_back(this);
  } else {
    Engine::current().AddRoot(this, oldScene ? oldScene : Engine::current().activeScene());
  }
  if (worldPositionStays) {
    transform_.SetPosition(wpos);
    transform_.SetRotation(wrot);
    if (p) {
      Vector3 ps = p->transform_.lossyScale();
      // Local scale is world scale divided by the parent's: 6 under a parent of 2 gives 3. A zero
      // parent scale would divide by zero, so the world value is used as it is.
      auto div = [](float a, float b) { return b != 0 ? a / b : a; };
      transform_.SetLocalScale({div(wscale.x, ps.x), div(wscale.y, ps.y), div(wscale.z, ps.z)});
    } else {
      transform_.SetLocalScale(wscale);
    }
  }
  bool nowActive = activeInHierarchy();
  // Callbacks run last, when links, flags and transform are final.
  if (wasActive != nowActive) PropagateActivation(nowActive);
}

// An inactive object delivers to no component and so counts as having no receiver.
int GameObject::SendMessage(std::string_view name, const std::any& value, SendMessageOptions opt) {
  int received = 0;
  if (activeInHierarchy()) {
    Handle<GameObject> self(this);
    for (size_t i = 0; i < components_.size() && self; ++i) {
      Component* c = components_[i].get();
      if (!c->pendingDestroy() && c->DeliverMessage(name, value)) ++received;
    }
  }
  if (received == 0 && opt == SendMessageOptions::RequireReceiver)
    Log::Error("SendMessage " + std::string(name) + " has no receiver! (" + name_ + ")");
  return received;
}

int GameObject::BroadcastMessage(std::string_view name, const std::any& value, SendMessageOptions opt) {
  int received = SendMessage(name, value, SendMessageOptions::DontRequireReceiver);
  // Handles to the children are collected first, since a receiver may add, move or destroy
  // children during the loop. Each level passes DontRequireReceiver down, so a missing receiver is
  // logged once, by the top call.
  std::vector<Handle<GameObject>> kids;
  for (auto& ch : children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (k) received += k->BroadcastMessage(name, value, SendMessageOptions::DontRequireReceiver);
  if (received == 0 && opt == SendMessageOptions::RequireReceiver)
    Log::Error("BroadcastMessage " + std::string(name) + " has no receiver! (" + name_ + ")");
  return received;
}

namespace {
// Depth first, parent before children. An inactive object hides its whole subtree, even children
// whose own flag is on.
GameObject* FindByName(GameObject* g, std::string_view name) {
  if (!g->activeSelf() || g->pendingDestroy()) return nullptr;
  if (g->name() == name) return g;
  for (auto& ch : g->children())
    if (auto* f = FindByName(ch.get(), name)) return f;
  return nullptr;
}
void CollectByName(GameObject* g, std::string_view name, std::vector<GameObject*>& out) {
  if (!g->activeSelf() || g->pendingDestroy()) return;
  if (g->name() == name) out.push_back(g);
  for (auto& ch : g->children()) CollectByName(ch.get(), name, out);
}
void CollectByTag(GameObject* g, std::string_view tag, std::vector<GameObject*>& out) {
  if (!g->activeSelf() || g->pendingDestroy()) return;
  if (g->tag() == tag) out.push_back(g);
  for (auto& ch : g->children()) CollectByTag(ch.get(), tag, out);
}
std::vector<Scene*> AllScenes() {
  Engine& e = Engine::current();
  auto v = e.loadedScenes();
  // The persistent scene comes last, so Find prefers a match in a loaded scene.
  v.push_back(e.persistentScene());
  return v;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  bool absolute = nameOrPath.front() == '/';
  if (absolute) nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.find('/');
  for (Scene* s : AllScenes()) {
    for (auto& r : s->roots()) {
      GameObject* root = r.get();
      if (slash == std::string_view::npos && !absolute) {
        if (auto* f = FindByName(root, nameOrPath)) return f;
        continue;
      }
      // "Ship/Gun" splits into the root name "Ship" and the path "Gun"; "/Ship" has no further
      // slash, so the whole rest is the root name.
      std::string_view first = nameOrPath.substr(0, slash);
      if (root->name() != first || !root->activeSelf() || root->pendingDestroy()) continue;
      if (slash == std::string_view::npos) return root;
      Transform* t = root->transform().Find(nameOrPath.substr(slash + 1));
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  if (!absolute && slash != std::string_view::npos) {
    // A relative path may start below a root: look for the first part anywhere.
    std::string_view first = nameOrPath.substr(0, slash);
    for (Scene* s : AllScenes())
      for (auto& r : s->roots()) {
        std::vector<GameObject*> starts;
        CollectByName(r.get(), first, starts);
        // Several objects can share the first name, so each is tried until one has the rest of the
        // path below it.
        for (auto* st : starts) {
          Transform* t = st->transform().Find(nameOrPath.substr(slash + 1));
          if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
      }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindAll(std::string_view name) {
  std::vector<GameObject*> out;
  for (Scene* s : AllScenes())
    for (auto& r : s->roots()) CollectByName(r.get(), name, out);
  return out;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (Scene* s : AllScenes())
    for (auto& r : s->roots()) CollectByTag(r.get(), tag, out);
  return out;
}

}  // namespace eng
