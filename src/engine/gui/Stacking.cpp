/*
 * Decides which surface has the pointer, from one process-wide record of modals, panels and
 * declared layers. Nothing is cached: Top runs the modals' open callbacks, Covered compares a
 * layer with the top modal's, and TakerAt asks the top modal first, then the panels, then the
 * controls of the last GUI repaint. A hook given to Statics::RegisterReset empties the record.
 */
#include "engine/gui/Stacking.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/gui/GuiSystem.h"

namespace eng {

namespace {
struct State {
  std::vector<Stacking::Modal> modals;
  // Runs parallel to modals, index for index, so an entry is added to or erased from both
  // together.
  std::vector<bool> modalOwned;  // made with an owner: closed once it is gone
  std::vector<Stacking::Panel> panels;
  std::unordered_map<uint64_t, int> layers;  // by instance id
};
State& S() {
  static State s;
  return s;
}
const bool kRegistered = [] {
  Statics::RegisterReset("eng::Stacking", [] { Stacking::Reset(); });
  return true;
}();

bool Takes(const GuiControlRecord& r) {
  static constexpr std::string_view kKinds[] = {"box", "button", "repeatbutton", "toggle", "textfield",
                                                "slider", "scrollbar", "scrollview", "window"};
  return std::find(std::begin(kKinds), std::end(kKinds), r.kind) != std::end(kKinds);
}
}  // namespace

void Stacking::Reset() {
  S().modals.clear();
  S().modalOwned.clear();
  S().panels.clear();
  S().layers.clear();
}

void Stacking::AddModal(Modal m) {
  Remove(m.name);
  S().modalOwned.push_back(m.owner.get() != nullptr);
  S().modals.push_back(std::move(m));
}

void Stacking::AddPanel(Panel p) {
  Remove(p.name);
  S().panels.push_back(std::move(p));
}

void Stacking::Remove(std::string_view name) {
  // Walks backwards so that an erase shifts only entries already visited.
  for (size_t i = S().modals.size(); i-- > 0;)
    if (S().modals[i].name == name) {
      S().modals.erase(S().modals.begin() + static_cast<std::ptrdiff_t>(i));
      S().modalOwned.erase(S().modalOwned.begin() + static_cast<std::ptrdiff_t>(i));
    }
  std::erase_if(S().panels, [&](const Panel& p) { return p.name == name; });
}

void Stacking::SetLayer(const Object* o, int layer) {
  if (o) S().layers[o->instanceId()] = layer;
}

int Stacking::LayerOf(const Component* c) {
  if (!c) return 0;
  auto& l = S().layers;
  // A layer set on the component itself wins over those of its object and ancestors, even when it
  // is lower.
  if (auto it = l.find(c->instanceId()); it != l.end()) return it->second;
  return LayerOf(c->gameObject());
}

int Stacking::LayerOf(const GameObject* go) {
  auto& l = S().layers;
  if (l.empty()) return 0;
  for (; go; go = go->parent())
    if (auto it = l.find(go->instanceId()); it != l.end()) return it->second;
  return 0;
}

const Stacking::Modal* Stacking::Top() {
  const Modal* top = nullptr;
  for (size_t i = 0; i < S().modals.size(); ++i) {
    const Modal& m = S().modals[i];
    if (!m.open || (S().modalOwned[i] && !m.owner)) continue;  // closed with its owner
    // Layers are compared before open() is called, so a modal that cannot win does not run its
    // callback. On a tie the earlier entry stays: with open modals at layers 1, 3 and 3 the second
    // is returned.
    if (top && m.layer <= top->layer) continue;
    if (!m.open()) continue;
    top = &m;
  }
  return top;
}

bool Stacking::Covered(const Component* c) {
  const Modal* top = Top();
  if (!top || !c) return false;
  // The modal's own component and everything under its root are exempt, so they stay uncovered
  // without a layer of their own.
  if (top->owner.get() == c) return false;
  if (const GameObject* root = top->root.get())
    for (const GameObject* go = c->gameObject(); go; go = go->parent())
      if (go == root) return false;
  // Strictly below: layer 1 is not covered by a modal at layer 1, while an undeclared 0 is.
  return LayerOf(c) < top->layer;
}

bool Stacking::Covered(const GameObject* go) {
  const Modal* top = Top();
  if (!top || !go) return false;
  if (const GameObject* root = top->root.get())
    for (const GameObject* g = go; g; g = g->parent())
      if (g == root) return false;
  return LayerOf(go) < top->layer;
}

std::string Stacking::TakerAt(Vector2 p) {
  if (const Modal* top = Top()) return top->name;
  for (const Panel& panel : S().panels)
    if (panel.contains && panel.contains(p)) return panel.name;
  // Immediate-mode controls drawn over the world take the pointer where they lie.
  if (GuiSystem* gui = GuiSystem::active()) {
    // GUI coordinates run from the top-left.
    const Vector2 g{p.x, gui->screenSize().y - p.y};
    for (const GuiControlRecord& r : gui->drawnControls())
      if (Takes(r) && r.screenRect.Contains(g)) return r.owner.empty() ? r.kind : r.owner;
  }
  return {};
}

bool Stacking::PointerTaken(Vector2 p) { return !TakerAt(p).empty(); }

}  // namespace eng
