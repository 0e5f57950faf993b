/*
 * Applies language changes to the rows below its object while enabled, and uses the language
 * generation number to notice a change that came while it was disabled.
 */
#include "port/frontend/ZQRunSettingsRelocalizer.h"

#include "core/ZQLanguageRuntime.h"
#include "engine/core/GameObject.h"
#include "run/RunSettingDisplay.h"

void ZQRunSettingsRelocalizer::Attach(eng::GameObject* content) {
  if (!content || content->GetComponent<ZQRunSettingsRelocalizer>()) return;
  auto* r = content->AddComponent<ZQRunSettingsRelocalizer>();
  r->seenGeneration = ZQLanguageRuntime::Generation();
}

void ZQRunSettingsRelocalizer::OnEnable() {
  if (subscription < 0) subscription = ZQLanguageRuntime::AddLanguageChanged([this] { Relocalize(); });
  // On the first enable the generation is still -1 and nothing is redone, as Attach records it
  // only after adding the component. A later enable compares and catches up.
  if (seenGeneration >= 0 && seenGeneration != ZQLanguageRuntime::Generation()) Relocalize();
}

void ZQRunSettingsRelocalizer::OnDisable() {
  if (subscription >= 0) ZQLanguageRuntime::RemoveLanguageChanged(subscription);
  subscription = -1;
}

void ZQRunSettingsRelocalizer::Relocalize() {
  seenGeneration = ZQLanguageRuntime::Generation();
  // Inactive rows are included, so hidden ones are already right when shown.
  for (RunSettingDisplay* d : gameObject()->GetComponentsInChildren<RunSettingDisplay>(true))
    if (d->associated) d->Relocalize();
  // Divider titles are looked up each time they are drawn.
}
