// The CJK patched UI translator: Korean and English texts of the port's
// code-built screens shown in Chinese or Japanese, translated from the
// remembered source, with the message prefixes and endings.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/UiText.h"
#include "port/frontend/MenuFixture.h"
#include "port/frontend/ZQCjkPatchedUiTranslator.h"
#include "port/frontend/ZQLanguageV106.h"

namespace menutest {
namespace {

class CjkTranslatorTest : public MenuTest {
 protected:
  void Language(const std::string& code) {
    std::string err;
    ASSERT_TRUE(ZQLanguageV106::Apply(code, err)) << err;
    step(15);  // past the next scan
  }
};

TEST_F(CjkTranslatorTest, TextsFollowTheLanguageFromTheirRememberedSource) {
  SetPref("skipintro", 1);
  Boot();
  auto* text = eng::GameObject::Create("Label")->AddComponent<eng::ui::Text>();
  text->SetText("취소");
  auto* world = eng::GameObject::Create("Sign")->AddComponent<eng::TextRenderer>();
  world->text = "+ ZIP 설치";
  Language("zh-CN");
  EXPECT_EQ(text->text(), "取消");
  EXPECT_EQ(world->text, "+ 安装 ZIP");
  Language("ja-JP");
  EXPECT_EQ(text->text(), "キャンセル");  // from the source, not from the Chinese
  // The screen writes a new text: it becomes the source.
  text->SetText("저장");
  Language("zh-CN");
  EXPECT_EQ(text->text(), "保存");
  // Back in English the translation stays until the screen writes again.
  Language("EN");
  EXPECT_EQ(text->text(), "保存");
  text->SetText("저장");
  Language("ja-JP");
  EXPECT_EQ(text->text(), "保存");
}

TEST_F(CjkTranslatorTest, PrefixesAndEndingsKeepTheRestAndOtherTextsStay) {
  SetPref("skipintro", 1);
  Boot();
  std::string err;
  ASSERT_TRUE(ZQLanguageV106::Apply("zh-CN", err)) << err;
  using T = ZQCjkPatchedUiTranslator;
  EXPECT_EQ(T::Translate("타임라인에 추가: jump.wav"), "添加到时间轴：jump.wav");
  // A whole-text key is no prefix: with more after it the text stays.
  EXPECT_EQ(T::Translate("필수 의존성 누락: "), "缺少必需依赖：");
  EXPECT_EQ(T::Translate("필수 의존성 누락: VDCoreLib"), "필수 의존성 누락: VDCoreLib");
  EXPECT_EQ(T::Translate("Skins 설치 완료"), "Skins 安装完成");
  EXPECT_EQ(T::Translate("Skins 삭제 완료"), "Skins 已删除");
  for (const char* same : {"animator mode", "Animator Mode ", "Hello", ""}) EXPECT_EQ(T::Translate(same), same);
  ASSERT_TRUE(ZQLanguageV106::Apply("ja-JP", err)) << err;
  EXPECT_EQ(T::Translate("Skins 설치 완료"), "Skins インストール完了");
  EXPECT_EQ(T::Translate("PNG 저장됨: a.png"), "PNG を保存しました：a.png");
  EXPECT_EQ(T::Translate("Animator Mode"), "アニメーターモード");
  ASSERT_TRUE(ZQLanguageV106::Apply("ko-KR", err)) << err;
  EXPECT_EQ(T::Translate("취소"), "취소");
  EXPECT_EQ(T::Zh().size(), 132u);
  EXPECT_EQ(T::Ja().size(), 132u);
}

}  // namespace
}  // namespace menutest
