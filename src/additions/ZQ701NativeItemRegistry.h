#pragma once
// The port's code-defined items, added to each catalogue build for ids the
// game's own rows do not define (the game's definitions always win).
class ZQ701NativeItemRegistry {
 public:
  // Nothing while the catalogue is empty; otherwise its liquids, then every
  // missing id of its list in order.
  static void Register();
  // Fallback rows of three drug liquids the liquid table always defines, added
  // only when missing.
  static void RegisterLiquids();
  // The ids it adds to a catalogue build of the game's rows.
  static constexpr const char* kAddedIds[3] = {"reinforcedrope", "tealmark", "metalpipe"};
};
