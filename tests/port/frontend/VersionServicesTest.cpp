// The two version services keep the port's version in the menu's (hidden)
// version label, survive scene loads and stay quiet outside the menu.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiText.h"
#include "port/frontend/MenuFixture.h"
#include "port/frontend/ZQVersionServices.h"
#include "run/PreRunScript.h"

namespace menutest {
namespace {

class VersionServicesTest : public MenuTest {};

TEST_F(VersionServicesTest, TheLabelKeepsThePortsVersionAcrossMenuVisits) {
  Boot();
  step(2);
  ASSERT_NE(PreRunScript::instance, nullptr);
  eng::ui::Text* label = PreRunScript::instance->versionText;
  ASSERT_NE(label, nullptr);
  step(30);  // half a second: both services have ticked more than once
  EXPECT_EQ(label->text(), ZQV91VersionLabel::VisibleVersion);
  // The other service puts its own text back only over a foreign one.
  label->SetText("v0.0");
  step(13);
  EXPECT_TRUE(label->text() == ZQV91VersionLabel::VisibleVersion ||
              label->text() == ZQVersionRuntimeAuthority::BuildText())
      << label->text();
  step(30);
  EXPECT_EQ(label->text(), ZQV91VersionLabel::VisibleVersion);

  // Another scene has no menu controller: nothing is written, nothing fails.
  eng::Engine::RegisterScene("VersionTestScene", [](eng::Scene&) {});
  eng::Engine::current().LoadScene("VersionTestScene");
  step(30);
  EXPECT_EQ(PreRunScript::instance, nullptr);
  eng::Engine::current().LoadScene("PreGen");
  step(30);
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQVersionRuntimeAuthority>(true).size(), 1u);
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQ701RuntimeVersionAuthority>(true).size(), 1u);
  ASSERT_NE(PreRunScript::instance, nullptr);
  EXPECT_EQ(PreRunScript::instance->versionText->text(), ZQV91VersionLabel::VisibleVersion);
}

TEST_F(VersionServicesTest, ASecondServiceRemovesItself) {
  Boot();
  step(1);
  eng::GameObject* extra = eng::GameObject::Create("extra");
  extra->AddComponent<ZQVersionRuntimeAuthority>();
  step(1);
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQVersionRuntimeAuthority>(true).size(), 1u);
  EXPECT_NE(ZQVersionRuntimeAuthority::instance, nullptr);
}

}  // namespace
}  // namespace menutest
