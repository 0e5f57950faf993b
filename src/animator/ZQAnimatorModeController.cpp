#include "animator/ZQAnimatorModeController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <unordered_set>

#include "animator/ZQAnimatorAviExporter.h"
#include "animator/ZQAnimatorMedia.h"
#include "animator/ZQAnimatorModeState.h"
#include "animator/ZQAnimatorParticleLibrary.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/Image.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/runtime/ZQAndroidDocumentPicker.h"

std::string ZQAnimatorModeController::L(const std::string& ko, const std::string& en, const std::string& zh,
                                        const std::string& ja) {
  return ZQPortLocaleV106::L4(ko, en, zh, ja);
}

// --- Lifecycle -----------------------------------------------------------------------

void ZQAnimatorModeController::OpenOrCreate() {
  if (!ZQAnimatorModeState::Active) return;
  if (Instance && !Instance->pendingDestroy()) {
    Instance->BuildUI();
    return;
  }
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQAnimatorModeController>();
}

void ZQAnimatorModeController::Bootstrap() {
  ZQAnimatorModeState::ResumePendingIfNeeded();
  auto* e = eng::Engine::currentOrNull();
  if (ZQAnimatorModeState::Active && e && e->activeScene() && e->activeScene()->name() == "SampleScene")
    OpenOrCreate();
}

void ZQAnimatorModeController::Awake() {
  if (!eng::ClaimSingleton(Instance, this)) return;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  media = gameObject()->AddComponent<ZQAnimatorMedia>();
  exporter = gameObject()->AddComponent<ZQAnimatorAviExporter>();
}

void ZQAnimatorModeController::Start() {
  if (Instance != this) return;
  StartRoutine(Opening());
}

eng::Routine ZQAnimatorModeController::Opening() {
  while (ZQAnimatorModeState::Active && !PlayerCamera::main) co_await eng::NextFrame();
  actor = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  SetupMusic();
  BuildUI();
}

void ZQAnimatorModeController::Update() {
  if (!ZQAnimatorModeState::Active || Instance != this) return;
  data.Tick();
  data.Apply(actor.get());
  FitCameraToViewport();
  if (slider && data.Playing) slider->SetValueWithoutNotify(data.CurrentTime);
  UpdateTime();
}

void ZQAnimatorModeController::LateUpdate() {
  // The player camera follows the body in its own update; a view the studio moved stays put.
  if (!ZQAnimatorModeState::Active || Instance != this || !viewPinned) return;
  if (eng::Camera* c = ViewCamera())
    c->transform().SetPosition({viewCentre.x, viewCentre.y, c->transform().position().z});
}

void ZQAnimatorModeController::OnDestroy() {
  if (Instance == this && !eng::Engine::IsUnloadingScene())
    if (eng::Camera* c = ViewCamera()) c->rect = {0, 0, 1, 1};
  eng::ReleaseSingleton(Instance, this);
  StopMusic();
}

void ZQAnimatorModeController::OnApplicationPause(bool paused) {
  if (!bgm) return;
  if (paused && bgm->isPlaying()) bgm->Pause();
  else if (!paused && ZQAnimatorModeState::Active) bgm->UnPause();
}

void ZQAnimatorModeController::SetupMusic() {
  auto clip = eng::AudioClip::Load(kMusicResource);
  if (!clip) return;
  bgm = gameObject()->AddComponent<eng::AudioSource>();
  bgm->clip = clip;
  bgm->loop = true;
  bgm->playOnAwake = false;
  bgm->volume = 0.65f;
  bgm->Play();
}

void ZQAnimatorModeController::StopMusic() {
  if (bgm) bgm->Stop();
}

std::string ZQAnimatorModeController::FormatTime(float seconds) {
  const long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
  const long long total = std::max(0LL, ms);
  const int millis = int(total % 1000), secs = int((total / 1000) % 60), mins = int((total / 60000) % 60);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d.%03d", mins, secs, millis);
  return buf;
}

void ZQAnimatorModeController::UpdateTime() {
  if (timeText) timeText->SetText(FormatTime(data.CurrentTime));
}

void ZQAnimatorModeController::SetTimelineTime(float t) {
  if (!std::isfinite(t)) t = 0;
  data.CurrentTime = std::clamp(t, 0.0f, data.Project.duration);
  data.Apply(actor.get());
  if (slider) slider->SetValueWithoutNotify(data.CurrentTime);
  UpdateTime();
}

void ZQAnimatorModeController::SetStatus(const std::string& s) {
  if (status) status->SetText(s);
}

std::string ZQAnimatorModeController::StatusText() const { return status ? status->text() : std::string(); }

// --- Actions -------------------------------------------------------------------------

eng::Camera* ZQAnimatorModeController::ViewCamera() const {
  if (PlayerCamera::main)
    if (auto* c = PlayerCamera::main->GetComponent<eng::Camera>()) return c;
  return eng::Camera::main();
}

void ZQAnimatorModeController::FitCameraToViewport() {
  eng::Camera* c = ViewCamera();
  if (!c) return;
  c->rect = canvas && canvas->gameObject()->activeInHierarchy()
                ? eng::Rect{kViewportMin.x, kViewportMin.y, kViewportMax.x - kViewportMin.x, kViewportMax.y - kViewportMin.y}
                : eng::Rect{0, 0, 1, 1};
}

void ZQAnimatorModeController::AddKey() {
  if (!actor && PlayerCamera::main) actor = PlayerCamera::main->body;
  if (!actor) {
    SetStatus(L("키프레임 실패: 캐릭터가 없어.", "Keyframe failed: there is no character.", "关键帧失败：没有角色。",
                "キーフレーム失敗：キャラクターがいません。"));
    return;
  }
  data.AddTransformKey(actor.get());
  if (selectedLimb) data.AddLimbKey(selectedLimb.get());
  SetStatus(L("현재 프레임에 키 추가", "Key added at the current frame", "已在当前帧添加关键帧",
              "現在のフレームにキーを追加"));
  RebuildTimeline();
}

void ZQAnimatorModeController::MoveActor(float dx, float dy) {
  if (!actor) return;
  actor->transform().Translate({dx, dy, 0});
  AddKey();
}

void ZQAnimatorModeController::RotateLimb(Limb* limb, float degrees) {
  if (!limb) return;
  selectedLimb = limb;
  limb->transform().Rotate(degrees);
  data.AddLimbKey(limb);
  SetStatus(ZQAnimatorTimeline::LimbName(*limb) + L(" 키 추가", " key added", " 已添加关键帧", " キー追加"));
  RebuildTimeline();
}

std::vector<const eng::AnimationClip*> ZQAnimatorModeController::ClipsInMemory() {
  std::vector<const eng::AnimationClip*> out;
  std::unordered_set<const eng::AnimationClip*> seen;
  auto add = [&](const eng::AnimationClip* c) {
    if (c && seen.insert(c).second) out.push_back(c);
  };
  std::function<void(const eng::AnimatorBlendTree&)> walk = [&](const eng::AnimatorBlendTree& t) {
    for (const auto& ch : t.children) {
      add(ch.clip.get());
      if (ch.tree) walk(*ch.tree);
    }
  };
  for (eng::Animator* a : eng::Engine::FindObjectsOfType<eng::Animator>(true)) {
    if (!a || !a->controller()) continue;
    for (const auto& s : a->controller()->states) {
      add(s.clip.get());
      if (s.blend) walk(*s.blend);
    }
  }
  return out;
}

void ZQAnimatorModeController::SampleClip(const eng::AnimationClip* clip) {
  if (!actor || !clip) return;
  if (eng::Animator* anim = actor->GetComponentInChildren<eng::Animator>(true); anim && anim->controller()) {
    std::function<bool(const eng::AnimatorBlendTree&)> holds = [&](const eng::AnimatorBlendTree& t) {
      for (const auto& ch : t.children)
        if (ch.clip.get() == clip || (ch.tree && holds(*ch.tree))) return true;
      return false;
    };
    for (const auto& s : anim->controller()->states)
      if (s.clip.get() == clip || (s.blend && holds(*s.blend))) {
        anim->Play(s.name, 0);
        anim->Evaluate();
        break;
      }
  }
  SetStatus(L("동작 미리보기: ", "Motion preview: ", "动作预览：", "モーションプレビュー：") + clip->name);
}

namespace {
bool PathFieldEmpty(const std::string& text) {
  return text.find_first_not_of(" \n\r\t") == std::string::npos;
}
}  // namespace

std::string ZQAnimatorModeController::PickedPath(std::string& error) const {
  std::string path = mediaPath ? mediaPath->text() : std::string();
  while (!path.empty() && (path.back() == ' ' || path.back() == '\n' || path.back() == '\r')) path.pop_back();
  while (!path.empty() && path.front() == ' ') path.erase(path.begin());
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
  if (path.empty()) {
    error = L("먼저 파일 경로를 입력해 주세요.", "Enter the path of a file first.", "请先输入文件路径。",
              "先にファイルのパスを入力してください。");
    return {};
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "Picker returned a missing file: " + path;
    return {};
  }
  return path;
}

// A path typed into the media field is taken as it is; with the field empty the document
// picker asks for the file.
void ZQAnimatorModeController::PickAudio() {
  if (mediaPath && PathFieldEmpty(mediaPath->text())) {
    eng::Handle<ZQAnimatorModeController> self(this);
    ZQAndroidDocumentPicker::PickAudio(
        [self](const std::string& path) {
          if (auto* c = self.get()) c->ImportAudio(path);
        },
        [self](const std::string& reason) {
          if (auto* c = self.get()) c->SetStatus(reason);
        });
    return;
  }
  std::string error;
  const std::string path = PickedPath(error);
  if (path.empty()) {
    SetStatus(error);
    return;
  }
  ImportAudio(path);
}

void ZQAnimatorModeController::ImportAudio(const std::string& path) {
  if (!media) return;
  eng::Handle<ZQAnimatorModeController> self(this);
  media->StartRoutine(media->LoadAudio(
      path,
      [self, path](std::shared_ptr<eng::AudioClip> clip) {
        ZQAnimatorModeController* c = self.get();
        if (!c) return;
        if (c->media) c->media->Preview(clip);
        ZQAnimatorMediaRecord r;
        r.kind = "audio";
        r.path = path;
        r.time = c->data.CurrentTime;
        c->data.Project.media.push_back(r);
        c->SetStatus(L("음원 추가: ", "Audio added: ", "已添加音频：", "音源追加：") +
                     std::filesystem::path(path).filename().string());
        c->ShowTab("Media");
        c->RebuildTimeline();
      },
      [self](const std::string& message) {
        if (ZQAnimatorModeController* c = self.get()) c->SetStatus(message);
      }));
}

void ZQAnimatorModeController::PickImage(bool asBackground) {
  if (mediaPath && PathFieldEmpty(mediaPath->text())) {
    eng::Handle<ZQAnimatorModeController> self(this);
    ZQAndroidDocumentPicker::PickImage(
        [self, asBackground](const std::string& path) {
          if (auto* c = self.get()) c->ImportImage(path, asBackground);
        },
        [self](const std::string& reason) {
          if (auto* c = self.get()) c->SetStatus(reason);
        });
    return;
  }
  std::string error;
  const std::string path = PickedPath(error);
  if (path.empty()) {
    SetStatus(error);
    return;
  }
  ImportImage(path, asBackground);
}

void ZQAnimatorModeController::ImportImage(const std::string& path, bool asBackground) {
  std::string error;
  if (!media) return;
  if (!media->ImportImage(path, asBackground, error)) {
    SetStatus(error);
    return;
  }
  ZQAnimatorMediaRecord r;
  r.kind = "image";
  r.path = path;
  r.time = data.CurrentTime;
  r.background = asBackground;
  data.Project.media.push_back(r);
  SetStatus((asBackground ? L("배경 이미지: ", "Background image: ", "背景图片：", "背景画像：")
                          : L("이미지: ", "Image: ", "图片：", "画像：")) +
            std::filesystem::path(path).filename().string());
  RebuildTimeline();
}

void ZQAnimatorModeController::AddParticle(const std::string& preset) {
  const eng::Vector3 pos = actor ? actor->transform().position() : eng::Vector3{0, 0, 0};
  ZQAnimatorParticleLibrary::Spawn(preset, pos);
  ZQAnimatorParticleRecord r;
  r.preset = preset;
  r.time = data.CurrentTime;
  r.position = pos;
  data.Project.particles.push_back(r);
  SetStatus(L("파티클: ", "Particles: ", "粒子：", "パーティクル：") + preset);
  RebuildTimeline();
}

void ZQAnimatorModeController::Zoom(float d) {
  if (eng::Camera* c = ViewCamera()) c->orthographicSize = std::clamp(c->orthographicSize + d, 2.0f, 30.0f);
}

void ZQAnimatorModeController::FocusActor() {
  eng::Camera* c = ViewCamera();
  if (!c || !actor) return;
  const eng::Vector3 a = actor->transform().position();
  c->transform().SetPosition({a.x, a.y, c->transform().position().z});
  viewCentre = {a.x, a.y};
  viewPinned = true;
}

void ZQAnimatorModeController::HandleViewportDrag(float dx, float dy) {
  eng::Camera* c = ViewCamera();
  if (!c) return;
  // World units per pixel of the camera's own picture (the viewport panel, not the screen):
  // the scene under the pointer follows it.
  const float k = c->orthographic ? 2 * c->orthographicSize / std::max(c->pixelRect().height, 1.0f) : 0.01f;
  const eng::Vector3 p = c->transform().position();
  c->transform().SetPosition({p.x - dx * k, p.y - dy * k, p.z});
  viewCentre = {p.x - dx * k, p.y - dy * k};
  viewPinned = true;
}

void ZQAnimatorModeController::HandleViewportZoom(float s) {
  if (std::fabs(s) < 0.0001f) return;
  eng::Camera* c = ViewCamera();
  if (!c || !c->orthographic) return;
  c->orthographicSize = std::clamp(c->orthographicSize - 0.85f * s, 2.0f, 30.0f);
}

std::string ZQAnimatorModeController::Stamp() {
  std::time_t t = std::chrono::system_clock::to_time_t(eng::Clock::Now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d_%H%M%S", &tm);
  return buf;
}

std::string ZQAnimatorModeController::ProjectPath() {
  return (eng::Files::DataDir() / kProjectFolder / kProjectFile).string();
}

std::string ZQAnimatorModeController::ExportsPath() { return (eng::Files::DataDir() / kExportFolder).string(); }

void ZQAnimatorModeController::ExportPng() { StartRoutine(CapturePng()); }

eng::Routine ZQAnimatorModeController::CapturePng() {
  eng::RenderSystem* rs = eng::RenderSystem::current();
  if (!rs) co_return;
  auto shot = std::make_shared<std::optional<eng::Image>>();
  rs->RequestCapture([shot](const eng::Image& img) { *shot = img; });
  for (int wait = 0; wait < 3 && !*shot; ++wait) co_await eng::NextFrame();
  if (!*shot) co_return;
  eng::Files::CreateDirectories(ExportsPath());
  const std::string path = (std::filesystem::path(ExportsPath()) / ("frame_" + Stamp() + ".png")).string();
  if (!(*shot)->WritePng(path)) {
    eng::Log::Warning("[Animator] the PNG frame could not be written: " + path);
    co_return;
  }
  lastPngPath = path;
  SetStatus("PNG: " + path);
}

void ZQAnimatorModeController::ExportVideo() {
  eng::Files::CreateDirectories(ExportsPath());
  const std::string path = (std::filesystem::path(ExportsPath()) / ("animation_" + Stamp() + ".avi")).string();
  StartRoutine(RunExport(path));
}

eng::Routine ZQAnimatorModeController::RunExport(std::string path) {
  exporting = true;
  co_await exporter->Export(
      path, data.Project.duration, data.Project.fps, kExportWidth, kExportHeight,
      [this](const std::string& p) {
        lastAviPath = p;
        SetStatus("AVI: " + p);
      },
      [this](const std::string& message) { SetStatus(message); });
  exporting = false;
}

void ZQAnimatorModeController::Exit() {
  StopMusic();
  ZQAnimatorModeState::End();
  ZQAnimatorModeSession::Reset();
  if (canvas) eng::Engine::Destroy(canvas->gameObject());
  eng::Engine::current().LoadScene("PreGen");
  eng::Engine::Destroy(gameObject());
}

void ZQAnimatorModeController::Save() {
  try {
    const std::filesystem::path dir = eng::Files::DataDir() / kProjectFolder;
    if (!eng::Files::CreateDirectories(dir)) throw std::runtime_error("Could not create the folder " + dir.string());
    const std::filesystem::path file = dir / kProjectFile;
    if (!eng::Files::WriteAtomic(file, data.Project.ToText())) throw std::runtime_error("Could not write " + file.string());
    SetStatus(L("프로젝트 저장: ", "Project saved: ", "项目已保存：", "プロジェクト保存：") + file.string());
  } catch (const std::exception& e) {
    SetStatus(e.what());
  }
}

void ZQAnimatorModeController::Load() {
  const std::filesystem::path file = eng::Files::DataDir() / kProjectFolder / kProjectFile;
  if (!eng::Files::Exists(file)) {
    SetStatus(L("저장된 Animator 프로젝트가 없어요.", "There is no saved Animator project.", "没有已保存的 Animator 项目。",
                "保存された Animator プロジェクトがありません。"));
    return;
  }
  auto text = eng::Files::ReadText(file, kMaxProjectBytes);
  if (!text) {
    SetStatus(L("프로젝트를 불러오지 못했어요: ", "Could not load the project: ", "无法加载项目：",
                "プロジェクトを読み込めませんでした：") +
              L("파일을 읽을 수 없거나 너무 커요.", "the file cannot be read or is too large.", "文件无法读取或过大。",
                "ファイルを読めないか、大きすぎます。"));
    return;
  }
  ZQAnimatorProjectData loaded;
  std::string error;
  if (!ZQAnimatorProjectData::FromText(*text, loaded, &error)) {
    SetStatus(L("프로젝트를 불러오지 못했어요: ", "Could not load the project: ", "无法加载项目：",
                "プロジェクトを読み込めませんでした：") +
              error);
    return;
  }
  data.SetProject(&loaded);
  BuildUI();
  SetStatus(L("프로젝트를 불러왔어요.", "Project loaded.", "项目已加载。", "プロジェクトを読み込みました。"));
}
