// The quality-of-life mod's rows of the settings window: shown only while the
// mod is on, written through the mod's own setters (which clamp and save).
#include <algorithm>
#include <string>

#include "engine/core/TextUtil.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiLayout.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "port/frontend/ZQCleanSlider.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"

using GL = eng::GUILayout;
using QoL = ZQQoLMobileRuntime;

namespace {
// The cast to int follows the rounding, so 7.6 becomes 8; a bare cast would cut it to 7.
int RoundEven(float v) { return static_cast<int>(eng::RoundHalfEven(static_cast<double>(v))); }
}  // namespace

// Takes plain function pointers, so a row is one getter and setter pair of static functions. The
// setter runs when the toggle returns something other than the value just read; an untouched row
// stores nothing.
void ZQSevenSettingsCompatMenu::QoLToggle(bool (*get)(), void (*set)(bool), const std::string& text) {
  const bool on = get();
  if (LayoutToggle(on, text) != on) set(!on);
}

// Called at the end of the graphics tab. The check comes before the heading, so with the mod off
// not even an empty section appears.
void ZQSevenSettingsCompatMenu::DrawQoLAccessibility() {
  if (!ZQQoLMobileAdapter::Enabled()) return;
  Heading("QoL 접근성", "QoL ACCESSIBILITY", "QoL 辅助功能", "QoLアクセシビリティ");
  QoLToggle(&QoL::AntiFlash, &QoL::SetAntiFlash, T("섬광 줄이기", "Reduce flashes", "减弱闪光", "フラッシュを抑える"));
  const float light = QoL::LightScale();
  Percent(T("조명 밝기: ", "Light brightness: ", "灯光亮度：", "ライトの明るさ: "), light);
  // The slider spans 0 to 2, so the label above runs from 0% to 200%. That label was drawn from
  // the value read before the slider, so a drag shows in the text on the next pass.
  const float l2 = ZQCleanSlider::Layout(light, 0, 2);
  if (ZQCleanSlider::Differs(l2, light)) QoL::SetLightScale(l2);
  const float effect = QoL::EffectScale();
  Percent(T("화면 효과 강도: ", "Screen effect strength: ", "屏幕效果强度：", "画面効果の強さ: "), effect);
  const float e2 = ZQCleanSlider::Layout(effect, 0, 1);
  if (ZQCleanSlider::Differs(e2, effect)) QoL::SetEffectScale(e2);
  QoLToggle(&QoL::DisableLineOfSight, &QoL::SetDisableLineOfSight,
            T("시야 그림자 끄기", "Disable line-of-sight shadow", "关闭视线阴影", "視界の影をオフ"));
}

// Drawn in the middle of the gameplay tab, which goes on with its own rows after this returns. The
// early returns here therefore end this section, not the tab.
void ZQSevenSettingsCompatMenu::DrawQoLSystem() {
  if (!ZQQoLMobileAdapter::Enabled()) return;
  Heading("QoL 시스템", "QoL SYSTEM", "QoL 系统", "QoLシステム");
  QoLToggle(&QoL::Timer, &QoL::SetTimer, T("플레이 타이머", "Run timer", "运行计时器", "ランタイマー"));
  QoLToggle(&QoL::LenientWater, &QoL::SetLenientWater,
            T("완화된 물살 물리", "Lenient water-current physics", "宽松的水流物理", "緩やかな水流物理"));
  QoLToggle(&QoL::SkipExitAnimation, &QoL::SetSkipExitAnimation,
            T("종료 애니메이션 건너뛰기", "Skip exit animation", "跳过退出动画", "終了アニメーションをスキップ"));
  QoLToggle(&QoL::PauseOnUnfocus, &QoL::SetPauseOnUnfocus,
            T("앱 포커스를 잃으면 일시정지", "Pause when the app loses focus", "应用失去焦点时暂停",
              "アプリのフォーカスを失ったら一時停止"));
  QoLToggle(&QoL::Autosave, &QoL::SetAutosave, T("자동 저장", "Autosave", "自动保存", "オートセーブ"));
  // Asks the service again instead of keeping the earlier value, so the interval rows follow a tap
  // on the toggle above within the same pass.
  if (QoL::Autosave()) {
    const float minutes = QoL::AutosaveMinutes();
    GL::Label(T("자동 저장 간격(분): ", "Autosave interval (minutes): ", "自动保存间隔（分钟）：", "オートセーブ間隔（分）: ") +
                  std::to_string(RoundEven(minutes)),
              label, {GL::MaxWidth(rowWidth)});
    // Rounds before comparing, so the interval moves in whole minutes: with 7 stored, a slider at
    // 7.4 gives 7 and writes nothing, while 7.6 gives 8 and is saved.
    const float m2 = static_cast<float>(RoundEven(ZQCleanSlider::Layout(minutes, 1, 30)));
    if (ZQCleanSlider::Differs(m2, minutes)) QoL::SetAutosaveMinutes(m2);
  }
  QoLToggle(&QoL::SoundCannonWarning, &QoL::SetSoundCannonWarning,
            T("음파포 경고", "Sound-cannon warning", "声波炮警告", "音波砲の警告"));
  QoLToggle(&QoL::AnimalAttackAssist, &QoL::SetAnimalAttackAssist,
            T("동물 근접 공격 보조", "Melee aim assist on animals", "动物近战瞄准辅助", "動物への近接エイム補助"));
  QoLToggle(&QoL::UncraftedRecipesOnly, &QoL::SetUncraftedRecipesOnly,
            T("아직 만들지 않은 레시피만 표시", "Show only recipes not made yet", "只显示尚未制作的配方",
              "未作成のレシピのみ表示"));
  QoLToggle(&QoL::DisableRadline, &QoL::SetDisableRadline,
            T("방사선 라인 끄기", "Disable the radiation line", "关闭辐射线", "放射線ラインをオフ"));
  if (LayoutButton(T("인벤토리 자동 정리", "Auto-pack inventory", "自动整理背包", "インベントリ自動整理"), button,
                   {GL::MinHeight(40), GL::MaxWidth(rowWidth)}))
    ZQQoLMobileAdapter::PackBodyInventory();
  QoLToggle(&QoL::StartingSkillAllocation, &QoL::SetStartingSkillAllocation,
            T("시작 능력치 배분", "Starting skill allocation", "初始技能分配", "初期スキル配分"));
  // Leaves the function, so a row added below this line would be hidden along with the skill
  // sliders.
  if (!QoL::StartingSkillAllocation()) return;
  struct Skill {
    const char* name;
    int (*get)();
    void (*set)(int);
  };
  for (const Skill& s : {Skill{"STR", &QoL::StartSTR, &QoL::SetStartSTR}, Skill{"RES", &QoL::StartRES, &QoL::SetStartRES},
                         Skill{"INT", &QoL::StartINT, &QoL::SetStartINT}}) {
    const std::string n = s.name;
    const int v = s.get();
    GL::Label(T("시작 " + n + ": ", "Starting " + n + ": ", "初始 " + n + "：", "初期 " + n + ": ") + std::to_string(v),
              label, {GL::MaxWidth(rowWidth)});
    // The slider works in floats and the skill is an int from 0 to 20. Rounding first makes a
    // plain integer comparison enough: from 5, a slider at 5.3 changes nothing and 5.8 stores 6.
    const int v2 = RoundEven(ZQCleanSlider::Layout(static_cast<float>(v), 0, 20));
    if (v2 != v) s.set(v2);
  }
}
