// The tab column's list: the controls of one studio tab.
#include <algorithm>
#include <string>

#include "animator/ZQAnimatorMedia.h"
#include "animator/ZQAnimatorModeController.h"
#include "animator/ZQAnimatorParticleLibrary.h"
#include "animator/ZQAnimatorTimeline.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCamera.h"

namespace ui = eng::ui;

namespace {
// A one-line path field placed like a pixel button.
ui::InputField* PathField(ui::RectTransform* parent, float x, float y, float w, float h, const std::string& keep) {
  auto* go = eng::GameObject::Create("Media path", parent->gameObject());
  auto* rt = go->AddComponent<ui::RectTransform>();
  // Anchor and pivot are both the parent's top left corner, so x runs right and a negative y runs
  // down, as in the tab's y cursor.
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  rt->SetAnchoredPosition({x, y});
  rt->SetSizeDelta({w, h});
  auto* bg = go->AddComponent<ui::Image>();
  bg->color = {0.03f, 0.035f, 0.055f, 1};
  auto* field = go->AddComponent<ui::InputField>();
  field->targetGraphic = bg;
  field->caretColor = eng::Color::white();
  // Makes a text child that fills the field, inset by 6 at the sides and 2 at top and bottom. It
  // takes no raycasts, so a click on the words reaches the field's background, its target graphic.
  auto mk = [&](const char* name, const std::string& text, eng::Color c) {
    auto* tgo = eng::GameObject::Create(name, go);
    auto* trt = tgo->AddComponent<ui::RectTransform>();
    trt->SetAnchors({0, 0}, {1, 1});
    trt->Stretch({6, 2}, {-6, -2});
    auto* t = tgo->AddComponent<ui::Text>();
    t->SetText(text);
    t->fontSize = 12;
    t->alignment = eng::TextAnchor::MiddleLeft;
    t->color = c;
    t->enableWordWrapping = false;
    t->raycastTarget = false;
    return t;
  };
  field->textComponent = mk("Text", "", eng::Color::white());
  field->placeholder = mk("Placeholder",
                          ZQAnimatorModeController::L("파일 경로 (PNG, JPEG, OGG, WAV, MP3)",
                                                      "File path (PNG, JPEG, OGG, WAV, MP3)",
                                                      "文件路径（PNG、JPEG、OGG、WAV、MP3）",
                                                      "ファイルのパス（PNG・JPEG・OGG・WAV・MP3）"),
                          {0.55f, 0.6f, 0.7f, 1});
  // Puts the earlier path back without raising the field's change notification, since the user has
  // typed nothing.
  field->SetTextWithoutNotify(keep);
  return field;
}
}  // namespace

// Rebuilds the list from nothing: recolours the tab buttons, removes the old controls, then adds
// those of the chosen key from the top down. An unknown key leaves an empty list.
void ZQAnimatorModeController::ShowTab(const std::string& key) {
  tab = key;
  for (auto& [k, img] : tabButtons)
    if (ui::Image* i = img.get()) i->color = k == key ? accent : panel2;
  ui::RectTransform* content = leftContent.get();
  if (!content) return;
  // Read before the old field is destroyed. Only the Media branch makes a new field from it, so
  // the path survives a redraw of that tab but not a visit to another one.
  const std::string keptPath = mediaPath ? mediaPath->text() : std::string();
  mediaPath = nullptr;
  // The pointers are copied out first because detaching a child changes the list being walked.
  std::vector<eng::GameObject*> children;
  for (const auto& ch : content->gameObject()->children()) children.push_back(ch.get());
  // Hiding and detaching take the old controls out of the list at once, so they are neither seen
  // nor counted among its children beside the new ones, whenever Destroy takes effect.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    (*it)->SetActive(false);
    (*it)->transform().SetParent(nullptr);
    eng::Engine::Destroy(*it);
  }
  // The y cursor starts 8 below the top and falls with each control placed.
  float y = -8;
  // As wide as the list (it narrows on tall screens, where the canvas grows taller than wide).
  const float width = std::clamp(content->rect().width - 16, 120.0f, 250.0f);
  // A button is 42 high and moves the cursor by 50, which leaves a gap of 8. The lambda changes y
  // by reference, so the order of calls is the order on screen.
  auto button = [&](const std::string& text, std::function<void()> action, eng::Color c) {
    BtnPixel(content, text, 8, y, width, 42, std::move(action), c);
    y -= 50;
  };
  if (key == "Actor") {
    button(L("↻ 캐릭터 새로고침", "↻ Refresh character", "↻ 刷新角色", "↻ キャラクター更新"),
           [this] {
             // Without a camera the present actor is kept; the list is redrawn either way.
             if (PlayerCamera::main) actor = PlayerCamera::main->body;
             BuildUI();
           },
           panel2);
    // A null action: this entry only shows the current character's name.
    button(actor ? "● " + actor->gameObject()->name() : L("캐릭터 없음", "No character", "无角色", "キャラクターなし"),
           nullptr, accent);
  } else if (key == "Motion") {
    LabelPixel(content, L("애니메이션 클립", "Animation clips", "动画片段", "アニメーションクリップ"), 8, y, width, 30, 15,
               true);
    y -= 38;
    int n = 0;
    for (const eng::AnimationClip* clip : ClipsInMemory()) {
      // The test comes before the count goes up, so exactly 18 clips get a button and the rest are
      // left out.
      if (n++ >= 18) break;
      // The clip is captured as a plain pointer and must outlive its button.
      button("▶ " + clip->name, [this, clip] { SampleClip(clip); }, panel2);
    }
  } else if (key == "Pose") {
    if (!actor) {
      LabelPixel(content,
                 L("먼저 캐릭터를 선택해 주세요.", "Choose a character first.", "请先选择角色。",
                   "先にキャラクターを選んでください。"),
                 8, y, width, 50, 14, false);
    } else {
      int n = 0;
      for (Limb* limb : actor->limbs) {
        // Empty slots are skipped before counting, so they do not use up the 14 places.
        if (!limb) continue;
        if (n++ >= 14) break;
        // The button holds a handle, not a pointer: a limb may be gone by the time it is pressed,
        // and then get() gives null and the press does nothing. Each press adds 5 degrees.
        eng::Handle<Limb> h(limb);
        button(ZQAnimatorTimeline::LimbName(*limb) + "  +5°",
               [this, h] {
                 if (Limb* l = h.get()) RotateLimb(l, 5);
               },
               panel2);
      }
    }
  } else if (key == "Media") {
    // Without a platform document picker the file is named here.
    mediaPath = PathField(content, 8, y, width, 36, keptPath);
    // The field is 36 high, so 44 keeps the same gap of 8 as the buttons.
    y -= 44;
    button(L("♪ 음원 업로드", "♪ Upload audio", "♪ 上传音频", "♪ 音源アップロード"), [this] { PickAudio(); }, accent);
    button(L("▣ 이미지 업로드", "▣ Upload image", "▣ 上传图片", "▣ 画像アップロード"), [this] { PickImage(false); },
           purple);
    button(L("▣ 배경 이미지", "▣ Background image", "▣ 背景图片", "▣ 背景画像"), [this] { PickImage(true); }, panel2);
    button(L("■ 미리듣기 정지", "■ Stop preview", "■ 停止试听", "■ 試聴停止"),
           [this] {
             if (media) media->StopPreview();
           },
           panel2);
    const std::string n = std::to_string(data.Project.media.size());
    LabelPixel(content, L("미디어 " + n + "개", L("", "Media", "", "") + ": " + n, "媒体：" + n + " 个", "メディア：" + n + " 件"),
               8, y, width, 36, 13, false);
  } else if (key == "FX") {
    // The preset is captured by value, so each button owns its name.
    for (const std::string& preset : ZQAnimatorParticleLibrary::Presets())
      button("✦ " + preset, [this, preset] { AddParticle(preset); }, panel2);
  } else if (key == "Camera") {
    // A negative step zooms in, a positive one out.
    button(L("＋ 줌 인", "＋ Zoom in", "＋ 放大", "＋ ズームイン"), [this] { Zoom(-1); }, panel2);
    button(L("− 줌 아웃", "− Zoom out", "− 缩小", "− ズームアウト"), [this] { Zoom(1); }, panel2);
    button(L("◎ 캐릭터에 맞추기", "◎ Focus character", "◎ 对准角色", "◎ キャラクターに合わせる"), [this] { FocusActor(); },
           accent);
  } else if (key == "Export") {
    button(L("▶ AVI 영상 내보내기", "▶ Export AVI video", "▶ 导出 AVI 视频", "▶ AVI動画を書き出す"),
           [this] { ExportVideo(); }, accent);
    button(L("□ 현재 프레임 PNG", "□ Current frame PNG", "□ 当前帧 PNG", "□ 現在のフレームPNG"), [this] { ExportPng(); },
           panel2);
  }
  // Since y is negative, this is the height used plus a margin. Three buttons, as on the Camera
  // tab, bring y from -8 to -158, which gives 178.
  LayoutContent(content, 20 - y);
}
