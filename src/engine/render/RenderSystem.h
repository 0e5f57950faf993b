#pragma once
// The render system: each frame it finds what every camera sees, calls the
// visibility and "just before drawn" callbacks, draws sorted renderers, the
// approximate 2D light layer, then lets GUI systems draw over it through
// Draw, captures requested screenshots at the end of the frame and presents.
// Headless it draws into a software surface; with a display into a window.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/io/Image.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace eng {

class Camera;
class RenderDevice;
class RenderTexture;

// A run of text as it reached the screen in a frame: only the characters that
// were drawn inside the screen and the clip, visibly, in reading order.
// Characters not drawn split the run; a line break reads as a blank.
struct DrawnText {
  std::string text;
  Rect box;  // screen pixels, origin top-left, y down
};

struct RenderSettings {
  int width = 1280;
  int height = 720;
  bool window = false;  // false: offscreen software surface
  std::string title = "Vessrin Drift";
  // Clear colour of the screen before the cameras draw.
  Color screenClear = Color::black();
  // Offscreen runs that nobody watches (headless play, scripted runs) skip the
  // pixel work of frames no capture asked for; everything else runs as usual.
  bool drawOnlyCapturedFrames = false;
};

class RenderSystem : public EngineSystem {
 public:
  // Creates the device and adds the system to the engine; nullptr (with
  // *error) when a window was asked for and cannot be opened.
  static RenderSystem* Install(Engine& engine, const RenderSettings& settings = {}, std::string* error = nullptr);
  // The render system of the current engine, or nullptr.
  static RenderSystem* current();
  // Pixel size of the screen: the current system's, else the default 1280 x 720.
  static Vector2Int ScreenSize();

  explicit RenderSystem(std::unique_ptr<RenderDevice> device, RenderSettings settings);
  ~RenderSystem() override;

  int SystemOrder() const override { return 100; }
  void Render() override;
  void EndFrame() override;

  RenderDevice& device() { return *device_; }
  const RenderSettings& settings() const { return settings_; }
  void SetDrawOnlyCapturedFrames(bool on) { settings_.drawOnlyCapturedFrames = on; }
  bool windowed() const;
  // Offscreen only: changes the surface size (the window follows its own size).
  void SetScreenSize(int width, int height);

  // Draws one camera now into its target (the frame's callbacks are not repeated).
  void RenderCamera(Camera& cam);

  // --- Capture ------------------------------------------------------------------
  // Writes the frame to a PNG at the end of the current frame.
  void CaptureScreenshot(const std::filesystem::path& file);
  // Hands the finished frame to `fn` at the end of the current frame.
  void RequestCapture(std::function<void(const Image&)> fn);
  // Copies the finished frame, scaled, into `rt` at the end of the current frame.
  void CaptureIntoRenderTexture(std::shared_ptr<RenderTexture> rt);
  // Pixels of the screen as drawn so far this frame.
  std::optional<Image> ReadScreen();
  // The last finished frame (kept when keepLastFrame is set).
  bool keepLastFrame = false;
  const std::optional<Image>& lastFrame() const { return lastFrame_; }

  // Set by an overlay that will paint the whole screen opaquely in this frame's
  // GUI pass: while it answers true, the screen's cameras and the UI canvases
  // are not drawn (they would be painted over); cameras into textures still are.
  std::function<bool()> screenCovered;
  // Whether this frame's drawing found the screen covered.
  bool screenCoveredThisFrame() const { return covered_; }

  // --- Immediate drawing state (used by Draw) ----------------------------------
  bool drawing() const { return drawing_; }
  Affine2D matrix;
  std::vector<Rect> clipStack;
  void ApplyClip();

  // The texts the last finished frame drew on the screen (render textures excluded).
  const std::vector<DrawnText>& drawnTexts() const { return textsDrawn_; }
  // Draw notes each run of text it puts on the screen.
  void NoteDrawnText(DrawnText t) { textsDrawing_.push_back(std::move(t)); }

  // Stats of the last frame.
  int renderersDrawn() const { return drawn_; }
  int renderersVisible() const { return visibleCount_; }

 private:
  void UpdateVisibility(const std::vector<Camera*>& cams);
  // manual: a render outside the frame's pass (not limited to the frame's visible set).
  void DrawCamera(Camera& cam, bool manual = false);
  void DrawLights(Camera& cam);

  std::unique_ptr<RenderDevice> device_;
  RenderSettings settings_;
  bool drawing_ = false;
  bool covered_ = false;
  int drawn_ = 0;
  int visibleCount_ = 0;
  std::vector<std::filesystem::path> pendingFiles_;
  std::vector<std::function<void(const Image&)>> pendingCaptures_;
  std::vector<std::shared_ptr<RenderTexture>> pendingTargets_;
  std::optional<Image> lastFrame_;
  std::vector<DrawnText> textsDrawing_, textsDrawn_;
};

}  // namespace eng
