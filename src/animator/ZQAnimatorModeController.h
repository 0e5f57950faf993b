#pragma once
// The studio's screen and tools: a full-screen retained-UI canvas (toolbar,
// tab column, viewport, inspector, timeline) over the run scene, the timeline
// applied to the player's body every frame, and the actions that pose it,
// record keys, add media and effects, move the camera and export.
#include <functional>
#include <memory>
#include <string>

#include "animator/ZQAnimatorTimeline.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/gui/GuiStyle.h"

class Body;
class Limb;
class ZQAnimatorMedia;
class ZQAnimatorAviExporter;
namespace eng {
class AnimationClip;
class AudioSource;
class Camera;
class GameObject;
namespace ui {
class Canvas;
class InputField;
class RectTransform;
class Slider;
class Text;
class Image;
}  // namespace ui
}  // namespace eng

class ZQAnimatorModeController : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Animator Mode";
  static constexpr const char* kCanvasName = "AnimatorModeCanvas";
  static constexpr const char* kMusicResource = "ZQAnimatorMode/AnimatorModeBGM";
  static constexpr const char* kProjectFolder = "AnimatorMode";
  static constexpr const char* kProjectFile = "project.json";
  static constexpr const char* kExportFolder = "AnimatorMode/Exports";
  static constexpr int kCanvasOrder = 29000;
  static constexpr int kExportWidth = 1280, kExportHeight = 720;
  static constexpr uint64_t kMaxProjectBytes = 32u << 20;
  // The viewport panel on the canvas; the view camera draws into it.
  static constexpr eng::Vector2 kViewportMin{0.315f, 0.45f}, kViewportMax{0.73f, 0.92f};

  static inline ZQAnimatorModeController* Instance = nullptr;

  eng::Handle<eng::ui::Canvas> canvas;
  eng::Handle<eng::ui::RectTransform> leftContent;
  eng::Handle<eng::ui::RectTransform> timeline;
  eng::Handle<eng::ui::Text> status;
  eng::Handle<eng::ui::Text> timeText;
  eng::Handle<eng::ui::Slider> slider;
  // Where a file to import is named on a device without a document picker.
  eng::Handle<eng::ui::InputField> mediaPath;
  ZQAnimatorTimeline data;
  eng::Handle<Body> actor;
  eng::Handle<Limb> selectedLimb;
  std::string tab = "Actor";
  // The tab column's buttons by tab key: the shown tab's is lit.
  std::vector<std::pair<std::string, eng::Handle<eng::ui::Image>>> tabButtons;
  // Where the view was panned or focused to: kept against the player camera's own follow.
  bool viewPinned = false;
  eng::Vector2 viewCentre{};
  eng::AudioSource* bgm = nullptr;
  ZQAnimatorMedia* media = nullptr;
  ZQAnimatorAviExporter* exporter = nullptr;
  bool exporting = false;

  static constexpr eng::Color panel{0.055f, 0.067f, 0.1f, 0.97f};
  static constexpr eng::Color panel2{0.09f, 0.105f, 0.15f, 0.98f};
  static constexpr eng::Color accent{0.28f, 0.43f, 1, 1};
  static constexpr eng::Color purple{0.47f, 0.28f, 1, 1};

  // Korean, English, Chinese, Japanese; other languages through their file.
  static std::string L(const std::string& ko, const std::string& en, const std::string& zh, const std::string& ja);

  static void OpenOrCreate();
  static void Bootstrap();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void SetupMusic();
  void StopMusic();
  void UpdateTime();
  static std::string FormatTime(float seconds);
  void SetTimelineTime(float t);
  void SetStatus(const std::string& s);
  std::string StatusText() const;

  // Screen.
  void BuildUI();
  void BuildToolbar(eng::ui::RectTransform* root);
  void BuildLeft(eng::ui::RectTransform* root);
  void BuildViewport(eng::ui::RectTransform* root);
  void BuildInspector(eng::ui::RectTransform* root);
  void BuildTimeline(eng::ui::RectTransform* parent);
  void RebuildTimeline();
  static void EnsureEventSystem();
  void ShowTab(const std::string& key);

  // Element builders.
  static eng::ui::Image* MakeImage(const std::string& name, eng::ui::RectTransform* parent, eng::Vector2 mn,
                                   eng::Vector2 mx, eng::Color c);
  static eng::ui::Text* MakeLabel(eng::ui::RectTransform* parent, const std::string& text, eng::Vector2 mn,
                                  eng::Vector2 mx, float size, eng::TextAnchor alignment, bool bold);
  static eng::ui::Image* Btn(eng::ui::RectTransform* parent, const std::string& text, eng::Vector2 mn, eng::Vector2 mx,
                             std::function<void()> action, eng::Color c);
  static eng::ui::Image* BtnPixel(eng::ui::RectTransform* parent, const std::string& text, float x, float y, float w,
                                  float h, std::function<void()> action, eng::Color c);
  static eng::ui::Text* LabelPixel(eng::ui::RectTransform* parent, const std::string& text, float x, float y, float w,
                                   float h, float size, bool bold);
  static eng::ui::RectTransform* Scroll(const std::string& name, eng::ui::RectTransform* parent, eng::Vector2 mn,
                                        eng::Vector2 mx);
  static void Track(eng::ui::RectTransform* parent, const std::string& name, float y, int count, eng::Color c);
  static void BuildSliderVisual(eng::ui::Slider* s);
  static void LayoutContent(eng::ui::RectTransform* content, float h);

  // Actions.
  void AddKey();
  void MoveActor(float dx, float dy);
  void RotateLimb(Limb* limb, float degrees);
  void SampleClip(const eng::AnimationClip* clip);
  void PickAudio();
  void PickImage(bool asBackground);
  void AddParticle(const std::string& preset);
  void Zoom(float d);
  void FocusActor();
  void HandleViewportDrag(float dx, float dy);
  void HandleViewportZoom(float s);
  void ExportPng();
  void ExportVideo();
  void Exit();
  void Save();
  void Load();

  eng::Camera* ViewCamera() const;
  // Points the view camera at the viewport panel while the studio is open.
  void FitCameraToViewport();
  static std::string ProjectPath();
  static std::string ExportsPath();
  static std::string Stamp();
  // Clips of every animator in the loaded scenes, in the order found, without repeats.
  static std::vector<const eng::AnimationClip*> ClipsInMemory();
  // The last PNG or AVI written (for tests and the status line).
  std::string lastPngPath, lastAviPath;

 private:
  eng::Routine Opening();
  eng::Routine CapturePng();
  eng::Routine RunExport(std::string path);
  std::string PickedPath(std::string& error) const;
  void ImportAudio(const std::string& path);
  void ImportImage(const std::string& path, bool asBackground);
};
