#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawnOwners.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/LightMap.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderDraw.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderLook.h"

namespace eng {

namespace {

constexpr Vector2Int kDefaultScreen{1280, 720};

// Owners of the texts being drawn and of the last frame's (beside textsDrawing_/textsDrawn_).
GameObject* gDrawingOwner = nullptr;
std::vector<Handle<GameObject>> gOwnersDrawing, gOwnersDrawn;

// As Camera::IsVisible, against a view rectangle found once per frame.
bool Overlaps(const Rect& v, const Rect& b) {
  return b.xMax() >= v.x && b.x <= v.xMax() && b.yMax() >= v.y && b.y <= v.yMax();
}

template <class F>
void ForEachEnabledComponent(GameObject* go, F&& f) {
  if (!go) return;
  std::vector<Handle<Component>> list;
  for (auto& c : go->components()) list.emplace_back(c.get());
  for (auto& h : list)
    if (Component* c = h.get())
      if (!c->pendingDestroy() && c->enabled()) f(c);
}

}  // namespace

void drawn_owner::Set(GameObject* go) { gDrawingOwner = go; }
GameObject* drawn_owner::Current() { return gDrawingOwner; }
const std::vector<Handle<GameObject>>& DrawnTextOwners() { return gOwnersDrawn; }
void NoteDrawnTextOwner() {
  static const bool registered = [] {
    Statics::RegisterReset("eng::DrawnTextOwners", [] {
      gDrawingOwner = nullptr;
      gOwnersDrawing.clear();
      gOwnersDrawn.clear();
    });
    return true;
  }();
  (void)registered;
  gOwnersDrawing.emplace_back(gDrawingOwner);
}

RenderSystem* RenderSystem::Install(Engine& engine, const RenderSettings& s, std::string* error) {
  std::unique_ptr<RenderDevice> dev;
  if (s.window) dev = RenderDevice::CreateWindowed(s.title, s.width, s.height, error);
  else dev = RenderDevice::CreateOffscreen(s.width, s.height);
  if (!dev) {
    if (error && error->empty()) *error = "render device could not be created";
    return nullptr;
  }
  return engine.AddOwnedSystem<RenderSystem>(std::move(dev), s);
}

namespace {
// Draw calls ask for the system once per primitive: remember the last answer per engine.
RenderSystem* gCached = nullptr;
Engine* gCachedEngine = nullptr;
}  // namespace

RenderSystem* RenderSystem::current() {
  Engine* e = Engine::currentOrNull();
  if (!e) return nullptr;
  if (e == gCachedEngine && gCached) return gCached;
  gCached = e->GetSystem<RenderSystem>();
  gCachedEngine = gCached ? e : nullptr;
  return gCached;
}

Vector2Int RenderSystem::ScreenSize() {
  RenderSystem* rs = current();
  return rs ? rs->device_->screenSize() : kDefaultScreen;
}

RenderSystem::RenderSystem(std::unique_ptr<RenderDevice> device, RenderSettings settings)
    : device_(std::move(device)), settings_(std::move(settings)) {}

RenderSystem::~RenderSystem() {
  if (gCached == this) {
    gCached = nullptr;
    gCachedEngine = nullptr;
  }
}

bool RenderSystem::windowed() const { return device_->windowed(); }

void RenderSystem::SetScreenSize(int w, int h) {
  if (drawing_) return;
  device_->ResizeOffscreen(w, h);
}

void RenderSystem::ApplyClip() {
  if (clipStack.empty()) device_->SetClip(nullptr);
  else device_->SetClip(&clipStack.back());
}

void RenderSystem::Render() {
  // Offscreen, a screen size set for the run (tests, the app) resizes the surface.
  if (!device_->windowed()) {
    Vector2Int want{Screen::width(), Screen::height()}, have = device_->screenSize();
    if (want.x > 0 && want.y > 0 && !(want == have)) device_->ResizeOffscreen(want.x, want.y);
  }
  device_->BeginFrame();
  // Captures asked for before the frame draws are known here; later ones (from
  // the GUI pass) wait for the next drawn frame.
  bool wanted = !pendingFiles_.empty() || !pendingCaptures_.empty() || !pendingTargets_.empty() || keepLastFrame;
  device_->SetDiscardDraws(settings_.drawOnlyCapturedFrames && !wanted);
  drawing_ = true;
  drawn_ = 0;
  textsDrawing_.clear();
  gOwnersDrawing.clear();
  matrix = Affine2D{};
  clipStack.clear();
  auto cams = Camera::allCameras();
  UpdateVisibility(cams);
  // The first camera to draw on the screen clears it whole when it fills the screen with its colour:
  // the screen's own clear would be a second pass over every pixel.
  const Camera* first = nullptr;
  for (Camera* c : cams)
    if (!c->targetTexture) {
      first = c;
      break;
    }
  bool clearedByCamera = false;
  if (first && first->clearFlags == CameraClearFlags::SolidColor) {
    const Vector2Int ss = device_->screenSize();
    const Rect pr = first->pixelRect();
    const float top = float(ss.y) - pr.y - pr.height;
    clearedByCamera = pr.x <= 0 && top <= 0 && pr.x + pr.width >= float(ss.x) && top + pr.height >= float(ss.y);
  }
  covered_ = screenCovered && screenCovered();
  if (!clearedByCamera || covered_) device_->Clear(settings_.screenClear);
  // Cameras with a target texture render first, then the screen's, each by depth.
  for (Camera* c : cams)
    if (c->targetTexture) DrawCamera(*c);
  if (!covered_)
    for (Camera* c : cams)
      if (!c->targetTexture) DrawCamera(*c);
  device_->SetTarget(nullptr);
  matrix = Affine2D{};
  clipStack.clear();
  ApplyClip();
}

void RenderSystem::UpdateVisibility(const std::vector<Camera*>& cams) {
  std::vector<Handle<Renderer>> all;
  all.reserve(Renderer::All().size());
  for (Renderer* r : Renderer::All()) all.emplace_back(r);
  visibleCount_ = 0;
  std::vector<Rect> views;
  views.reserve(cams.size());
  for (Camera* c : cams) views.push_back(c->worldViewRect());
  for (auto& h : all) {
    Renderer* r = h.get();
    if (!r || !r->gameObject()) continue;
    bool vis = false;
    if (!r->pendingDestroy() && r->isActiveAndEnabled() && !r->forceRenderingOff) {
      Rect b = r->worldBounds();
      int layer = r->gameObject()->layer();
      for (size_t i = 0; i < cams.size(); ++i)
        if (!cams[i]->CullsLayer(layer) && Overlaps(views[i], b)) {
          vis = true;
          break;
        }
    }
    if (vis) ++visibleCount_;
    if (vis == r->visible_) continue;
    r->visible_ = vis;
    ForEachEnabledComponent(r->gameObject(), [vis](Component* c) {
      if (vis) c->OnBecameVisible();
      else c->OnBecameInvisible();
    });
    // A callback may move a camera.
    for (size_t i = 0; i < cams.size(); ++i) views[i] = cams[i]->worldViewRect();
  }
}

void RenderSystem::DrawCamera(Camera& cam, bool manual) {
  device_->SetTarget(cam.targetTexture.get());
  Vector2Int ts = device_->targetSize();
  Rect pr = cam.pixelRect();
  Rect view{pr.x, float(ts.y) - pr.y - pr.height, pr.width, pr.height};
  if (view.width <= 0 || view.height <= 0) return;
  clipStack.assign(1, view);
  ApplyClip();
  if (cam.clearFlags == CameraClearFlags::SolidColor) device_->Clear(cam.backgroundColor);

  RenderView rv;
  rv.camera = &cam;
  rv.worldToPixels = cam.WorldToPixelMatrix();
  rv.pixelsPerUnit = cam.pixelsPerUnit();
  rv.worldRect = cam.worldViewRect();

  struct Item {
    Handle<Renderer> r;
    int layer, order;
    float z;
    uint64_t id;
  };
  std::vector<Item> items;
  for (Renderer* r : Renderer::All()) {
    if ((!r->visible_ && !manual) || !r->gameObject() || r->pendingDestroy() || !r->isActiveAndEnabled() ||
        r->forceRenderingOff)
      continue;
    if (cam.CullsLayer(r->gameObject()->layer()) || !Overlaps(rv.worldRect, r->worldBounds())) continue;
    items.push_back({Handle<Renderer>(r), SortingLayer::GetLayerValueFromID(r->sortingLayerID), r->sortingOrder,
                     r->transform().position().z, r->instanceId()});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.id < b.id;
  });
  // Lit renderers, then the light layer over them, then the unlit ones (each in sorting order).
  auto drawItems = [&](bool lit) {
    for (auto& it : items) {
      Renderer* r = it.r.get();
      // A shader whose look shines by itself draws over the light layer.
      if (!r) continue;
      const ShaderLook* look = ShaderLook::Of(r->sharedMaterial()->shader().get());
      if ((r->lit && !(look && look->unlit)) != lit) continue;
      ForEachEnabledComponent(r->gameObject(), [](Component* c) { c->OnWillRenderObject(); });
      if (!(r = it.r.get()) || r->pendingDestroy() || !r->isActiveAndEnabled()) continue;
      matrix = Affine2D{};
      clipStack.assign(1, view);
      ApplyClip();
      drawn_owner::Set(r->gameObject());
      r->Draw(rv);
      drawn_owner::Set(nullptr);
      ++drawn_;
    }
  };
  drawItems(true);
  matrix = Affine2D{};
  clipStack.assign(1, view);
  ApplyClip();
  DrawLights(cam);
  drawItems(false);
  clipStack.clear();
  ApplyClip();
}

void RenderSystem::DrawLights(Camera& cam) {
  const float exposure = std::max(0.0f, Light2D::sceneExposure);
  Color ambient{0, 0, 0, 1};
  bool any = false;
  Light2D::ForEachActive([&](Light2D* l) {
    any = true;
    if (l->lightType == Light2DType::Global) {
      ambient.r += l->color.r * l->intensity * exposure;
      ambient.g += l->color.g * l->intensity * exposure;
      ambient.b += l->color.b * l->intensity * exposure;
    }
  });
  if (!any) return;
  Vector2Int ts = device_->targetSize();
  Rect pr = cam.pixelRect();
  Rect view{pr.x, float(ts.y) - pr.y - pr.height, pr.width, pr.height};
  int w = std::max(1, int(std::lround(view.width))), h = std::max(1, int(std::lround(view.height)));
  // One map for every camera: each fills it afresh (rendering is single-threaded).
  static LightMap map;
  map.Begin(w, h, ambient);
  if (!device_->discardDraws()) {
    Affine2D m = cam.WorldToPixelMatrix();
    m.tx -= view.x;
    m.ty -= view.y;
    // No caster changes while the lights are added: they share one list of the casters.
    Light2D::CasterWalk walk;
    Light2D::ForEachActive([&](Light2D* l) {
      if (l->lightType == Light2DType::Point) map.AddPoint(*l, m, exposure);
    });
  }
  device_->ProcessPixels(
      {view.x, view.y, float(w), float(h)},
      [](uint8_t* rgba, int pw, int ph, int pitch, void* user) { static_cast<const LightMap*>(user)->Apply(rgba, pw, ph, pitch); },
      &map);
}

void RenderSystem::RenderCamera(Camera& cam) {
  RenderTexture* prev = device_->target();
  Affine2D prevM = matrix;
  auto prevClip = clipStack;
  bool wasDrawing = drawing_;
  drawing_ = true;
  // Visibility flags stay the frame's; a manual render draws whatever it sees now.
  DrawCamera(cam, true);
  drawing_ = wasDrawing;
  device_->SetTarget(prev);
  matrix = prevM;
  clipStack = prevClip;
  ApplyClip();
}

void RenderSystem::CaptureScreenshot(const std::filesystem::path& file) { pendingFiles_.push_back(file); }

void RenderSystem::RequestCapture(std::function<void(const Image&)> fn) {
  if (fn) pendingCaptures_.push_back(std::move(fn));
}

void RenderSystem::CaptureIntoRenderTexture(std::shared_ptr<RenderTexture> rt) {
  if (rt) pendingTargets_.push_back(std::move(rt));
}

std::optional<Image> RenderSystem::ReadScreen() {
  RenderTexture* prev = device_->target();
  device_->SetTarget(nullptr);
  auto img = device_->ReadPixels();
  device_->SetTarget(prev);
  ApplyClip();
  return img;
}

void RenderSystem::EndFrame() {
  device_->SetTarget(nullptr);
  if (device_->discardDraws()) {
    // Nothing was drawn: a capture asked for during this frame's GUI pass is
    // taken from the next frame, which will be drawn for it.
    device_->SetDiscardDraws(false);
    textsDrawn_.swap(textsDrawing_);
    gOwnersDrawn.swap(gOwnersDrawing);
    drawing_ = false;
    matrix = Affine2D{};
    clipStack.clear();
    return;
  }
  if (!pendingFiles_.empty() || !pendingCaptures_.empty() || !pendingTargets_.empty() || keepLastFrame) {
    auto img = device_->ReadPixels();
    auto targets = std::move(pendingTargets_);
    pendingTargets_.clear();
    if (img && !targets.empty()) {
      // The screen cannot be sampled directly: go through a texture of its pixels.
      Texture frame(img->width, img->height);
      frame.mutablePixels() = img->rgba;
      for (auto& rt : targets) Draw::Blit(frame, *rt);
      device_->SetTarget(nullptr);
    }
    auto files = std::move(pendingFiles_);
    auto captures = std::move(pendingCaptures_);
    pendingFiles_.clear();
    pendingCaptures_.clear();
    if (img) {
      for (auto& f : files)
        if (!img->WritePng(f)) Log::Error("Screenshot could not be written: " + f.string());
      for (auto& fn : captures) fn(*img);
      if (keepLastFrame) lastFrame_ = std::move(img);
    } else {
      for (auto& f : files) Log::Error("Screenshot failed (no pixels): " + f.string());
    }
  }
  device_->Present();
  if (device_->windowed() && device_->closeRequested()) Application::Quit();
  textsDrawn_.swap(textsDrawing_);
  gOwnersDrawn.swap(gOwnersDrawing);
  drawing_ = false;
  matrix = Affine2D{};
  clipStack.clear();
}

}  // namespace eng
