#include "port/frontend/ZQPortLocaleV106.h"

#include <vector>

#include "core/Locale.h"
#include "engine/core/TextUtil.h"
#include "port/frontend/ZQLanguageV106.h"

namespace {
struct Row {
  const char* en;
  const char* zh;
  const char* ja;
};

// English key, Simplified Chinese, Japanese. Keys match exactly, blanks included.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"New Game", "新游戏", "新しいゲーム"},
      {"Begin a new exploration", "开始新的探索", "新しい探索を始めます"},
      {"Continue", "继续", "続きから"},
      {"Resume the saved exploration", "继续已保存的探索", "保存した探索を再開します"},
      {"No saved exploration", "没有已保存的探索", "保存された探索はありません"},
      {"Multiplayer", "多人游戏", "マルチプレイヤー"},
      {"Create a room or join a server", "创建房间或加入服务器", "ルームを作成するかサーバーに参加します"},
      {"Tutorial", "教程", "チュートリアル"},
      {"Practice controls and survival", "练习操作与生存", "操作とサバイバルを練習します"},
      {"Settings", "设置", "設定"},
      {"Open settings", "打开设置", "設定を開きます"},
      {"Exit", "退出", "終了"},
      {"Close the game", "关闭游戏", "ゲームを終了します"},
      {"Replay story", "重看剧情", "ストーリーを再生"},
      {"Custom music", "自定义音乐", "カスタム音楽"},
      {"MULTIPLAYER ON", "多人游戏已开启", "マルチプレイヤー オン"},
      {"SINGLEPLAYER", "单人游戏", "シングルプレイヤー"},
      {"MULTIPLAYER", "多人游戏", "マルチプレイヤー"},
      {"Back", "返回", "戻る"},
      {" player(s)", " 人", " 人"},
      {"Remote players ", "远程玩家 ", "リモートプレイヤー "},
      {"Connection error: ", "连接错误：", "接続エラー："},
      {"No saved exploration was found", "未找到已保存的探索", "保存された探索が見つかりません"},
      {"Could not open Settings", "无法打开设置", "設定を開けませんでした"},
      {"Language file was not found", "未找到语言文件", "言語ファイルが見つかりません"},
      {"Language has been applied", "语言已应用", "言語を適用しました"},
      {"Could not change language", "无法更改语言", "言語を変更できませんでした"},
      {"EXPEDITION SETTINGS", "探险设置", "探検設定"},
      {"Choose the settings, then begin the expedition", "选择设置，然后开始探险", "設定を選んでから探検を始めます"},
      {"Normal", "普通", "ノーマル"},
      {"Relaxed", "轻松", "リラックス"},
      {"Paradise", "天堂", "パラダイス"},
      {"Desolate", "荒凉", "荒涼"},
      {"Unchipped", "无芯片", "チップなし"},
      {"Endless", "无尽", "エンドレス"},
      {"Defaults", "默认", "初期設定"},
      {"Begin expedition", "开始探险", "探検を始める"},
      {"Character", "角色", "キャラクター"},
      {"Before you go…", "出发之前…", "出発する前に…"},
      {"You have not completed the basic training yet. Start completely blind?",
       "你还没有完成基础训练。要毫无准备地开始吗？", "まだ基礎訓練を終えていません。何も知らないまま始めますか？"},
      {"Do the basic training", "进行基础训练", "基礎訓練を受ける"},
      {"I know what I'm doing!", "我知道自己在做什么！", "自分で何とかできます！"},
      {"SELECT A TRAINING COURSE", "选择训练课程", "訓練コースを選択"},
      {"  [LOCKED]", "  [未解锁]", "  [ロック中]"},
      {"Uses the New-style course flow and instructions.", "使用新式的课程流程与说明。", "New方式のコース進行と説明を使用します。"},
      {"Start training", "开始训练", "訓練を開始"},
      {"ZQ COMPAT", "ZQ 兼容", "ZQ互換"},
      {"HEMOTOXIN ", "溶血毒 ", "溶血毒 "},
      {"AED", "自动体外除颤器", "AED"},
      {"SELF-DESTRUCT ARMED", "自毁系统已启动", "自爆システム作動"},
      {"Reach the second layer to unlock.", "到达第二层后解锁。", "第2層に到達するとアンロックされます。"},
      {"Reach the third layer to unlock.", "到达第三层后解锁。", "第3層に到達するとアンロックされます。"},
      {"Available.", "可用。", "利用可能。"},
      {"Basic Training", "基础训练", "基礎訓練"},
      {"First Aid Course", "急救课程", "応急処置コース"},
      {"Crafting Course", "制作课程", "クラフトコース"},
      {"Sandbox", "沙盒", "サンドボックス"},
      {"Rooms are opened through the shared ZQ relay server. Your IP address is not sent to other players.",
       "通过 ZQ 共享中继服务器创建房间。不会将你的 IP 地址发送给其他玩家。",
       "ZQ共有リレーサーバーを経由してルームを開きます。他のプレイヤーにあなたのIPアドレスは送信されません。"},
      {"Multiplayer rooms are not part of this build yet.", "此版本尚未包含多人游戏房间。",
       "このビルドにはまだマルチプレイヤーのルームがありません。"},
      {"The settings window is not part of this build yet.", "此版本尚未包含设置窗口。",
       "このビルドにはまだ設定ウィンドウがありません。"},
      {"Importing music is not part of this build yet.", "此版本尚未支持导入音乐。",
       "このビルドではまだ音楽を読み込めません。"},
      {"The opening story is not part of this build yet.", "此版本尚未包含开场剧情。",
       "このビルドにはまだオープニングストーリーがありません。"},
      {"The training facility is not part of this build yet; it opens as a plain layer.",
       "此版本尚未包含训练设施；将作为普通楼层打开。",
       "このビルドにはまだ訓練施設がありません。通常の層として開きます。"},
  };
  return rows;
}

std::unordered_map<std::string, std::string> Build(bool zh) {
  std::unordered_map<std::string, std::string> m;
  for (const auto& r : Rows()) m.emplace(r.en, zh ? r.zh : r.ja);
  return m;
}
}  // namespace

const std::unordered_map<std::string, std::string>& ZQPortLocaleV106::Zh() {
  static const auto m = Build(true);
  return m;
}

const std::unordered_map<std::string, std::string>& ZQPortLocaleV106::Ja() {
  static const auto m = Build(false);
  return m;
}

std::string ZQPortLocaleV106::CurrentCode() {
  std::string c = ZQLanguageV106::CurrentCode();
  return c.empty() ? "EN" : c;
}

bool ZQPortLocaleV106::IsKorean() {
  std::string c = CurrentCode();
  return eng::EqualsIgnoreCase(c, "KO") || eng::EqualsIgnoreCase(c, "ko-KR");
}

bool ZQPortLocaleV106::IsEnglish() { return eng::StartsWith(eng::ToLower(CurrentCode()), "en"); }
bool ZQPortLocaleV106::IsChinese() { return eng::StartsWith(eng::ToLower(CurrentCode()), "zh"); }
bool ZQPortLocaleV106::IsJapanese() { return eng::StartsWith(eng::ToLower(CurrentCode()), "ja"); }

bool ZQPortLocaleV106::EqualsCode(const std::string& a, const std::string& b) { return eng::EqualsIgnoreCase(a, b); }

std::optional<std::string> ZQPortLocaleV106::Custom(const std::string& english) {
  try {
    if (IsKorean() || IsEnglish() || IsChinese() || IsJapanese() || !Locale::HasCurrent()) return std::nullopt;
    const auto& other = Locale::Current().other;
    auto it = other.find("zqmodern." + english);
    if (it == other.end() || it->second.empty()) return std::nullopt;
    return it->second;
  } catch (...) {
    return std::nullopt;
  }
}

std::string ZQPortLocaleV106::L(const std::string& ko, const std::string& en) {
  if (auto c = Custom(en)) return *c;
  if (IsKorean()) return ko;
  if (IsChinese()) {
    auto it = Zh().find(en);
    if (it != Zh().end()) return it->second;
  }
  if (IsJapanese()) {
    auto it = Ja().find(en);
    if (it != Ja().end()) return it->second;
  }
  return en;
}

std::string ZQPortLocaleV106::L4(const std::string& ko, const std::string& en, const std::string& zh,
                                 const std::string& ja) {
  if (auto c = Custom(en)) return *c;
  if (IsKorean()) return ko;
  if (IsChinese()) return zh;
  if (IsJapanese()) return ja;
  return en;
}
