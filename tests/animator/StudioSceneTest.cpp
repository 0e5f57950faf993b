// The studio from the menu's button to the exit: the emptied run scene, keys
// on the timeline, the project file, video and picture export.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "animator/StudioFixture.h"
#include "animator/ZQAnimatorAviWriter.h"
#include "animator/ZQAnimatorModeMenuEntry.h"
#include "animator/ZQAnimatorModeStudioWorld.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/Files.h"
#include "animator/ZQAnimatorAviExporter.h"
#include "engine/core/Time.h"
#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/tilemap/TilemapRenderer.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "port/frontend/ZQModeFadeGuard.h"
#include "port/frontend/ZQModernPreGenUI.h"
#include "world/WorldGeneration.h"
#include "port/runtime/ZQAndroidDocumentPicker.h"

namespace {

using animtest::StudioTest;

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

Body* Actor() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

TEST_F(StudioTest, TheMenuButtonOpensAnEmptyStudioWhoseKeysAndProjectFileWorkAndTheBackButtonLeaves) {
  SetPref("didbasiccourse", 1);
  Boot("PreGen");
  ASSERT_TRUE(StepUntil([] { return ZQModernPreGenUI::currentMenu && ZQModernPreGenUI::currentMenu->initialized; }, 30));
  step(70);
  gui->QueueClick({640, 360});  // past the first visit's warning and story
  step(70);
  if (ScrollableText::textExists()) ScrollableText::ForceClose();
  step(30);
  ASSERT_TRUE(ZQModernPreGenUI::IsMainPage());
  const eng::GuiControlRecord* entry = gui->FindControl("button", ZQAnimatorModeMenuEntry::Label());
  ASSERT_NE(entry, nullptr) << "the menu shows no Animator button";
  gui->QueueClick(entry->screenRect.center());
  ASSERT_TRUE(StepUntil([this] { return scene() == "SampleScene"; }, 600));
  EXPECT_EQ(ZQPrefs::GetInt(ZQAnimatorModeState::kPendingKey), 1);
  ASSERT_TRUE(WaitForStudio());

  // The run scene became the studio: the body on its stage, the world's pictures and ground off.
  Body* body = Actor();
  ASSERT_NE(body, nullptr);
  step(60);
  const eng::Vector3 p = body->transform().position();
  EXPECT_NEAR(p.x, ZQAnimatorModeStudioWorld::kBodyX, 0.5f);
  EXPECT_NEAR(p.y, ZQAnimatorModeStudioWorld::kBodyY, 1.0f);  // it stands, it did not fall
  eng::Camera* cam = PlayerCamera::main->GetComponent<eng::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_GE(cam->orthographicSize, ZQAnimatorModeStudioWorld::kMinCameraSize);
  int shownTiles = 0;
  for (auto* t : eng::Engine::FindObjectsOfType<eng::TilemapRenderer>())
    if (t->enabled()) ++shownTiles;
  EXPECT_EQ(shownTiles, 0);
  EXPECT_FALSE(WorldGeneration::world->generatingWorld);
  EXPECT_TRUE(ZQSpecialModeFadeGuard::SpecialModeActive());
  ASSERT_TRUE(StepUntil([] { return ZQSpecialModeFadeGuard::instance->releases > 0; }, 120));

  // Keys: the transform key pins the body; a rotated limb is keyed with every later key.
  ASSERT_TRUE(Press("+ KEY"));
  EXPECT_EQ(studio().data.Project.transforms.size(), 1u);
  EXPECT_EQ(Count("TRANSFORM key"), 1);
  EXPECT_EQ(studio().StatusText(), "Key added at the current frame");
  ASSERT_TRUE(Press("POSE"));
  Limb* first = nullptr;
  for (Limb* l : body->limbs)
    if (l && !first) first = l;
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(Press(ZQAnimatorTimeline::LimbName(*first) + "  +5°"));
  EXPECT_EQ(studio().data.Project.limbs.size(), 1u);
  EXPECT_EQ(studio().StatusText(), ZQAnimatorTimeline::LimbName(*first) + " key added");
  // A move at the same time keeps both keys, the earlier one first (a cut at that time); a later
  // time adds one more.
  const float firstX = studio().data.Project.transforms[0].position.x;
  ASSERT_TRUE(Press("X →"));
  ASSERT_EQ(studio().data.Project.transforms.size(), 2u);
  EXPECT_EQ(studio().data.Project.limbs.size(), 2u);
  EXPECT_EQ(studio().data.Project.transforms[0].position.x, firstX);
  EXPECT_NEAR(studio().data.Project.transforms[1].position.x, firstX + 0.25f, 1e-4f);
  EXPECT_EQ(studio().data.Project.transforms[1].time, studio().data.Project.transforms[0].time);
  EXPECT_EQ(Count("TRANSFORM key"), 2);
  studio().SetTimelineTime(1.5f);
  ASSERT_TRUE(Press("X →"));
  EXPECT_EQ(studio().data.Project.transforms.size(), 3u);
  EXPECT_EQ(studio().data.Project.limbs.size(), 3u);
  EXPECT_EQ(Count("TRANSFORM key"), 3);
  EXPECT_EQ(Count("POSE key"), 3);
  EXPECT_EQ(studio().timeText->text(), "00:01.500");
  const eng::Vector3 keyed = studio().data.Project.transforms.back().position;
  body->transform().SetPosition({keyed.x + 3, keyed.y + 2, keyed.z});
  step(2);
  EXPECT_NEAR(body->transform().position().x, keyed.x, 0.01f);
  EXPECT_NEAR(body->transform().position().y, keyed.y, 0.01f);

  // The project file: saved, a damaged one refused with the project kept, a good one opened and repaired.
  ASSERT_TRUE(Press("SAVE"));
  const std::filesystem::path file = ZQAnimatorModeController::ProjectPath();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(studio().StatusText(), "Project saved: " + file.string());
  eng::Files::WriteAtomic(file, R"({"fps": 30, "transforms": [{"time": "soon"}]})");
  ASSERT_TRUE(Press("LOAD"));
  EXPECT_EQ(studio().StatusText().rfind("Could not load the project: ", 0), 0u) << studio().StatusText();
  EXPECT_NE(studio().StatusText().find("transforms[0].time"), std::string::npos);
  EXPECT_EQ(studio().data.Project.transforms.size(), 3u);
  eng::Files::WriteAtomic(file, R"({"duration": 4, "fps": 500, "limbs": [{"time": 1, "limb": "x", "rotation": 3}]})");
  studio().data.CurrentTime = 3;
  ASSERT_TRUE(Press("LOAD"));
  EXPECT_EQ(studio().StatusText(), "Project loaded.");  // shown on the rebuilt screen
  EXPECT_EQ(studio().data.Project.fps, 240);
  EXPECT_EQ(studio().data.Project.transforms.size(), 0u);
  EXPECT_EQ(studio().data.CurrentTime, 0);
  EXPECT_EQ(Count("POSE key"), 1);
  std::filesystem::remove(file);
  ASSERT_TRUE(Press("LOAD"));
  EXPECT_EQ(studio().StatusText(), "There is no saved Animator project.");
  EXPECT_EQ(studio().data.Project.limbs.size(), 1u);

  // Back to the menu: the studio state and its preference are gone.
  ASSERT_TRUE(Press("‹"));
  ASSERT_TRUE(StepUntil([this] { return scene() == "PreGen"; }, 120));
  step(5);
  EXPECT_FALSE(ZQAnimatorModeState::Active);
  EXPECT_FALSE(ZQAnimatorModeState::StudioReady);
  EXPECT_FALSE(ZQPrefs::HasKey(ZQAnimatorModeState::kPendingKey));
  EXPECT_EQ(ZQAnimatorModeController::Instance, nullptr);
  EXPECT_EQ(eng::GameObject::Find(ZQAnimatorModeController::kCanvasName), nullptr);
}

TEST_F(StudioTest, APendingStudioComesBackAtStartAndExportsEveryFrameAsAnIndexedAviAndAPng) {
  SetPref(ZQAnimatorModeState::kPendingKey, 1);
  InstallRender(640, 360);  // captures are stretched to the video's 1280 x 720
  Boot("SampleScene");
  ASSERT_TRUE(WaitForStudio());
  ZQAnimatorProjectData p;
  p.duration = 1;
  p.fps = 4;
  studio().data.SetProject(&p);
  studio().BuildUI();
  step();
  ASSERT_TRUE(Press("EXPORT"));  // the timeline's button, the last of that name
  // Game time stands still from the first captured frame to the last.
  ASSERT_NE(studio().exporter, nullptr);
  ASSERT_TRUE(studio().exporter->running);
  const float heldAt = eng::Time::time();
  int heldFrames = 0;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (studio().exporter->running) {
          ++heldFrames;
          EXPECT_EQ(eng::Time::timeScale(), 0) << heldFrames;
          EXPECT_EQ(eng::Time::time(), heldAt) << heldFrames;
        }
        return studio().StatusText().rfind("AVI: ", 0) == 0;
      },
      200))
      << studio().StatusText();
  EXPECT_GT(heldFrames, 4);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  const std::string path = studio().lastAviPath;
  EXPECT_EQ(studio().StatusText(), "AVI: " + path);
  EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(ZQAnimatorModeController::ExportsPath()));
  EXPECT_EQ(std::filesystem::path(path).filename().string().rfind("animation_", 0), 0u);
  const auto bytes = ReadAll(path);
  ZQAnimatorAvi::AviInfo info;
  std::string error;
  ASSERT_TRUE(ZQAnimatorAvi::ReadAvi(bytes, info, &error)) << error;
  EXPECT_EQ(info.totalFrames, 4u);
  EXPECT_EQ(info.rate, 4u);
  ASSERT_EQ(info.index.size(), 4u);
  for (const auto& f : info.index) {
    auto jpg = eng::Image::Decode(&bytes[ZQAnimatorAvi::kMoviCodeOffset + f.offset + 8], f.size);
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->width, 1280);
    EXPECT_EQ(jpg->height, 720);
  }
  if (std::system("command -v ffprobe > /dev/null 2>&1") == 0) {
    const std::string cmd = "ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=codec_name,nb_read_frames "
                            "-of csv=p=0 '" + path + "'";
    FILE* pipe = popen(cmd.c_str(), "r");
    char buf[256] = {};
    std::string out;
    while (pipe && fgets(buf, sizeof buf, pipe)) out += buf;
    if (pipe) pclose(pipe);
    EXPECT_EQ(out, "mjpeg,4\n");
  }

  // A picture named in the media tab's path field joins the scene and the project.
  ASSERT_TRUE(Press("MEDIA"));
  eng::Image pic;
  pic.width = 64;
  pic.height = 32;
  pic.rgba.assign(64 * 32 * 4, 180);
  const std::string picPath = (dataDir() / "poster.png").string();
  ASSERT_TRUE(pic.WritePng(picPath));
  ASSERT_NE(studio().mediaPath.get(), nullptr);
  studio().mediaPath->SetText(picPath);
  ASSERT_TRUE(Press("▣ Upload image"));
  EXPECT_EQ(studio().StatusText(), "Image: poster.png");
  ASSERT_EQ(studio().data.Project.media.size(), 1u);
  EXPECT_EQ(studio().data.Project.media[0].kind, "image");
  EXPECT_EQ(Count("MEDIA key"), 1);
  ASSERT_NE(eng::GameObject::Find("Animator Image Object"), nullptr);
  studio().mediaPath->SetText(picPath + ".missing");
  ASSERT_TRUE(Press("▣ Background image"));
  EXPECT_EQ(studio().StatusText(), "Picker returned a missing file: " + picPath + ".missing");
  EXPECT_EQ(studio().data.Project.media.size(), 1u);
  // With the field empty the document picker asks for the file; what it answers is imported.
  studio().mediaPath->SetText("");
  ASSERT_TRUE(Press("▣ Background image"));
  ASSERT_TRUE(ZQAndroidDocumentPicker::pending) << studio().StatusText();
  ASSERT_NE(ZQAndroidDocumentPicker::instance, nullptr);
  ZQAndroidDocumentPicker::instance->OnNativeDocumentPicked("OK|" + ZQAndroidDocumentPicker::Encode(picPath));
  ASSERT_EQ(studio().data.Project.media.size(), 2u);
  EXPECT_TRUE(studio().data.Project.media[1].background);
  EXPECT_EQ(studio().StatusText(), "Background image: poster.png");

  studio().ShowTab("Export");
  ASSERT_TRUE(Press("□ Current frame PNG"));
  ASSERT_TRUE(StepUntil([] { return !studio().lastPngPath.empty(); }, 10));
  auto png = eng::Image::LoadFile(studio().lastPngPath);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 640);
  EXPECT_EQ(studio().StatusText(), "PNG: " + studio().lastPngPath);
  if (const char* dir = std::getenv("VESSRIN_SHOT_DIR")) png->WritePng(std::string(dir) + "/animator-studio.png");
}

TEST_F(StudioTest, AnExportedFrameOfTheEmptyStudioHoldsOnlyTheActorAndTheBackground) {
  SetPref(ZQAnimatorModeState::kPendingKey, 1);
  InstallRender(640, 360);
  Boot("SampleScene");
  ASSERT_TRUE(WaitForStudio());
  step(30);
  Body* actor = Actor();
  ASSERT_NE(actor, nullptr);
  auto* studioWorld = eng::Engine::FindObjectOfType<ZQAnimatorModeStudioWorld>(true);
  ASSERT_NE(studioWorld, nullptr);
  // Every picture of the run scene left on is the actor's or the studio's own, of whatever kind.
  for (eng::Renderer* r : eng::Engine::FindObjectsOfType<eng::Renderer>()) {
    if (!r->enabled() || !r->gameObject()->activeInHierarchy()) continue;
    if (r->gameObject()->scene() != engine().activeScene()) continue;
    EXPECT_TRUE(studioWorld->IsBodyPart(&r->transform()) || studioWorld->IsStudioPart(&r->transform()))
        << r->gameObject()->name();
  }
  // The view is level and carries no title card, even after a shake.
  PlayerCamera::main->LifePodShake();
  step(5);
  EXPECT_NEAR(std::fmod(PlayerCamera::main->transform().rotation() + 360, 360), 0, 0.01f);
  ASSERT_NE(PlayerCamera::main->alertCanvas, nullptr);
  EXPECT_FALSE(PlayerCamera::main->alertCanvas->activeInHierarchy());
  // The exported frame with the actor set aside: the viewport shows one colour, the background's.
  for (eng::Renderer* r : actor->gameObject()->GetComponentsInChildren<eng::Renderer>()) r->SetEnabled(false);
  for (Limb* l : actor->limbs)
    if (l)
      for (eng::Renderer* r : l->gameObject()->GetComponentsInChildren<eng::Renderer>()) r->SetEnabled(false);
  studio().ShowTab("Export");
  ASSERT_TRUE(Press("□ Current frame PNG"));
  ASSERT_TRUE(StepUntil([] { return !studio().lastPngPath.empty(); }, 10));
  auto png = eng::Image::LoadFile(studio().lastPngPath);
  ASSERT_TRUE(png);
  if (const char* dir = std::getenv("VESSRIN_SHOT_DIR")) png->WritePng(std::string(dir) + "/animator-empty-stage.png");
  // The viewport panel, below its caption (image rows run from the top).
  const int x0 = int(0.33f * png->width), x1 = int(0.71f * png->width);
  const int y0 = int((1 - 0.88f) * png->height), y1 = int((1 - 0.47f) * png->height);
  const uint32_t bg = png->PixelRGBA(x0, y1 - 1) >> 8;
  int other = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = png->PixelRGBA(x, y) >> 8;
      const int d = std::abs(int(c >> 16) - int(bg >> 16)) + std::abs(int((c >> 8) & 255) - int((bg >> 8) & 255)) +
                    std::abs(int(c & 255) - int(bg & 255));
      other += d > 12 ? 1 : 0;
    }
  EXPECT_EQ(other, 0) << "pixels of the viewport that are not its background";
}

}  // namespace
