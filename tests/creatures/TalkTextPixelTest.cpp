// What the body says, drawn by the game's renderer with the game scene's camera in the dark:
// the line over the head is bright enough to read.
#include <gtest/gtest.h>

#include <optional>

#include "creatures/Talker.h"
#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "player/DrawnPopulationFixture.h"

namespace playertest {
namespace {

class TalkTextPixelTest : public DrawnPopulationTest {};

TEST_F(TalkTextPixelTest, TheBodysLineIsReadableInTheDark) {
  auto* dark = eng::GameObject::Create("Dark")->AddComponent<eng::Light2D>();
  dark->lightType = eng::Light2DType::Global;
  dark->intensity = 0.05f;
  auto* talker = body->GetComponent<Talker>();
  if (!talker) talker = body->gameObject()->AddComponent<Talker>();
  step(2);
  talker->Talk(std::string("HHHHHHHHHHHH"), nullptr, true, true);
  // At full consciousness the talker types 18 letters a second, so these 12 letters take about 40
  // frames. The line stays up 3 seconds more, so it is complete and still shown at frame 90.
  step(90);  // written out
  ASSERT_NE(talker->text, nullptr);
  ASSERT_FALSE(talker->visibleText().empty());
  std::optional<eng::Image> img;
  // The request is only answered when a frame is drawn, so img stays empty until the next step.
  eng::RenderSystem::current()->RequestCapture([&](const eng::Image& i) { img = i; });
  step(1);
  ASSERT_TRUE(img);
  const eng::Camera* camera = pc->GetComponent<eng::Camera>();
  const eng::Vector3 at = camera->WorldToScreenPoint(talker->text->transform().position());
  int brightest = 0;
  for (int y = int(at.y) - 30; y <= int(at.y) + 30; ++y)
    for (int x = int(at.x) - 150; x <= int(at.x) + 150; ++x) {
      if (x < 0 || y < 0 || x >= img->width || y >= img->height) continue;
      // Screen y counts up from the bottom and image rows count down from the top: y 0 reads row
      // height - 1.
      const uint32_t p = img->PixelRGBA(x, img->height - 1 - y);
      // Red sits in the highest byte. The weights add up to 1, keeping the result within 0 to 255;
      // full green alone gives 182.
      brightest = std::max(brightest, int(0.2126 * ((p >> 24) & 255) + 0.7152 * ((p >> 16) & 255) + 0.0722 * ((p >> 8) & 255)));
    }
  EXPECT_GT(brightest, 180);
}

}  // namespace
}  // namespace playertest
