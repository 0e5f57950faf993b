/*
 * Shows a written note when the player uses it. Install attaches the component and fills in the
 * fonts, Start then picks the text, picture and font, and Read opens the panel and leaves a
 * routine behind to restore the speed. Install has to finish before Start runs, because Start
 * chooses among the fonts.
 */
#include "creatures/SurvivorNote.h"

#include <map>
#include <vector>

#include "body/Body.h"
#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/sprite/SpriteLibrary.h"
#include "items/UsableObject.h"
#include "player/PlayerCamera.h"
#include "run/ScrollableText.h"
#include "world/WorldGeneration.h"

namespace {

// The order ties names to fonts: entry i here belongs to entry i of the template's font list.
const char* const kWriters[3] = {"experiment", "zazav", "dune"};

// Every note shares the writers' faces: opened once, not per note.
eng::FontPtr WriterFont(const std::string& family) {
  static std::map<std::string, eng::FontPtr> opened;
  auto it = opened.find(family);
  if (it != opened.end()) return it->second;
  eng::FontPtr f = eng::Font::Find(family);
  if (!f) f = eng::Font::FromInstalledFamily(family);
  if (!f) eng::Log::Warning("Note font not installed: " + family);
  // A failed lookup is stored as null too, so a missing family is searched for and warned about
  // once.
  return opened[family] = f;
}

}  // namespace

void SurvivorNote::PrepareFonts(const eng::json& d) {
  if (!d.is_object() || !d.contains("fonts") || !d["fonts"].is_array()) return;
  for (const auto& name : d["fonts"])
    if (name.is_string() && !eng::Font::Find(name.get<std::string>())) {
      // One listing serves the whole set, so the first unknown family is enough and the loop ends.
      eng::Font::ListInstalledFacesAhead();
      return;
    }
}

void SurvivorNote::Install(eng::GameObject* go, const eng::json& d) {
  auto* note = go->AddComponent<SurvivorNote>();
  if (d.is_object() && d.contains("fonts") && d["fonts"].is_array()) {
    const auto& names = d["fonts"];
    for (size_t i = 0; i < note->fonts.size() && i < names.size(); ++i)
      if (names[i].is_string()) note->fonts[i] = WriterFont(names[i].get<std::string>());
  }
  auto* use = go->AddComponent<UsableObject>();
  use->langToggleString = kUseKey;
}

void SurvivorNote::Awake() {
  HandleMessage("OnUse", [this](const std::any&) { Read(); });
}

void SurvivorNote::Start() {
  const int layer = WorldGeneration::world ? WorldGeneration::world->biomeDepth : 0;
  // About half the time it is note 0, otherwise the layer's own: depth 2 gives index 3. The added
  // 1 keeps depth 0 apart from note 0.
  const int index = eng::Random::value() > 0.5f ? 0 : layer + 1;
  const LanguageNote note = Locale::GetNote(index);
  loreString = "\"" + note.Item1 + "\"";
  if (!note.Item2.empty()) loreSprite = eng::SpriteLibrary::Load(note.Item2);
  for (size_t i = 0; i < fonts.size(); ++i)
    if (note.Item3 == kWriters[i] && fonts[i]) fontAsset = fonts[i];
}

void SurvivorNote::Read() {
  PlayerCamera* pc = PlayerCamera::main;
  Body* body = pc ? pc->body : nullptr;
  if (!body || !body->canRead()) return;
  const eng::Vector3 me = transform().position(), bp = body->transform().position();
  if (!(eng::Vector2::Distance({me.x, me.y}, {bp.x, bp.y}) < kReadDistance)) return;
  pc->SetTimeScale(PlayerCamera::SpeedType::Slowmo, false, false);
  std::vector<eng::SpritePtr> pictures;
  if (loreSprite) pictures.push_back(loreSprite);
  ScrollableText::CreateText(loreString, false, pictures.empty() ? nullptr : &pictures, fontAsset);
  // The routine waits only while a panel exists, so it has to start after CreateText; started
  // earlier, it could restore normal speed at once.
  StartRoutine(ChangeTimeScaleWhenFinishedReading(""));
}

eng::Routine SurvivorNote::ChangeTimeScaleWhenFinishedReading(std::string alertwhenend) {
  while (ScrollableText::textExists()) co_await eng::NextFrame();
  // The camera is looked up again because it may be gone after the wait.
  if (PlayerCamera* pc = PlayerCamera::main) {
    pc->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
    if (!alertwhenend.empty()) pc->DoAlert(Locale::GetOther(alertwhenend), false);
  }
}
