/*
 * Builds the list records of the built-in mods and holds the table of hooks that switch their
 * adapters. Each record gets its on/off state from the preferences when it is created, so a record
 * made earlier does not follow a later change.
 */
#include "mods/ZQBuiltinMods.h"

#include "core/ZQPrefs.h"

namespace {
ZQInstalledMod Make(const char* id, const char* name, const char* version, const char* adapter,
                    const char* compatibility, const char* warning) {
  ZQInstalledMod m;
  m.id = id;
  m.name = name;
  m.version = version;
  m.adapter = adapter;
  m.format = "Built-in Android port";
  m.compatibility = compatibility;
  m.warning = warning;
  m.builtIn = true;
  // Off until a nonzero value is stored, for example under "ZQMod.Enabled.zq.builtin.qol.mobile".
  m.enabled = ZQPrefs::GetInt(std::string("ZQMod.Enabled.") + id, 0) != 0;
  return m;
}
}  // namespace

const std::vector<std::string>& ZQBuiltinMods::Adapters() {
  static const std::vector<std::string> a = {"notimelimit", "nosleep", "neuralboosterfix", "usablespraybottle"};
  return a;
}

ZQInstalledMod ZQBuiltinMods::CreateQoL() {
  return Make(QoLId, "QoL Drift (Mobile)", "1.0.5.2-native.2", "qol.mobile", "QoL Drift v1.0.5.2 native mobile port",
              "Harmony·Discord RPC·desktop window calls are replaced with Android-safe native hooks.");
}

ZQInstalledMod ZQBuiltinMods::CreateVessrinVitals() {
  return Make(VessrinVitalsId, "VessrinVitals (Native)", "1.5.4-native.1", "vessrinvitals.native",
              "Native physiology, monitor and 10 medical items",
              "원본 PC DLL을 실행하지 않고 Android용 생리 계산으로 재구현했습니다.");
}

ZQInstalledMod ZQBuiltinMods::CreateKestrelGenetics() {
  return Make(KestrelGeneticsId, "Kestrel Genetics (Native)", "2.0.0-native.1", "kestrelgenetics.native",
              "16 species, native traits and original visual data",
              "종족 선택은 모드 카드의 다음 종족 버튼에서 바꿀 수 있습니다.");
}

void ZQBuiltinMods::DisableLegacyAdapters() {
  auto& a = ZQModAdapters::Get();
  // Calling an empty std::function throws, so an unset hook ends the work here.
  if (!a.knownPatchSetEnabled) return;
  for (const auto& n : Adapters()) a.knownPatchSetEnabled(n, false);
}

ZQModAdapters& ZQModAdapters::Get() {
  // Built on first use, so a hook can be set at any point of startup without depending on
  // initialization order.
  static ZQModAdapters a;
  return a;
}
