// The glyph overlays of the CJK font fallback: a legacy text over a CJK text
// whose own font cannot be had for the language.
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQTmpLegacyRichText.h"

// Shows a CJK text through a legacy text laid over it: a child object stretched over the source
// carries the converted string while the source component is switched off. Applying creates or
// reuses the record kept under the source's instance id, refreshing carries later changes of
// string, colour and visibility across, and removing destroys the child and gives the source its
// former enabled state back. Font, size and alignment are copied on apply alone, so a change to
// them needs another apply.
std::map<uint64_t, ZQKoreanFontBootstrap::LegacyGlyphOverlay> ZQKoreanFontBootstrap::LegacyGlyphOverlays;

namespace {
// Halves round to the even neighbour before clamping, so 12.5 gives 12, and 2.4 with a lower bound
// of 4 gives 4.
int Size(float v, int lo) { return std::clamp(static_cast<int>(eng::RoundHalfEven(v)), lo, 300); }

// Compares the squared distance with 1e-10, so colours closer than 0.00001 count as equal and
// cause no needless assignment.
bool Differs(eng::Color a, eng::Color b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da >= 1e-10f;
}
}  // namespace

bool ZQKoreanFontBootstrap::SyncOverlayText(LegacyGlyphOverlay& record, eng::ui::Text* source) {
  if (!source) return false;
  // The flag tells "nothing converted yet" from an empty source string, which lastSource alone
  // could not.
  if (record.hasLastSource && source->text() == record.lastSource) return false;
  record.lastSource = source->text();
  record.hasLastSource = true;
  eng::ui::Text* target = record.target.get();
  const int base = target ? static_cast<int>(target->fontSize) : 32;
  const std::string converted = ZQTmpLegacyRichText::Convert(record.lastSource, base, source->color);
  if (target) target->SetText(converted);
  return true;
}

void ZQKoreanFontBootstrap::ApplyLegacyGlyphOverlay(eng::ui::Text* source, const eng::FontPtr& font) {
  if (!source || !font) return;
  auto it = LegacyGlyphOverlays.find(source->instanceId());
  if (it == LegacyGlyphOverlays.end() || !it->second.target) {
    auto* go = eng::GameObject::Create(kOverlayName, source->gameObject());
    go->AddComponent<eng::ui::RectTransform>()->Stretch();
    auto* t = go->AddComponent<eng::ui::Text>();
    t->raycastTarget = false;
    t->richText = true;
    t->enableWordWrapping = true;
    t->overflowMode = eng::ui::Text::Overflow::Overflow;
    LegacyGlyphOverlay rec;
    rec.source = source;
    rec.target = t;
    // When only the overlay object was lost, the source is still disabled by the earlier apply, so
    // its remembered state is kept rather than read again.
    rec.originalEnabled = it == LegacyGlyphOverlays.end() ? source->enabled() : it->second.originalEnabled;
    it = LegacyGlyphOverlays.insert_or_assign(source->instanceId(), rec).first;
  }
  LegacyGlyphOverlay& rec = it->second;
  eng::ui::Text* target = rec.target.get();
  if (!target->gameObject()->activeSelf()) target->gameObject()->SetActive(true);
  if (target->font != font) target->font = font;
  target->fontSize = static_cast<float>(Size(source->fontSize, 4));
  // Forces a new conversion: the size set just above feeds into the markup, even when the string
  // is unchanged.
  rec.hasLastSource = false;
  SyncOverlayText(rec, source);
  if (Differs(target->color, source->color)) target->color = source->color;
  target->fontStyle = eng::FontStyle::Normal;
  target->alignment = source->alignment;
  target->enableAutoSizing = source->enableAutoSizing;
  if (source->enableAutoSizing) {
    const int mn = Size(source->fontSizeMin, 4);
    target->fontSizeMin = static_cast<float>(mn);
    // The minimum is the lower bound here, so the range cannot invert: a minimum of 18 with a
    // maximum of 12 gives 18 for both.
    target->fontSizeMax = static_cast<float>(std::clamp(static_cast<int>(eng::RoundHalfEven(source->fontSizeMax)), mn, 300));
  }
  // Disables the component and not its object, because the overlay is a child and would vanish
  // with it.
  source->SetEnabled(false);
}

void ZQKoreanFontBootstrap::RemoveLegacyGlyphOverlay(eng::ui::Text* source) {
  if (!source) return;
  auto it = LegacyGlyphOverlays.find(source->instanceId());
  if (it == LegacyGlyphOverlays.end()) return;
  if (eng::ui::Text* t = it->second.target.get()) eng::Engine::Destroy(t->gameObject());
  source->SetEnabled(it->second.originalEnabled);
  LegacyGlyphOverlays.erase(it);
}

void ZQKoreanFontBootstrap::RefreshGlyphOverlays() {
  // Ids are gathered first, since erasing the current entry inside the range loop would invalidate
  // its iterator.
  std::vector<uint64_t> dead;
  for (auto& [id, rec] : LegacyGlyphOverlays) {
    eng::ui::Text* source = rec.source.get();
    eng::ui::Text* target = rec.target.get();
    if (!source || !target) {
      dead.push_back(id);
      continue;
    }
    const bool visible = source->gameObject()->activeInHierarchy() && !source->text().empty();
    if (target->gameObject()->activeSelf() != visible) target->gameObject()->SetActive(visible);
    if (!visible) continue;
    SyncOverlayText(rec, source);
    if (Differs(target->color, source->color)) target->color = source->color;
  }
  for (uint64_t id : dead) LegacyGlyphOverlays.erase(id);
}
