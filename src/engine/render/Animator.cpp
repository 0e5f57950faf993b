/*
 * Plays a controller's states on a tree of game objects: each update moves the state's normalized
 * time on, fires the clip events passed, tries the transitions and then writes the curve values to
 * the targets. A state resolves to weighted clips, called leaves, either its one clip or those its
 * blend tree picks from a parameter. Length, looping, events and the pose are all worked out from
 * these leaves. Time is counted in state lengths, so 1.5 is halfway through the second cycle.
 * Event handlers can change the state or destroy the animator, so both are checked again after
 * events fire.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace eng {

namespace {

// Handlers for properties ApplyProperty does not know, shared by all animators. The first call
// also registers a reset that empties the map.
std::map<std::string, Animator::PropertyHandler>& Handlers() {
  static std::map<std::string, Animator::PropertyHandler> h;
  static bool reg = [] {
    Statics::RegisterReset("eng::Animator handlers", [] { Handlers().clear(); });
    return true;
  }();
  (void)reg;
  return h;
}

void ApplyProperty(GameObject* go, const AnimationClip& clip, const std::string& prop, float v) {
  Transform& t = go->transform();
  auto setPos = [&](int axis) {
    // Reads the whole position and changes one axis, so separate curves for x, y and z do not
    // overwrite each other.
    Vector3 p = t.localPosition();
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
    t.SetLocalPosition(p);
  };
  auto setColor = [&](int ch) {
    if (auto* sr = go->GetComponent<SpriteRenderer>()) {
      float* c[4] = {&sr->color.r, &sr->color.g, &sr->color.b, &sr->color.a};
      *c[ch] = v;
    }
  };
  if (prop == "position.x") setPos(0);
  else if (prop == "position.y") setPos(1);
  else if (prop == "position.z") setPos(2);
  else if (prop == "rotation") t.SetLocalRotation(v);
  else if (prop == "scale.x") t.SetLocalScale({v, t.localScale().y, t.localScale().z});
  else if (prop == "scale.y") t.SetLocalScale({t.localScale().x, v, t.localScale().z});
  else if (prop == "active") {
    // SetActive is called only on a real change, not on every evaluation.
    if (go->activeSelf() != (v > 0.5f)) go->SetActive(v > 0.5f);
  } else if (prop == "color.r") setColor(0);
  else if (prop == "color.g") setColor(1);
  else if (prop == "color.b") setColor(2);
  else if (prop == "color.a") setColor(3);
  else if (prop == "sprite") {
    // The small addition keeps an index that rounding left just short of a whole number: 2.99995
    // gives 3, not 2.
    int i = int(std::floor(v + 1e-4f));
    if (auto* sr = go->GetComponent<SpriteRenderer>())
      if (i >= 0 && i < int(clip.sprites.size())) sr->sprite = clip.sprites[size_t(i)];
  } else {
    // Reached only after the built-in names, so a handler registered for one of those, such as
    // "rotation", is never called.
    auto it = Handlers().find(prop);
    if (it != Handlers().end() && it->second) it->second(go, v);
  }
}

}  // namespace

void Animator::SetPropertyHandler(const std::string& property, PropertyHandler h) { Handlers()[property] = std::move(h); }

void Animator::SetController(AnimatorControllerPtr c) {
  controller_ = std::move(c);
  params_.clear();
  // The target cache is keyed by clip address, and state_ points into the controller, so neither
  // may outlive a change of controller.
  targetClips_.clear();
  targets_.clear();
  state_ = nullptr;
  norm_ = 0;
  if (!controller_) return;
  for (auto& p : controller_->parameters) {
    Param q{p.type};
    q.f = p.defaultFloat;
    q.i = p.defaultInt;
    q.b = p.defaultBool;
    // Inserting at the lower bound keeps params_ sorted by name, which the binary search in
    // ParamNamed relies on.
    auto at = std::lower_bound(params_.begin(), params_.end(), std::string_view(p.name),
                               [](const NamedParam& e, std::string_view k) { return std::string_view(e.first) < k; });
    if (at != params_.end() && at->first == p.name) at->second = q;  // a repeated name: the last holds
    else params_.insert(at, NamedParam{p.name, q});
  }
  // An unset or unknown default state falls back to the first one. With no states at all, Enter
  // gets null and the animator stays idle.
  const AnimatorState* def = controller_->defaultState.empty() ? nullptr : controller_->FindState(controller_->defaultState);
  if (!def && !controller_->states.empty()) def = &controller_->states.front();
  Enter(def, 0);
}

const Animator::Param* Animator::ParamNamed(std::string_view n) const {
  auto at = std::lower_bound(params_.begin(), params_.end(), n,
                             [](const NamedParam& e, std::string_view k) { return std::string_view(e.first) < k; });
  return at != params_.end() && at->first == n ? &at->second : nullptr;
}

Animator::Param* Animator::ParamNamed(std::string_view n) {
  return const_cast<Param*>(static_cast<const Animator*>(this)->ParamNamed(n));
}

bool Animator::HasParameter(std::string_view n) const { return ParamNamed(n) != nullptr; }

// Lookup for the setters: warns and returns null on a missing name or a wrong type, so the set has
// no effect. SetBool may also write a trigger, since both use the same flag.
Animator::Param* Animator::FindParam(std::string_view n, AnimatorParameterType t) {
  Param* p = ParamNamed(n);
  if (!p) {
    Log::Warning("Animator parameter '" + std::string(n) + "' does not exist");
    return nullptr;
  }
  // Setting a parameter through the wrong kind is refused as the engine does.
  bool ok = p->type == t || (t == AnimatorParameterType::Bool && p->type == AnimatorParameterType::Trigger);
  if (!ok) {
    Log::Warning("Animator parameter '" + std::string(n) + "' has another type");
    return nullptr;
  }
  return p;
}

// Lookup for the getters and conditions: no warning and no type check, so a missing name reads as
// 0 or false.
const Animator::Param* Animator::FindParam(std::string_view n) const {
  return ParamNamed(n);
}

void Animator::SetFloat(std::string_view n, float v) {
  if (!std::isfinite(v)) return;
  if (Param* p = FindParam(n, AnimatorParameterType::Float)) p->f = v;
}
float Animator::GetFloat(std::string_view n) const {
  const Param* p = FindParam(n);
  return p ? (p->type == AnimatorParameterType::Int ? float(p->i) : p->f) : 0.0f;
}
void Animator::SetInteger(std::string_view n, int v) {
  if (Param* p = FindParam(n, AnimatorParameterType::Int)) p->i = v;
}
int Animator::GetInteger(std::string_view n) const {
  const Param* p = FindParam(n);
  return p ? (p->type == AnimatorParameterType::Float ? int(p->f) : p->i) : 0;
}
void Animator::SetBool(std::string_view n, bool v) {
  if (Param* p = FindParam(n, AnimatorParameterType::Bool)) p->b = v;
}
bool Animator::GetBool(std::string_view n) const {
  const Param* p = FindParam(n);
  return p && p->b;
}
void Animator::SetTrigger(std::string_view n) {
  if (Param* p = FindParam(n, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view n) {
  if (Param* p = FindParam(n, AnimatorParameterType::Trigger)) p->b = false;
}

bool Animator::HasState(std::string_view s) const { return controller_ && controller_->FindState(s); }

// Also restarts a state that is already current. The pose is written at once, so the targets show
// the new state without waiting for the next update.
void Animator::Enter(const AnimatorState* s, float normalizedTime) {
  state_ = s;
  norm_ = std::isfinite(normalizedTime) ? normalizedTime : 0;
  if (state_) Evaluate();
}

// Appends the clips that play at the parameter's current value. At most two neighbouring children
// get a share, and a nested tree splits its own share further, so the weights multiply down the
// tree. Children must be in ascending threshold order. The depth limit stops a tree that contains
// itself.
void Animator::CollectLeaves(const AnimatorBlendTree& tree, float weight, int depth) {
  const auto& ch = tree.children;
  if (ch.empty() || depth > 16) return;
  const float v = GetFloat(tree.parameter);
  auto add = [&](const AnimatorBlendChild& c, float w) {
    if (w <= 0) return;
    if (c.tree) CollectLeaves(*c.tree, w, depth + 1);
    else if (c.clip) leaves_.push_back({c.clip.get(), w});
  };
  // Outside the threshold range the nearest end child takes the whole weight, with no
  // extrapolation.
  if (v <= ch.front().threshold) return add(ch.front(), weight);
  if (v >= ch.back().threshold) return add(ch.back(), weight);
  for (size_t i = 0; i + 1 < ch.size(); ++i) {
    const float a = ch[i].threshold, b = ch[i + 1].threshold;
    if (v > b) continue;
    // With thresholds 0 and 1 and a value of 0.25, t is 0.25: the lower child gets 0.75 of the
    // weight and the upper 0.25.
    const float t = b > a ? (v - a) / (b - a) : 1.0f;
    add(ch[i], weight * (1 - t));
    add(ch[i + 1], weight * t);
    return;
  }
}

// Rebuilt on each call from the current parameters into one reused buffer. The next call
// overwrites the result, so do not call this, StateLength or StateLoops while walking it.
const std::vector<Animator::Leaf>& Animator::Leaves() {
  leaves_.clear();
  if (!state_) return leaves_;
  if (state_->blend) CollectLeaves(*state_->blend, 1, 0);
  else if (state_->clip) leaves_.push_back({state_->clip.get(), 1});
  return leaves_;
}

// Average clip length by weight: 1 s at 0.75 and 2 s at 0.25 give 1.25 s.
float Animator::StateLength() {
  float len = 0;
  for (const Leaf& l : Leaves()) len += l.weight * l.clip->length();
  return len;
}

// The heaviest leaf decides for the whole blend; on a tie the first one found wins.
bool Animator::StateLoops() {
  const Leaf* best = nullptr;
  for (const Leaf& l : Leaves())
    if (!best || l.weight > best->weight) best = &l;
  return best && best->clip->loop;
}

void Animator::Play(std::string_view name, float normalizedTime) {
  const AnimatorState* s = controller_ ? controller_->FindState(name) : nullptr;
  if (!s) {
    Log::Warning("Animator has no state '" + std::string(name) + "'");
    return;
  }
  // NaN means no start time was given: the state already playing then carries on, and another
  // state starts at 0. An explicit time restarts even the current state.
  if (s == state_ && std::isnan(normalizedTime)) return;
  Enter(s, std::isnan(normalizedTime) ? 0.0f : normalizedTime);
}

void Animator::Play(int hash, float normalizedTime) {
  const AnimatorState* s = controller_ ? controller_->FindStateByHash(hash) : nullptr;
  if (!s) {
    Log::Warning("Animator has no state with hash " + std::to_string(hash));
    return;
  }
  // Going through the name keeps the NaN rule the same for both overloads.
  Play(s->name, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
  AnimatorStateInfo info;
  if (!state_) return info;
  auto* self = const_cast<Animator*>(this);  // the leaves are scratch space only
  info.name = state_->name;
  info.shortNameHash = AnimatorStringToHash(state_->name);
  info.fullPathHash = AnimatorStringToHash(AnimatorFullPath(state_->name));
  info.length = self->StateLength();
  info.loop = self->StateLoops();
  info.speed = StateSpeed();
  info.normalizedTime = info.length > 0 ? norm_ : 0;
  return info;
}

// The speed parameter multiplies the state's own speed, so a parameter at 0 halts the state.
float Animator::StateSpeed() const {
  if (!state_) return 0;
  float s = state_->speed;
  if (!state_->speedParameter.empty()) s *= GetFloat(state_->speedParameter);
  return s;
}

// All conditions must hold, and an empty list holds at once. A condition on an unknown parameter
// fails, IfNot included.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (auto& c : t.conditions) {
    const Param* p = FindParam(c.parameter);
    if (!p) return false;
    float v = p->type == AnimatorParameterType::Int ? float(p->i) : p->f;
    switch (c.mode) {
      case AnimatorConditionMode::If: if (!p->b) return false; break;
      case AnimatorConditionMode::IfNot: if (p->b) return false; break;
      // Greater and Less are strict: a value equal to the threshold meets neither.
      case AnimatorConditionMode::Greater: if (!(v > c.threshold)) return false; break;
      case AnimatorConditionMode::Less: if (!(v < c.threshold)) return false; break;
      case AnimatorConditionMode::Equals: if (v != c.threshold) return false; break;
      case AnimatorConditionMode::NotEqual: if (v == c.threshold) return false; break;
    }
  }
  return true;
}

// Sends the events of the heaviest leaf whose time lies after `from` and up to `to`, both in
// normalized time. Leaving out `from` keeps an event on the boundary of two updates from firing
// twice. Nothing fires when time stands still or runs backwards.
void Animator::FireEvents(float from, float to) {
  if (!state_ || to <= from) return;
  const Leaf* best = nullptr;
  for (const Leaf& l : Leaves())
    if (!best || l.weight > best->weight) best = &l;
  if (!best || best->clip->events.empty()) return;
  const AnimationClip& clip = *best->clip;
  const float len = clip.length();
  if (len <= 0) return;
  // Copies: a handler may change state or the controller.
  std::vector<AnimationEvent> due;
  if (clip.loop) {
    // Each cycle touched is tested with its own offset. Going from 0.9 to 1.2, an event at a tenth
    // of the clip is tried at 0.1, which is past, and at 1.1, which fires.
    long c0 = long(std::floor(from)), c1 = long(std::floor(to));
    if (c1 - c0 > 16) c0 = c1 - 16;  // a huge jump fires at most a few cycles
    for (long c = c0; c <= c1; ++c)
      for (auto& e : clip.events) {
        float at = float(c) + e.time / len;
        // At the start the lower bound counts as well, or an event at time 0 would be missed in
        // the first cycle.
        if ((at > from || (from <= 0 && at >= from)) && at <= to) due.push_back(e);
      }
  } else {
    for (auto& e : clip.events) {
      const float at = e.time / len;
      if ((at > from || (from <= 0 && at >= from)) && at <= to) due.push_back(e);
    }
  }
  // A handler may destroy this animator, so the handle is tested before each message and the
  // remaining events are then dropped. A mere change of state does not stop them.
  Handle<Animator> self(this);
  for (auto& e : due) {
    if (!self || !gameObject()) return;
    gameObject()->SendMessage(e.functionName, e.parameter);
  }
}

// The order matters: time moves first, events see the interval just covered, transitions are
// judged on the new time, and the pose is written last.
void Animator::Advance(float dt) {
  if (!state_ || !std::isfinite(dt)) return;
  Handle<Animator> self(this);
  const AnimatorState* before = state_;
  const float from = norm_;
  const float len = StateLength();
  // Seconds become a fraction of the state: 0.5 s at speed 1 in a 2 s state adds 0.25.
  if (len > 0) norm_ += dt * speed * StateSpeed() / len;
  // A state that does not loop stops at 1, or stays where it was if it had been entered beyond 1.
  if (len > 0 && !StateLoops() && norm_ > 1) norm_ = std::max(1.0f, from);
  FireEvents(from, norm_);
  // If a handler destroyed the animator or switched the state, the transitions and pose of the old
  // state no longer apply.
  if (!self || state_ != before) return;
  // Transitions: the first whose conditions (and exit time) hold.
  if (controller_) {
    // A state without length counts as finished, so an exit time of up to 1 does not hold it back.
    const float norm = len > 0 ? norm_ : 1.0f;
    for (auto& t : controller_->transitions) {
      bool any = t.from.empty() || t.from == "Any State";
      if (!any && t.from != state_->name) continue;
      // Without this, a transition from any state would re-enter its own target on each update
      // while its conditions hold, pinning it at time 0.
      if (any && t.to == state_->name) continue;
      if (t.hasExitTime && norm < t.exitTime) continue;
      if (!ConditionsHold(t)) continue;
      // Triggers are used up here, so one SetTrigger does not set off a further transition later.
      for (auto& c : t.conditions)
        if (Param* p = ParamNamed(c.parameter); p && p->type == AnimatorParameterType::Trigger) p->b = false;
      const AnimatorState* to = controller_->FindState(t.to);
      if (to) {
        Enter(to, 0);
        // Enter has already written the new state's pose, and at most one transition is taken per
        // update.
        return;
      }
    }
  }
  Evaluate();
}

// Finds the object a binding animates; an empty path is the animator's own object. The cache slot
// is filled on the first success. A path that is not found is searched again each time, so a child
// added later is picked up. The cache must already have a slot for this binding.
GameObject* Animator::Target(std::vector<Handle<GameObject>>& cache, const AnimationClip& clip, size_t binding) {
  const auto& b = clip.bindings[binding];
  if (b.path.empty()) return gameObject();
  if (GameObject* go = cache[binding].get()) return go;
  Transform* tr = transform().Find(b.path);
  if (!tr) return nullptr;
  cache[binding] = tr->gameObject();
  return tr->gameObject();
}

// targetClips_ and targets_ run in parallel: the same index holds a clip and its targets. A new
// clip gets an empty list, which Evaluate then sizes.
std::vector<Handle<GameObject>>& Animator::TargetsOf(const AnimationClip& clip) {
  for (size_t i = 0; i < targetClips_.size(); ++i)
    if (targetClips_[i] == &clip) return targets_[i];
  targetClips_.push_back(&clip);
  return targets_.emplace_back();
}

// Works in two passes: the curves of all leaves are first gathered into one entry per target and
// property, then each entry is applied once. Applying clip by clip would let the last clip win
// instead of blending.
void Animator::Evaluate() {
  if (!state_ || !gameObject()) return;
  mix_.clear();
  for (const Leaf& leaf : Leaves()) {
    const AnimationClip& clip = *leaf.clip;
    const float len = clip.length();
    float t = norm_ * len;
    // Each clip is sampled at the same fraction of its own length, which keeps clips of different
    // lengths in step: at 0.5, a 1 s clip is read at 0.5 s and a 2 s clip at 1 s.
    if (len > 0) t = clip.loop ? mathf::Repeat(t, len) : mathf::Clamp(t, 0.0f, len);
    // The clip's found targets, looked up once for all its bindings.
    std::vector<Handle<GameObject>>& found = TargetsOf(clip);
    if (found.size() != clip.bindings.size()) found.assign(clip.bindings.size(), nullptr);
    for (size_t bi = 0; bi < clip.bindings.size(); ++bi) {
      const AnimationBinding& b = clip.bindings[bi];
      GameObject* target = Target(found, clip, bi);
      if (!target) continue;
      const float v = b.curve.Evaluate(t);
      // Clips of one blend usually key the same properties in the same order.
      Mix* m = nullptr;
      // Tries the same position first, which avoids the search below when the clips' bindings line
      // up.
      if (bi < mix_.size() && mix_[bi].target == target && *mix_[bi].property == b.property) m = &mix_[bi];
      for (size_t k = 0; !m && k < mix_.size(); ++k)
        if (mix_[k].target == target && *mix_[k].property == b.property) m = &mix_[k];
      if (!m) m = &mix_.emplace_back(Mix{target, &b.property, &clip, 0, 0, v, 0});
      m->sum += leaf.weight * v;
      m->weight += leaf.weight;
      // The clip is kept along with the value because a sprite index only makes sense in that
      // clip's own sprite list.
      if (leaf.weight > m->bestWeight) m->best = v, m->bestWeight = leaf.weight, m->clip = &clip;
    }
  }
  // Switches and picture indices are not mixed: the heaviest clip's value holds.
  for (const Mix& m : mix_) {
    const bool discrete = *m.property == "sprite" || *m.property == "active";
    // Dividing by the gathered weight leaves out clips that do not key the property: 4 at 0.75 and
    // 8 at 0.25 give 5, but 8 at 0.25 alone stays 8 rather than fading to 2.
    ApplyProperty(m.target, *m.clip, *m.property, discrete || m.weight <= 0 ? m.best : m.sum / m.weight);
  }
}

// Writes the pose once more at the start, without moving time or firing events.
void Animator::Start() {
  if (state_) Evaluate();
}

void Animator::Update() {
  float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Advance(dt);
}

}  // namespace eng
