/*
 * Swaps Korean (and a few English) interface texts for Chinese or Japanese ones after the screens
 * have written them. One hosted component scans the text objects at a fixed interval while either
 * language is active and passes each text to Apply, which remembers the untranslated source per
 * object id. Translate then turns that source into the shown text by exact lookup, then by known
 * beginnings, then by known endings. Since the source is kept, a later scan can translate it again
 * after a switch between the two languages instead of working from an already translated text.
 */
#include "port/frontend/ZQCjkPatchedUiTranslator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/UiText.h"
#include "port/frontend/ZQPortLocaleV106.h"

// Keyed by instance id and shared by both kinds of text object that Update scans, so an id must be
// unique across the two kinds. Each entry pairs the text the screen wrote with the text last put
// in its place.
std::unordered_map<uint64_t, ZQCjkPatchedUiTranslator::Entry> ZQCjkPatchedUiTranslator::Seen;

namespace {
// The lambda runs during static initialisation for its side effect; the returned true only gives
// the constant a value. After a reset the map is empty, so Apply treats each text as new and takes
// whatever it shows then as the source.
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQCjkPatchedUiTranslator", [] { ZQCjkPatchedUiTranslator::Seen.clear(); });
  return true;
}();

// One rule for a message with a fixed beginning and a variable rest, such as a file name or a
// number. Only the beginning is replaced; the rest is carried over untranslated.
struct PrefixRule {
  // The trailing space belongs to the match. Chinese and Japanese forms that end in a full-width
  // colon have no space after it, so the variable part follows directly.
  const char* korean;
  const char* zh;
  const char* ja;
};
// Translate takes the first rule that matches. At present no Korean beginning is itself the start
// of another, so the order does not matter; a new entry that overlaps another must have the longer
// one first. Example for Chinese: "저장됨: a.png" becomes "已保存：a.png".
constexpr PrefixRule kPrefixes[] = {
    {"몸 애니메이션 ", "身体动画 ", "体アニメーション "},
    {"팔 애니메이션 ", "手臂动画 ", "腕アニメーション "},
    {"타임라인에 추가: ", "添加到时间轴：", "タイムラインに追加："},
    {"음원 추가: ", "已添加音频：", "音源を追加："},
    {"배경 이미지: ", "背景图像：", "背景画像："},
    {"이미지 오브젝트: ", "图像对象：", "画像オブジェクト："},
    {"영상 저장됨: ", "视频已保存：", "動画を保存しました："},
    {"영상 출력 실패: ", "视频导出失败：", "動画出力に失敗："},
    {"관절 · ", "关节 · ", "関節 · "},
    {"파티클 추가: ", "添加粒子：", "パーティクル追加："},
    {"카메라 줌: ", "相机缩放：", "カメラズーム："},
    {"저장됨: ", "已保存：", "保存しました："},
    {"PNG 저장됨: ", "PNG 已保存：", "PNG を保存しました："},
    {"현재 장면 파티클 ", "当前场景粒子 ", "現在のシーンのパーティクル "},
    {"설치 실패: ", "安装失败：", "インストール失敗："},
    {"삭제 실패: ", "删除失败：", "削除失敗："},
    {"모드 패키지 분석 실패: ", "模组包分析失败：", "MODパッケージ解析失敗："},
    {"올바른 ZIP 파일이 아닙니다: ", "不是有效的 ZIP 文件：", "有効なZIPファイルではありません："},
    {"안전하지 않은 ZIP 경로가 있습니다: ", "ZIP 中存在不安全路径：", "ZIP内に安全でないパスがあります："},
    {"너무 큰 파일이 포함되어 있습니다: ", "包含过大的文件：", "大きすぎるファイルが含まれています："},
    {"스킨: ", "皮肤：", "スキン："},
    {"Bark 데이터 적용: ", "已应用 Bark 数据：", "Barkデータ適用："},
    {"ChangeSkin 적용: ", "已应用 ChangeSkin：", "ChangeSkin適用："},
};

// Whole texts: the source, its Simplified Chinese and its Japanese form.
struct Row {
  // Compared as a whole and byte for byte, so punctuation, symbols and double spaces must equal
  // what the screen writes. That is why the casual and polite wordings of one message, such as
  // those ending in "없어" and "없어요.", need a row each.
  const char* source;
  const char* zh;
  const char* ja;
};
// clang-format off
constexpr Row kRows[] = {
    {"Animator Mode", "动画模式", "アニメーターモード"},
    {"Animator Mode 준비됨", "动画模式已就绪", "アニメーターモード準備完了"},
    {"게임으로", "返回游戏", "ゲームへ戻る"},
    {"Create Your Motion", "创建你的动作", "モーションを作ろう"},
    {"+ 새 프로젝트 만들기", "+ 创建新项目", "+ 新しいプロジェクトを作成"},
    {"+ 새 프로젝트", "+ 新项目", "+ 新しいプロジェクト"},
    {"바로 편집", "立即编辑", "すぐに編集"},
    {"모바일 최적화", "移动端优化", "モバイル最適化"},
    {"실제 미디어", "真实媒体", "実際のメディア"},
    {"오프라인 렌더", "离线渲染", "オフラインレンダー"},
    {"캐릭터 & 동작", "角色和动作", "キャラクター＆動作"},
    {"음원 업로드", "上传音频", "音源アップロード"},
    {"이미지 업로드", "上传图像", "画像アップロード"},
    {"파티클 효과", "粒子效果", "パーティクル効果"},
    {"기존 Animator 자동 수집", "自动收集现有 Animator", "既存のAnimatorを自動収集"},
    {"배경 또는 오브젝트", "背景或对象", "背景またはオブジェクト"},
    {"불꽃 · 연기 · 비 · 마법", "火焰 · 烟雾 · 雨 · 魔法", "炎 · 煙 · 雨 · 魔法"},
    {"최근 프로젝트", "最近的项目", "最近のプロジェクト"},
    {"아직 저장된 프로젝트가 없어", "还没有保存的项目", "保存されたプロジェクトはまだないよ"},
    {"아직 저장된 프로젝트가 없어요.", "还没有保存的项目。", "保存されたプロジェクトはまだありません。"},
    {"열기", "打开", "開く"},
    {"새로 만들기", "新建", "新規作成"},
    {"새 프로젝트", "新项目", "新しいプロジェクト"},
    {"프로젝트 이름", "项目名称", "プロジェクト名"},
    {"예: My Animation", "例如：My Animation", "例: My Animation"},
    {"화면 비율", "画面比例", "画面比率"},
    {"프레임 레이트", "帧率", "フレームレート"},
    {"길이", "长度", "長さ"},
    {"15초", "15秒", "15秒"},
    {"30초", "30秒", "30秒"},
    {"60초", "60秒", "60秒"},
    {"120초", "120秒", "120秒"},
    {"초", "秒", "秒"},
    {"배경", "背景", "背景"},
    {"현재 맵", "当前地图", "現在のマップ"},
    {"빈 스튜디오", "空白工作室", "空のスタジオ"},
    {"단색", "纯色", "単色"},
    {"사진", "照片", "写真"},
    {"프로젝트 만들기", "创建项目", "プロジェクトを作成"},
    {"저장", "保存", "保存"},
    {"불러오기", "加载", "読み込み"},
    {"내보내기", "导出", "書き出し"},
    {"키 +", "关键帧 +", "キー +"},
    {"동작", "动作", "動作"},
    {"포즈", "姿势", "ポーズ"},
    {"미디어", "媒体", "メディア"},
    {"캐릭터", "角色", "キャラクター"},
    {"파티클", "粒子", "パーティクル"},
    {"카메라", "相机", "カメラ"},
    {"출력", "输出", "出力"},
    {"↻ 캐릭터 목록 새로고침", "↻ 刷新角色列表", "↻ キャラクター一覧を更新"},
    {"먼저 캐릭터를 선택해줘.", "请先选择角色。", "まずキャラクターを選んでね。"},
    {"먼저 캐릭터를 선택해 주세요.", "请先选择一个角色。", "まずキャラクターを選択してください。"},
    {"캐릭터를 선택하면 관절 목록이 보여.", "选择角色后会显示关节列表。", "キャラクターを選ぶと関節の一覧が出るよ。"},
    {"캐릭터를 선택하면 관절 목록이 보여요.", "选择角色后即可看到关节列表。", "キャラクターを選択すると関節の一覧が表示されます。"},
    {"장면에 직접 파일을 가져올 수 있어.", "可以直接把文件导入场景。", "シーンに直接ファイルを読み込めるよ。"},
    {"장면에 직접 파일을 가져올 수 있어요.", "可以直接将文件导入场景。", "シーンに直接ファイルを読み込めます。"},
    {"♪  음원 업로드  ·  MP3 / WAV / OGG", "♪  上传音频  ·  MP3 / WAV / OGG", "♪  音源アップロード  ·  MP3 / WAV / OGG"},
    {"▣  이미지 업로드  ·  PNG / JPG", "▣  上传图像  ·  PNG / JPG", "▣  画像アップロード  ·  PNG / JPG"},
    {"업로드한 음원", "已上传的音频", "アップロードした音源"},
    {"■  미리듣기 정지", "■  停止试听", "■  試聴を停止"},
    {"코드 생성형 파티클. 선택 캐릭터 위치에 바로 붙일 수 있어.", "代码生成的粒子。可以直接附加到所选角色的位置。", "コード生成のパーティクル。選んだキャラクターの位置にすぐ付けられるよ。"},
    {"코드 생성형 파티클. 선택 캐릭터 위치에 바로 붙일 수 있어요.", "代码生成的粒子，可直接附加到所选角色的位置。", "コード生成のパーティクルです。選択したキャラクターの位置にすぐ付けられます。"},
    {"✦  파티클 라이브러리 열기", "✦  打开粒子库", "✦  パーティクルライブラリを開く"},
    {"렌더링 설정을 고르고 실제 파일로 저장할 수 있어.", "选择渲染设置并保存为真实文件。", "レンダリング設定を選んで実際のファイルに保存できるよ。"},
    {"▶  영상 내보내기 설정", "▶  视频导出设置", "▶  動画書き出し設定"},
    {"□  현재 프레임 PNG", "□  当前帧 PNG", "□  現在のフレームをPNG"},
    {"AVI · MJPEG 영상 + PCM 오디오", "AVI · MJPEG 视频 + PCM 音频", "AVI · MJPEG動画 + PCMオーディオ"},
    {"현재 렌더링 중...", "正在渲染...", "レンダリング中..."},
    {"음원 추가", "添加音频", "音源を追加"},
    {"실제 파일을 선택해서 타임라인에 바로 추가해.", "选择真实文件，直接添加到时间轴。", "実際のファイルを選んでタイムラインにすぐ追加しよう。"},
    {"실제 파일을 선택해서 타임라인에 바로 추가할 수 있어요.", "可以选择真实文件并直接添加到时间轴。", "実際のファイルを選んでタイムラインにすぐ追加できます。"},
    {"파일에서 음원 선택", "从文件选择音频", "ファイルから音源を選択"},
    {"미리듣기 정지", "停止试听", "試聴を停止"},
    {"현재 라이브러리", "当前库", "現在のライブラリ"},
    {"아직 추가한 음원이 없어", "还没有添加音频", "まだ音源を追加していないよ"},
    {"아직 추가한 음원이 없어요.", "还没有添加任何音频。", "まだ音源が追加されていません。"},
    {"PNG/JPG 이미지를 배경 또는 장면 오브젝트로 사용할 수 있어.", "可以将 PNG/JPG 图像用作背景或场景对象。", "PNG/JPG画像を背景やシーンのオブジェクトとして使えるよ。"},
    {"배경 이미지", "背景图像", "背景画像"},
    {"카메라 뒤쪽에 맞춰 배치해서 사진을 장면 배경으로 사용", "放在相机后方，将照片用作场景背景", "カメラの後ろに合わせて配置し、写真をシーンの背景に使う"},
    {"배경으로 선택", "选为背景", "背景に選択"},
    {"이미지 오브젝트", "图像对象", "画像オブジェクト"},
    {"스프라이트 오브젝트로 생성해서 캐릭터와 함께 이동·연출", "生成为精灵对象，与角色一起移动和演出", "スプライトオブジェクトとして作成し、キャラクターと一緒に動かして演出"},
    {"오브젝트로 선택", "选为对象", "オブジェクトに選択"},
    {"효과를 누르면 현재 캐릭터 또는 카메라 중심에 즉시 생성해.", "点击效果即可在当前角色或相机中心立即生成。", "効果を押すと現在のキャラクターかカメラの中心にすぐ生成するよ。"},
    {"완성한 Animator Mode 장면을 실제 이미지 또는 영상 파일로 저장해.", "将完成的动画模式场景保存为真实的图像或视频文件。", "完成したアニメーターモードのシーンを実際の画像や動画ファイルに保存しよう。"},
    {"완성한 Animator Mode 장면을 실제 이미지 또는 영상 파일로 저장할 수 있어요.", "可以将完成的动画模式场景保存为真实的图像或视频文件。", "完成したアニメーターモードのシーンを実際の画像や動画ファイルに保存できます。"},
    {"영상 프리셋", "视频预设", "動画プリセット"},
    {"현재 프레임 PNG", "当前帧 PNG", "現在のフレームをPNG"},
    {"취소", "取消", "キャンセル"},
    {"AVI 렌더링 시작", "开始 AVI 渲染", "AVIレンダリング開始"},
    {"◆ 현재 카메라 키프레임 추가", "◆ 添加当前相机关键帧", "◆ 現在のカメラキーフレームを追加"},
    {"카메라 키프레임 추가됨", "已添加相机关键帧", "カメラキーフレームを追加しました"},
    {"＋ 줌 인", "＋ 放大", "＋ ズームイン"},
    {"− 줌 아웃", "− 缩小", "− ズームアウト"},
    {"◎ 선택 캐릭터에 카메라 맞추기", "◎ 将相机对准所选角色", "◎ 選択キャラクターにカメラを合わせる"},
    {"선택된 캐릭터 없음", "未选择角色", "選択中のキャラクターなし"},
    {"◆ Transform 키프레임", "◆ Transform 关键帧", "◆ Transformキーフレーム"},
    {"◆ 관절 회전 키프레임", "◆ 关节旋转关键帧", "◆ 関節回転キーフレーム"},
    {"카메라를 캐릭터에 맞춤", "相机已对准角色", "カメラをキャラクターに合わせました"},
    {"현재 프레임에 키 추가", "在当前帧添加关键帧", "現在のフレームにキーを追加"},
    {"저장 실패", "保存失败", "保存に失敗"},
    {"저장된 Animator 프로젝트가 없어.", "没有保存的 Animator 项目。", "保存されたAnimatorプロジェクトがないよ。"},
    {"저장된 Animator 프로젝트가 없어요.", "没有已保存的 Animator 项目。", "保存されたAnimatorプロジェクトがありません。"},
    {"프로젝트 불러옴", "项目已加载", "プロジェクトを読み込みました"},
    {"프로젝트를 불러왔어요.", "项目已成功加载。", "プロジェクトを読み込みました。"},
    {"불러오기 실패", "加载失败", "読み込みに失敗"},
    {"모드", "模组", "MOD"},
    {"모드 관리", "模组管理", "MOD管理"},
    {"패키지 분석 정보가 없습니다.", "没有包分析信息。", "パッケージ解析情報がありません。"},
    {"ZIP 선택이 취소됐어.", "已取消选择 ZIP。", "ZIPの選択をキャンセルしたよ。"},
    {"ZIP 선택이 취소됐어요.", "ZIP 选择已取消。", "ZIPの選択がキャンセルされました。"},
    {"모드를 찾을 수 없어.", "找不到模组。", "MODが見つからないよ。"},
    {"모드를 찾을 수 없어요.", "找不到该模组。", "MODが見つかりません。"},
    {"필수 의존성 누락", "缺少必需依赖", "必須依存関係が不足"},
    {"스킨 폴더를 찾지 못함", "未找到皮肤文件夹", "スキンフォルダーが見つかりません"},
    {"게임 콘텐츠 테이블 준비 대기 중", "正在等待游戏内容表准备就绪", "ゲームコンテンツテーブルの準備を待機中"},
    {"+ ZIP 설치", "+ 安装 ZIP", "+ ZIPをインストール"},
    {"활성화됨", "已启用", "有効"},
    {"비활성", "未启用", "無効"},
    {"삭제", "删除", "削除"},
    {"필수 의존성 누락: ", "缺少必需依赖：", "必須依存関係が不足："},
    {"JS/Lua 실행 엔진은 포함하지 않습니다. 데이터 콘텐츠만 적용됩니다.", "不包含 JS/Lua 执行引擎，仅应用数据内容。", "JS/Lua実行エンジンは含まれていません。データコンテンツのみ適用されます。"},
    {"Bark Tile 데이터는 설치/분석되지만 이번 버전에서는 월드 타일 등록을 보류합니다.", "Bark Tile 数据会被安装和分析，但本版本暂不注册世界图块。", "Bark Tileデータはインストール・解析されますが、このバージョンではワールドタイルの登録を保留します。"},
    {"Bark Moodle 데이터는 설치/분석되지만 고급 상태 스크립트는 부분 호환입니다.", "Bark Moodle 数据会被安装和分析，但高级状态脚本仅部分兼容。", "Bark Moodleデータはインストール・解析されますが、高度な状態スクリプトは部分互換です。"},
    {"구조물 데이터 설치됨 (PC 생성 런타임은 부분 호환)", "已安装结构数据（PC 生成运行时部分兼容）", "構造物データをインストールしました（PC生成ランタイムは部分互換）"},
    {"내장 ZQVDLibCompat가 VDCoreLib 의존성을 제공함", "内置 ZQVDLibCompat 提供 VDCoreLib 依赖兼容。", "内蔵ZQVDLibCompatがVDCoreLib依存互換を提供します。"},
    {"Bark data-only 호환층 활성; JS/Lua 런타임은 실행 안 함", "Bark 仅数据兼容层已启用；不运行 JS/Lua 运行时", "Barkデータ専用互換層が有効。JS/Luaランタイムは実行しません"},
    {"PC/Steam 네이티브 의존성 - 실행 안 함", "PC/Steam 原生依赖 - 不运行", "PC/Steamネイティブ依存 - 実行しません"},
    {"PC DLL 보관됨 - 직접 실행 안 함", "PC DLL 已保留 - 不直接运行", "PC DLLを保管 - 直接実行しません"},
    {"알 수 없는 BepInEx DLL은 안전을 위해 직접 실행하지 않습니다.", "为安全起见，未知的 BepInEx DLL 不会直接运行。", "安全のため、不明なBepInEx DLLは直接実行しません。"},
    {"Steam/Windows 네이티브 라이브러리가 포함되어 모바일에서 실행할 수 없습니다.", "包含 Steam/Windows 原生库，无法在移动设备上运行。", "Steam/Windowsネイティブライブラリが含まれているため、モバイルでは実行できません。"},
};
// clang-format on

std::unordered_map<std::string, std::string> Table(bool zh) {
  std::unordered_map<std::string, std::string> t;
  // emplace keeps the existing entry, so if a source were listed twice the earlier row would win.
  for (const Row& r : kRows) t.emplace(r.source, zh ? r.zh : r.ja);
  return t;
}

bool EndsWith(const std::string& s, const std::string& end) {
  // The size check must come first: the sizes are unsigned, and subtracting a longer ending from a
  // shorter text would wrap round to a huge offset.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

const std::unordered_map<std::string, std::string>& ZQCjkPatchedUiTranslator::Zh() {
  // Built once, on the first call, and kept until the program ends, so callers may hold the
  // returned reference. It comes from constants alone and needs no part in the reset that clears
  // Seen.
  static const auto t = Table(true);
  return t;
}

const std::unordered_map<std::string, std::string>& ZQCjkPatchedUiTranslator::Ja() {
  static const auto t = Table(false);
  return t;
}

// Can be called repeatedly: an existing translator ends the call early, so there is never a second
// one scanning the same texts. Naming kReset here merely marks the constant as used.
void ZQCjkPatchedUiTranslator::Install() {
  (void)kReset;
  if (eng::Engine::FindObjectOfType<ZQCjkPatchedUiTranslator>(true)) return;
  auto* go = eng::GameObject::Create(kObjectName);
  // The host has to outlive scene changes, because its Update is what translates the texts of the
  // scenes loaded later.
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQCjkPatchedUiTranslator>();
}

// Returns no value when the text does not start with the prefix, which lets Translate tell "no
// match" from a result and go on to the next rule. A text equal to the prefix gives the
// replacement alone.
std::optional<std::string> ZQCjkPatchedUiTranslator::TranslatePrefix(const std::string& text, const std::string& prefix,
                                                                     const std::string& replacement) {
  if (!eng::StartsWith(text, prefix)) return std::nullopt;
  return replacement + text.substr(prefix.size());
}

// Gives the text back unchanged when it is empty, when neither language is active, or when nothing
// matches. Apply relies on that to leave unknown texts alone.
std::string ZQCjkPatchedUiTranslator::Translate(const std::string& text) {
  if (text.empty()) return text;
  const bool zh = ZQPortLocaleV106::IsChinese();
  if (!zh && !ZQPortLocaleV106::IsJapanese()) return text;
  const auto& table = zh ? Zh() : Ja();
  // The exact lookup comes before the pattern rules, so a full row can override them for one
  // particular message.
  if (auto it = table.find(text); it != table.end()) return it->second;
  for (const PrefixRule& r : kPrefixes)
    if (auto t = TranslatePrefix(text, r.korean, zh ? r.zh : r.ja)) return *t;
  // Both endings begin with a space, so what remains after the cut is just the name in front.
  // Sizes are in bytes, but whole endings are cut off, so no multi-byte character is split.
  static const std::string installed = " 설치 완료", removed = " 삭제 완료";
  // Example: "MyMod 설치 완료" becomes "MyMod 安装完成" in Chinese and "MyMod インストール完了" in Japanese.
  if (EndsWith(text, installed))
    return text.substr(0, text.size() - installed.size()) + (zh ? " 安装完成" : " インストール完了");
  if (EndsWith(text, removed))
    return text.substr(0, text.size() - removed.size()) + (zh ? " 已删除" : " を削除しました");
  return text;
}

// Decides whether the object still shows the last translation or a text the screen has written
// since. If current equals applied, the stored source stays; otherwise current becomes the new
// source. Example: "저장" is shown as "保存"; the next scan reads "保存", sees its own output and keeps
// "저장". When the screen then writes "취소", that becomes the source and "取消" is set.
void ZQCjkPatchedUiTranslator::Apply(uint64_t id, const std::string& current,
                                     const std::function<void(const std::string&)>& setter) {
  auto it = Seen.find(id);
  // On first sight both fields get the current text, so it counts as the source.
  if (it == Seen.end()) it = Seen.emplace(id, Entry{current, current}).first;
  else if (it->second.applied != current) it->second.source = current;  // the screen wrote a new text
  Entry& e = it->second;
  // Translates from the source, never from the shown text, because the tables have no entries for
  // going from Chinese to Japanese or back. The result is stored before the setter runs so the
  // next scan can recognise it.
  e.applied = Translate(e.source);
  // Skips the write when nothing changes, so repeated scans do not touch settled texts. The setter
  // must stay last: current may refer to the very string it overwrites.
  if (e.applied != current) setter(e.applied);
}

void ZQCjkPatchedUiTranslator::Update() {
  // Unscaled time keeps the scan going while game time is slowed or paused.
  const float now = eng::Time::unscaledTime();
  if (now < nextScan) return;
  // Counted from now rather than from the previous due time, so a long stall leads to one scan and
  // not a burst of missed ones.
  nextScan = now + kScanInterval;
  // Checked before the searches below, so other languages do not pay for walking through the
  // objects. A change of language is noticed at the next interval.
  if (!ZQPortLocaleV106::IsChinese() && !ZQPortLocaleV106::IsJapanese()) return;
  for (auto* t : eng::Engine::FindObjectsOfType<eng::ui::Text>(true))
    Apply(t->instanceId(), t->text(), [t](const std::string& s) { t->SetText(s); });
  // The same steps for the second kind of text object, whose text is a plain field instead of
  // being read and set through methods. The setter lambdas hold a raw pointer, which is fine
  // because Apply calls them before it returns and does not store them.
  for (auto* t : eng::Engine::FindObjectsOfType<eng::TextRenderer>(true))
    Apply(t->instanceId(), t->text, [t](const std::string& s) { t->text = s; });
}
