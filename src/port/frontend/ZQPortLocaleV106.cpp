/*
 * Chooses the text to show for the current language code. L and L4 do the choosing: L takes Korean
 * and English and finds Chinese or Japanese in built-in tables, while L4 is given all four texts.
 * Both consult Custom, which serves other languages from the loaded locale, and both end at the
 * English text when nothing better exists. The tables come from three row lists that Build merges
 * into one map per language on first use. Fill is separate and puts values into the numbered marks
 * of a text.
 */
#include "port/frontend/ZQPortLocaleV106.h"

#include <vector>

#include "core/Locale.h"
#include "engine/core/TextUtil.h"
#include "port/frontend/ZQLanguageV106.h"

namespace {
using Row = ZQPortLocaleV106::Row;

// English key, Simplified Chinese, Japanese, in the port's table order.
// Keys match exactly, blanks included.
const std::vector<Row>& Rows() {
  // The English text is itself the lookup key, so rewording a caller's text without its row makes
  // the lookup miss, and L then shows the English. Case counts too: "Settings" and "SETTINGS" need
  // a row each. Entries such as "Remote players " end in a blank that belongs to the key; the
  // trimmed form is a different key. A translation may drop the blank, as "Connection error: "
  // does in Chinese, where a full-width colon ends the text.
  static const std::vector<Row> rows = {
      {"New Game", "新游戏", "新しいゲーム"},
      {"Begin a new expedition", "开始新的探险", "新しい探検を始めます"},
      {"Continue", "继续", "続きから"},
      {"Resume the saved expedition", "继续已保存的探险", "保存した探検を再開します"},
      {"No saved expedition", "没有已保存的探险", "保存された探検はありません"},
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
      {"Player name", "玩家名称", "プレイヤー名"},
      {"Room name", "房间名称", "ルーム名"},
      {"Create LAN room", "创建局域网房间", "LANルームを作成"},
      {"Automatically discoverable on the same Wi-Fi", "同一 Wi-Fi 下可自动发现", "同じWi-Fi上で自動的に見つかります"},
      {"Refresh LAN", "刷新局域网", "LANを更新"},
      {"Scan nearby rooms again", "重新扫描附近的房间", "近くのルームを再検索します"},
      {"Rooms on the same Wi-Fi", "同一 Wi-Fi 下的房间", "同じWi-Fi上のルーム"},
      {"Searching for LAN rooms automatically…", "正在自动搜索局域网房间…", "LANルームを自動で検索しています…"},
      {" player(s)", " 人", " 人"},
      {"Join", "加入", "参加"},
      {"Internet room", "互联网房间", "インターネットルーム"},
      {"Invite code", "邀请码", "招待コード"},
      {"Checking…", "正在检查…", "確認中…"},
      {"Open Internet room", "开启互联网房间", "インターネットルームを開く"},
      {"Join by code", "通过邀请码加入", "コードで参加"},
      {"Copy code", "复制邀请码", "コードをコピー"},
      {"Rooms are opened through the shared ZQ relay server. Your IP address is not sent to other players.",
       "通过 ZQ 共享中继服务器创建房间。不会将你的 IP 地址发送给其他玩家。",
       "ZQ共有リレーサーバーを経由してルームを開きます。他のプレイヤーにあなたのIPアドレスは送信されません。"},
      {"Disconnect", "断开连接", "切断"},
      {"The room list changed. Please select the room again", "房间列表已变化，请重新选择房间", "ルーム一覧が変わりました。もう一度ルームを選んでください"},
      {"Network module is unavailable", "网络模块不可用", "ネットワークモジュールを利用できません"},
      {"Could not connect to the room", "无法连接到房间", "ルームに接続できませんでした"},
      {"Hosting", "正在主持", "ホスト中"},
      {"Remote players ", "远程玩家 ", "リモートプレイヤー "},
      {"Connecting to server", "正在连接服务器", "サーバーに接続中"},
      {"Connected to server", "已连接到服务器", "サーバーに接続しました"},
      {"Not connected", "未连接", "未接続"},
      {"No saved expedition was found", "未找到已保存的探险", "保存された探検が見つかりません"},
      {"Could not open Settings", "无法打开设置", "設定を開けませんでした"},
      {"Scanning for LAN rooms", "正在扫描局域网房间", "LANルームを検索中"},
      {"Invite code copied", "已复制邀请码", "招待コードをコピーしました"},
      {"Disconnected", "已断开连接", "切断しました"},
      {"Switched to singleplayer", "已切换到单人游戏", "シングルプレイヤーに切り替えました"},
      {"Language file was not found", "未找到语言文件", "言語ファイルが見つかりません"},
      {"Language has been applied", "语言已应用", "言語を適用しました"},
      {"Could not change language", "无法更改语言", "言語を変更できませんでした"},
      {"Room created", "房间已创建", "ルームを作成しました"},
      {"Could not create room", "无法创建房间", "ルームを作成できませんでした"},
      {"Connection requested", "已请求连接", "接続を要求しました"},
      {"Could not connect", "无法连接", "接続できませんでした"},
      {"Connection error: ", "连接错误：", "接続エラー："},
      {"Internet multiplayer module is unavailable", "互联网多人游戏模块不可用", "インターネットマルチプレイヤーモジュールを利用できません"},
      {"Opening an Internet room on the ZQ relay", "正在 ZQ 中继上开启互联网房间", "ZQリレーでインターネットルームを開いています"},
      {"Connecting to an Internet room through the ZQ relay", "正在通过 ZQ 中继连接互联网房间", "ZQリレー経由でインターネットルームに接続しています"},
      {"Enter a port between 1 and 65535", "请输入 1 到 65535 之间的端口", "1から65535までのポートを入力してください"},
      {"Enter the host's numeric IPv4 address", "请输入主机的数字 IPv4 地址", "ホストの数値IPv4アドレスを入力してください"},
      {"Use the host device's Wi-Fi IPv4 instead of 127.0.0.1",
       "请使用主机设备的 Wi-Fi IPv4，而不是 127.0.0.1",
       "127.0.0.1ではなくホスト端末のWi-Fi IPv4を使ってください"},
      {"Defaults restored", "已恢复默认设置", "初期設定に戻しました"},
      {"EXPEDITION SETTINGS", "探险设置", "探検設定"},
      {"Choose the settings, then begin the expedition", "选择设置，然后开始探险", "設定を選んでから探検を始めます"},
      {"Normal", "普通", "ノーマル"},
      {"Relaxed", "轻松", "リラックス"},
      {"Paradise", "天堂", "パラダイス"},
      {"Desolate", "荒凉", "荒涼"},
      {"Unchipped", "无芯片", "チップなし"},
      {"Loot amount", "战利品数量", "戦利品の量"},
      {"Trap frequency", "陷阱频率", "罠の頻度"},
      {"Loot retention", "战利品保留", "戦利品の維持"},
      {"Trap growth", "陷阱增长", "罠の増加"},
      {"Disable radiation sight line", "关闭辐射视线", "放射線の視線を無効化"},
      {"Unchipped mode", "无芯片模式", "チップなしモード"},
      {"Haptic feedback", "触感反馈", "触覚フィードバック"},
      {"Low-spec mode", "低配模式", "低スペックモード"},
      {"Defaults", "默认", "初期設定"},
      {"Begin expedition", "开始探险", "探検を始める"},
      {"Custom settings", "自定义设置", "カスタム設定"},
      {"LOW-SPEC MODE", "低配模式", "低スペックモード"},
      {"PERFORMANCE", "性能优先", "パフォーマンス"},
      {"PC GRAPHICS", "PC 画质", "PC グラフィック"},
      {"HAPTIC FEEDBACK", "触感反馈", "触覚フィードバック"},
      {"OFF", "关闭", "オフ"},
      {"PHONE", "手机", "スマートフォン"},
      {"CONTROLLER", "手柄", "コントローラー"},
      {"CONTROLLER (NO RUMBLE)", "手柄（无振动）", "コントローラー（振動なし）"},
      {"Copy share code", "复制分享码", "共有コードをコピー"},
      {"Paste share code", "粘贴分享码", "共有コードを貼り付け"},
      {"Share code copied to the clipboard.", "分享码已复制到剪贴板。", "共有コードをクリップボードにコピーしました。"},
      {"Settings pasted from the share code.", "已从分享码粘贴设置。", "共有コードから設定を貼り付けました。"},
      {"The clipboard holds no share code. Nothing was changed.", "剪贴板中没有分享码。未做任何更改。",
       "クリップボードに共有コードがありません。何も変更されていません。"},
      {"Point at a setting to read what it does.", "将指针移到设置上查看说明。", "設定にポインターを合わせると説明が表示されます。"},
      {"Before you go…", "出发之前…", "出発する前に…"},
      {"You have not completed the basic training yet. Start completely blind?",
       "你还没有完成基础训练。要毫无准备地开始吗？",
       "まだ基礎訓練を終えていません。何も知らないまま始めますか？"},
      {"Do the basic training", "进行基础训练", "基礎訓練を受ける"},
      {"I know what I'm doing!", "我知道自己在做什么！", "自分で何とかできます！"},
      {"SELECT A TRAINING COURSE", "选择训练课程", "訓練コースを選択"},
      {"  [LOCKED]", "  [未解锁]", "  [ロック中]"},
      {"Uses the New-style course flow and instructions.", "使用新式的课程流程与说明。", "New方式のコース進行と説明を使用します。"},
      {"Start training", "开始训练", "訓練を開始"},
      {"SETTINGS", "设置", "設定"},
      {"The New renderer is preferred. Auto shows a compatibility warning when the device cannot fully support it.",
       "优先使用 New 渲染器。设备无法完全支持时，自动模式会显示兼容性警告。",
       "Newレンダラーを優先します。端末が完全に対応していない場合、自動では互換性の警告を表示します。"},
      {"AUTO", "自动", "自動"},
      {"ZQ COMPAT", "ZQ 兼容", "ZQ互換"},
      {"New graphics support detected", "已检测到 New 图形支持", "New グラフィック対応を確認"},
      {"Compatibility: ", "兼容性：", "互換性: "},
      {"Engine quality level: ", "引擎画质等级：", "エンジン品質レベル: "},
      {"LOW", "低", "低"},
      {"MEDIUM", "中", "中"},
      {"HIGH", "高", "高"},
      {"Show FPS", "显示 FPS", "FPS を表示"},
      {"Master volume: ", "主音量：", "マスター音量: "},
      {"Music volume: ", "音乐音量：", "音楽の音量: "},
      {"Haptic intensity: ", "触感强度：", "触覚の強さ: "},
      {"ZQ D-PAD", "ZQ 方向键", "ZQ 十字キー"},
      {"JOYSTICK", "摇杆", "ジョイスティック"},
      {"CLASSIC TOUCH", "经典触控", "クラシックタッチ"},
      {"TRACKPAD", "触控板", "トラックパッド"},
      {"Trackpad sensitivity: ", "触控板灵敏度：", "トラックパッド感度: "},
      {"Two-finger hold = long press", "双指按住 = 长按", "2本指で長押し = 長押し"},
      {"Skip opening story", "跳过开场剧情", "オープニングストーリーをスキップ"},
      {"New tutorial highlights", "New 教程高亮", "New チュートリアルのハイライト"},
      {"Use offline LLM dialogue", "使用离线 LLM 对话", "オフラインLLM会話を使用"},
      {"Generates automatic dialogue with the LLM.", "使用 LLM 自动生成对话。", "LLMで会話を自動生成します。"},
      {"Status: ", "状态：", "状態: "},
      {"Run settings are selected with the New presets when starting a new game.",
       "开始新游戏时，将使用 New 预设选择本局设置。",
       "新しいゲームを始めるとき、ランの設定はNewプリセットで選びます。"},
      {"Current input: ", "当前输入：", "現在の入力: "},
      {"On New, emulator controls are positioned automatically for gameplay.",
       "在 New 模式下，模拟器按键会为游戏自动摆放。",
       "Newでは、エミュレーター操作がゲーム用に自動で配置されます。"},
      {"Sandbox training started.", "沙盒训练已开始。", "サンドボックス訓練を開始しました。"},
      {"SANDBOX TRAINING", "沙盒训练", "サンドボックス訓練"},
      {"End training", "结束训练", "訓練を終了"},
      {"Listening...", "正在聆听...", "聞き取り中..."},
      {"HEMOTOXIN ", "溶血毒 ", "溶血毒 "},
      {"GRAPHICS QUALITY", "图形质量", "グラフィック品質"},
      {"AUDIO", "音频", "オーディオ"},
      {"MOVEMENT MODE", "移动模式", "移動モード"},
      {"POINTER MODE", "指针模式", "ポインターモード"},
      {"GAMEPLAY", "游戏玩法", "ゲームプレイ"},
      {"LLM MODE", "LLM 模式", "LLMモード"},
      {"LANGUAGE", "语言", "言語"},
      {"GRAPHICS", "图形", "グラフィック"},
      {"CONTROLS", "操作", "操作"},
      {"Language", "语言", "言語"},
      {"Changes the game language.", "更改游戏语言。", "ゲームの言語を変更します。"},
      {"Metal Pipe", "金属管", "金属パイプ"},
      {"ZQ legacy throwable item", "ZQ 旧版投掷物品", "ZQ旧式の投てきアイテム"},
      {"ZQ legacy melee item", "ZQ 旧版近战物品", "ZQ旧式の近接アイテム"},
      {"Automated external defibrillator", "自动体外除颤器", "自動体外式除細動器"},
      {"AED", "自动体外除颤器", "AED"},
      {"Manual Defibrillator", "手动除颤器", "手動除細動器"},
      {"Hand Crank Charger", "手摇充电器", "手回し充電器"},
      {"New AED minigame item", "New 自动体外除颤器小游戏物品", "New AEDミニゲームアイテム"},
      {"New manual defibrillator minigame item", "New 手动除颤器小游戏物品", "New 手動除細動器ミニゲームアイテム"},
      {"New hand-crank charging minigame item", "New 手摇充电小游戏物品", "New 手回し充電ミニゲームアイテム"},
      {"Usage (total HP): ", "用量（总耐久）：", "使用量（総HP）: "},
      {"Real world block · Block ID ", "真实世界方块 · 方块 ID ", "実ワールドブロック · ブロックID "},
      {" · HP ", " · 耐久 ", " · HP "},
      {"\nSelect to open the pencil/eraser block drawing menu.",
       "\n选择以打开铅笔/橡皮擦方块绘制菜单。",
       "\n選択すると鉛筆/消しゴムのブロック描画メニューを開きます。"},
      {"REMOVE ALL BUILDER OBJECTS", "移除所有建造物体", "ビルダーオブジェクトをすべて削除"},
      {"CHAT", "聊天", "チャット"},
      {"BUILDER", "建造", "ビルダー"},
      {"FLY", "飞行", "飛行"},
      {"MULTIPLAYER CHAT", "多人聊天", "マルチプレイヤーチャット"},
      {"SEND", "发送", "送信"},
      {"Graphics Compatibility Warning", "图形兼容性警告", "グラフィック互換性の警告"},
      {"Keep New Graphics", "保留 New 图形", "New グラフィックを維持"},
      {"Use ZQ Graphics", "使用 ZQ 图形", "ZQ グラフィックを使用"},
      {"Possible pulmonary embolism.", "可能发生肺栓塞。", "肺塞栓症の可能性があります。"},
      {"SELF-DESTRUCT ARMED", "自毁系统已启动", "自爆システム作動"},
      {"Repeated Exit presses will disarm the self-destruct safety.", "连续按下退出将解除自毁保险。", "終了を繰り返し押すと自爆の安全装置が解除されます。"},
      {"WARNING: Press Exit once more to begin self-destruct.", "警告：再按一次退出将开始自毁。", "警告：もう一度終了を押すと自爆が始まります。"},
      {"Antivenom", "抗蛇毒血清", "抗毒素"},
      {"Vasopressin", "血管加压素", "バソプレシン"},
      {"Amiodarone", "胺碘酮", "アミオダロン"},
      {"Epinephrine", "肾上腺素", "エピネフリン"},
      {"New compatibility item", "New 兼容物品", "New 互換アイテム"},
      {"Real project element added/expanded in the New line", "New 系列中新增/扩展的正式内容", "New系で追加・拡張された正式な要素"},
      {"Reach the second layer to unlock.", "到达第二层后解锁。", "第2層に到達するとアンロックされます。"},
      {"Reach the third layer to unlock.", "到达第三层后解锁。", "第3層に到達するとアンロックされます。"},
      {"Available.", "可用。", "利用可能。"},
      {"Move left with A.", "按 A 向左移动。", "Aで左に移動します。"},
      {"Move right with D.", "按 D 向右移动。", "Dで右に移動します。"},
      {"Jump.", "跳跃。", "ジャンプします。"},
      {"Move to the training armature.", "移动到训练假人处。", "訓練用の人形まで移動します。"},
      {"Open your inventory.", "打开物品栏。", "インベントリを開きます。"},
      {"Pick up the coffee.", "捡起咖啡。", "コーヒーを拾います。"},
      {"Use the item.", "使用物品。", "アイテムを使います。"},
      {"Hold the rake in a hand.", "用一只手拿着耙子。", "熊手を手に持ちます。"},
      {"Attack with your main hand.", "用主手攻击。", "利き手で攻撃します。"},
      {"Swap hands with Q.", "按 Q 换手。", "Qで持ち手を入れ替えます。"},
      {"Throw with T.", "按 T 投掷。", "Tで投げます。"},
      {"Crouch and move.", "蹲下并移动。", "しゃがんで移動します。"},
      {"Increase time speed.", "加快时间流速。", "時間の速さを上げます。"},
      {"Open the health panel.", "打开健康面板。", "ヘルスパネルを開きます。"},
      {"Pick up the dressing.", "捡起敷料。", "包帯を拾います。"},
      {"Stop the bleeding.", "止住出血。", "出血を止めます。"},
      {"Pick up antiseptic.", "捡起消毒剂。", "消毒液を拾います。"},
      {"Disinfect the wound.", "给伤口消毒。", "傷を消毒します。"},
      {"Open crafting.", "打开制作。", "クラフトを開きます。"},
      {"Craft the rope.", "制作绳子。", "ロープを作ります。"},
      {"Craft canvas.", "制作帆布。", "キャンバス布を作ります。"},
      {"Craft a foliage bag.", "制作树叶袋。", "葉っぱの袋を作ります。"},
      {"Exercise until stamina drops.", "运动直到体力下降。", "スタミナが減るまで運動します。"},
      {"Take a nap.", "小睡一会儿。", "仮眠をとります。"},
      {"Press B when ready.", "准备好后按 B。", "準備ができたらBを押します。"},
      {"Stabilize the arrhythmia with the AED.", "用自动体外除颤器稳定心律失常。", "AEDで不整脈を安定させます。"},
      {"Clear the arrhythmia with the manual defibrillator.", "用手动除颤器消除心律失常。", "手動除細動器で不整脈を取り除きます。"},
      {"Restart the heart with epinephrine.", "用肾上腺素让心脏重新跳动。", "エピネフリンで心臓を再始動させます。"},
      {"Treat the embolism.", "治疗栓塞。", "塞栓症を治療します。"},
      {"Reduce the dislocation.", "复位脱臼。", "脱臼を整復します。"},
      {"Use the splint on the fracture.", "给骨折处使用夹板。", "骨折に添え木を使います。"},
      {"Switch your main hand.", "切换主手。", "利き手を切り替えます。"},
      {"Administer the opiate.", "使用阿片类药物。", "オピオイドを投与します。"},
      {"Craft a flimsy knife.", "制作一把粗糙的小刀。", "粗末なナイフを作ります。"},
      {"Use F to favourite it.", "按 F 将其收藏。", "Fでお気に入りにします。"},
      {"Craft a machete.", "制作一把砍刀。", "マチェーテを作ります。"},
      {"Prepare a canteen and clean water.", "准备水壶和干净的水。", "水筒ときれいな水を用意します。"},
      {"Craft pemmican.", "制作干肉饼。", "ペミカンを作ります。"},
      {"Craft a mini laser drill and battery.", "制作迷你激光钻和电池。", "ミニレーザードリルと電池を作ります。"},
      {"Basic Training", "基础训练", "基礎訓練"},
      {"First Aid Course", "急救课程", "応急処置コース"},
      {"Crafting Course", "制作课程", "クラフトコース"},
      {"Sandbox", "沙盒", "サンドボックス"},
  };
  return rows;
}

// Texts of this build's own callers that the rows above do not carry: the
// menu's wording of its buttons and toasts, and the notices of pages that
// are not there yet (dropped as each page arrives).
const std::vector<Row>& OwnRows() {
  // These go into the same maps as the rows above and are matched the same way, so a small
  // difference in wording needs its own row: "Begin a new exploration" stands here although "Begin
  // a new expedition" is above. Should a key ever appear in both lists, the one above wins.
  static const std::vector<Row> rows = {
      {"Begin a new exploration", "开始新的探索", "新しい探索を始めます"},
      {"Resume the saved exploration", "继续已保存的探索", "保存した探索を再開します"},
      {"No saved exploration", "没有已保存的探索", "保存された探索はありません"},
      {"No saved exploration was found", "未找到已保存的探索", "保存された探索が見つかりません"},
      {"Endless", "无尽", "エンドレス"},
      {"Character", "角色", "キャラクター"},
      {"Could not open the music folder.", "无法打开音乐文件夹。", "音楽フォルダーを開けませんでした。"},
  };
  return rows;
}

// Makes one language's map from the three lists, with the flag picking the column: the row for
// "Join" gives 加入 when zh is true and 参加 when it is false. The map owns copies of the strings and
// does not refer to the rows afterwards.
std::unordered_map<std::string, std::string> Build(bool zh) {
  std::unordered_map<std::string, std::string> m;
  // The order of the lists sets precedence, because emplace leaves an existing key alone: the
  // first row for a key is kept and later ones are ignored without notice. To change a text, edit
  // its first row; adding a second one further down has no effect.
  for (const auto* rows : {&Rows(), &OwnRows(), &ZQPortLocaleV106::SessionRows()})
    for (const auto& r : *rows) m.emplace(r.en, zh ? r.zh : r.ja);
  return m;
}
}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid and later
// calls cost no rebuild. Initialisation of a local static is thread-safe in C++. The session rows
// are read at that moment too; the map is const and takes in nothing afterwards.
const std::unordered_map<std::string, std::string>& ZQPortLocaleV106::Zh() {
  static const auto m = Build(true);
  return m;
}

const std::unordered_map<std::string, std::string>& ZQPortLocaleV106::Ja() {
  static const auto m = Build(false);
  return m;
}

// An empty code becomes "EN" here, so the language tests below never see an empty string and an
// unset language counts as English. The code is asked for afresh on each call and this class keeps
// no copy of it.
std::string ZQPortLocaleV106::CurrentCode() {
  std::string c = ZQLanguageV106::CurrentCode();
  return c.empty() ? "EN" : c;
}

// Matches two whole codes, in either case: "ko" and "KO-kr" pass, "ko_KR" does not. The other
// three tests look at the first two letters only.
bool ZQPortLocaleV106::IsKorean() {
  std::string c = CurrentCode();
  return eng::EqualsIgnoreCase(c, "KO") || eng::EqualsIgnoreCase(c, "ko-KR");
}

// A prefix is enough, so regional codes fall together: "en-US" counts as English, and "zh-CN" and
// "zh-TW" both read the same Chinese column. Lower-casing comes first because the prefixes are
// written in lower case.
bool ZQPortLocaleV106::IsEnglish() { return eng::StartsWith(eng::ToLower(CurrentCode()), "en"); }
bool ZQPortLocaleV106::IsChinese() { return eng::StartsWith(eng::ToLower(CurrentCode()), "zh"); }
bool ZQPortLocaleV106::IsJapanese() { return eng::StartsWith(eng::ToLower(CurrentCode()), "ja"); }

bool ZQPortLocaleV106::EqualsCode(const std::string& a, const std::string& b) { return eng::EqualsIgnoreCase(a, b); }

// Covers languages that have no built-in text, using the loaded locale's own entries. The key is
// the English text behind a fixed prefix, so "Back" is looked up as "zqmodern.Back". An empty
// result means there is nothing to use and leaves the fallback to the caller.
std::optional<std::string> ZQPortLocaleV106::Custom(const std::string& english) {
  try {
    // The four built-in languages stop here, so locale entries under this prefix cannot override
    // their texts. HasCurrent is tested last but still before Locale::Current() is used on the
    // next line.
    if (IsKorean() || IsEnglish() || IsChinese() || IsJapanese() || !Locale::HasCurrent()) return std::nullopt;
    const auto& other = Locale::Current().other;
    auto it = other.find("zqmodern." + english);
    // An entry that exists but is blank counts as missing; otherwise a half-filled locale would
    // show empty labels instead of English.
    if (it == other.end() || it->second.empty()) return std::nullopt;
    return it->second;
  } catch (...) {
    return std::nullopt;
  }
}

// Custom can go first without harm because it yields nothing for Chinese and Japanese; those go on
// to their map. With code "ja-JP" and the text "Join", Custom returns empty, the Chinese test
// fails and the Japanese map gives 参加. English and Korean have no map here and come out empty, as
// does a key with no row.
std::optional<std::string> ZQPortLocaleV106::Translated(const std::string& english) {
  if (auto c = Custom(english)) return c;
  if (IsChinese()) {
    auto it = Zh().find(english);
    if (it != Zh().end()) return it->second;
  }
  if (IsJapanese()) {
    auto it = Ja().find(english);
    if (it != Ja().end()) return it->second;
  }
  return std::nullopt;
}

// Korean has no column in the tables, so its text must come from the caller and is returned before
// any lookup. Otherwise en serves as both key and fallback: under "zh-CN" the key "Back" gives 返回,
// while a text without a row comes back unchanged in English.
std::string ZQPortLocaleV106::L(const std::string& ko, const std::string& en) {
  if (IsKorean()) return ko;
  return Translated(en).value_or(en);
}

std::string ZQPortLocaleV106::Fill(const std::string& text, std::initializer_list<std::string> args) {
  // One pass from left to right, so a player name that holds a mark is never filled in itself.
  std::string out;
  // A mark is an opening brace, one digit and a closing brace, counted from 0. With the text "Hi
  // {0}!" and the argument "{1}", index 3 matches, the argument is appended whole, and the loop
  // goes on at the exclamation mark, giving "Hi {1}!".
  for (size_t i = 0; i < text.size(); ++i) {
    // The length test precedes the read two characters ahead, so a brace near the end of the text
    // causes no read past it. The lower bound keeps the difference from being negative when it
    // becomes unsigned. No upper bound on the digit is written out: with up to ten arguments,
    // anything past '9' gives 10 or more and fails against the count.
    if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' &&
        static_cast<size_t>(text[i + 1] - '0') < args.size()) {
      out += *(args.begin() + (text[i + 1] - '0'));
      i += 2;
    } else {
      // Braces that form no valid mark stay as they are: with two arguments, "{2}" is copied as
      // written, and so is "{10}", whose third character is not a brace.
      out += text[i];
    }
  }
  return out;
}

// Takes all the texts from the caller and does not look in the built-in tables, so a row there has
// no influence on these. The English text still matters as the key for Custom when another
// language is active. An empty zh or ja is returned as it is, without turning to English.
std::string ZQPortLocaleV106::L4(const std::string& ko, const std::string& en, const std::string& zh,
                                 const std::string& ja) {
  if (auto c = Custom(en)) return *c;
  if (IsKorean()) return ko;
  if (IsChinese()) return zh;
  if (IsJapanese()) return ja;
  return en;
}
