/*
 * Gives a service a ready toggle, caption and status text under a screen object. Objects are
 * looked up by name and created when absent, so a second build on the same screen picks up the
 * first one's objects.
 */
#include "port/runtime/ZQRunScreenSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"

namespace {
eng::GameObject* Child(eng::GameObject* parent, const char* name) {
  // Looks at direct children alone, and the first match by name wins. A match is returned as it
  // is, without a rect transform being added.
  for (const auto& c : parent->children())
    if (c->name() == name) return c.get();
  auto* go = eng::GameObject::Create(name, parent);
  go->AddComponent<eng::ui::RectTransform>();
  return go;
}

eng::ui::Text* TextOn(eng::GameObject* go) {
  auto* t = go->GetComponent<eng::ui::Text>();
  if (!t) t = go->AddComponent<eng::ui::Text>();
  // The style is set on reused texts too, so an earlier look is overwritten.
  t->fontSize = 24;
  t->color = eng::Color::white();
  t->raycastTarget = false;
  return t;
}
}  // namespace

ZQRunScreenSwitch ZQRunScreenSwitch::Build(eng::GameObject* screen, const char* toggleName, const char* labelName,
                                           const char* statusName) {
  ZQRunScreenSwitch s;
  eng::GameObject* t = Child(screen, toggleName);
  s.toggle = t->GetComponent<eng::ui::Toggle>();
  if (!s.toggle) s.toggle = t->AddComponent<eng::ui::Toggle>();
  s.toggle->onValueChanged.RemoveAllListeners();
  s.toggle->SetInteractable(true);
  s.label = TextOn(Child(screen, labelName));
  s.label->alignment = eng::TextAnchor::MiddleLeft;
  s.status = TextOn(Child(screen, statusName));
  s.status->alignment = eng::TextAnchor::MiddleRight;
  return s;
}
