// The studio project file and the timeline's key arithmetic.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "animator/ZQAnimatorModeController.h"
#include "animator/ZQAnimatorProjectData.h"
#include "animator/ZQAnimatorTimeline.h"
#include "engine/core/Json.h"

namespace {

// Checks the project's text form and the timeline's arithmetic on plain objects, without the
// engine fixture. Sample puts at least one entry in each list, so a round trip has something to
// lose, and it doubles as the open project that a refused file must leave alone. The timeline
// tests cover the repair of a project's values, playback, the blending of angles and the search
// for the two transform keys around a time. The text of the time display comes last.
ZQAnimatorProjectData Sample() {
  ZQAnimatorProjectData p;
  p.projectName = "Walk cycle";
  p.duration = 2.5f;
  p.fps = 24;
  p.animations.push_back({0.5f, "Walk", 1.25f, true});
  p.transforms.push_back({0, {1.5f, -3.45f, 0}, 350, {1, 1, 1}});
  p.transforms.push_back({1, {2.25f, -3.45f, 0}, 10, {-1, 1, 1}});
  p.limbs.push_back({0.25f, "Upper Arm Left", 45.5f});
  p.camera.push_back({0, {0, 0, -10}, 8});
  p.media.push_back({"image", "/tmp/pic.png", 0.1f, true, 0});
  p.particles.push_back({"Blood Mist", 0.3f, {0.1f, 0.2f, 0.3f}});
  return p;
}

TEST(AnimatorProjectFile, RoundTripsEveryListInFileOrder) {
  const ZQAnimatorProjectData p = Sample();
  const std::string text = p.ToText();
  // Member order is the record's, and floats read back exactly.
  const size_t order[] = {text.find("\"projectName\""), text.find("\"duration\""),   text.find("\"fps\""),
                          text.find("\"aspectWidth\""), text.find("\"aspectHeight\""), text.find("\"animations\""),
                          text.find("\"transforms\""),  text.find("\"limbs\""),       text.find("\"camera\""),
                          text.find("\"media\""),       text.find("\"particles\"")};
  for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(order[i - 1], order[i]) << i;
  ZQAnimatorProjectData back;
  std::string error;
  ASSERT_TRUE(ZQAnimatorProjectData::FromText(text, back, &error)) << error;
  // Writing the parsed project again and comparing the texts covers each written member at once,
  // including values such as 0.1f that have no exact binary form. The checks below then look at
  // single values.
  EXPECT_EQ(back.ToText(), text);
  EXPECT_EQ(back.projectName, "Walk cycle");
  ASSERT_EQ(back.transforms.size(), 2u);
  EXPECT_EQ(back.transforms[1].scale.x, -1);
  EXPECT_EQ(back.animations[0].clipName, "Walk");
  EXPECT_TRUE(back.animations[0].arms);
  EXPECT_EQ(back.media[0].background, true);
  EXPECT_EQ(back.particles[0].position.z, 0.3f);
}

TEST(AnimatorProjectFile, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
  ZQAnimatorProjectData d;
  std::string error;
  ASSERT_TRUE(ZQAnimatorProjectData::FromText(R"({"fps": 12, "extra": [1, 2], "transforms": [{"time": 2}]})", d, &error))
      << error;
  EXPECT_EQ(d.fps, 12);
  EXPECT_EQ(d.duration, 30);
  EXPECT_EQ(d.projectName, "My Animation");
  EXPECT_TRUE(d.camera.empty());
  ASSERT_EQ(d.transforms.size(), 1u);
  // The entry gave only a time, so its scale must fall back to 1; a scale of 0 would shrink the
  // figure to nothing.
  EXPECT_EQ(d.transforms[0].scale.y, 1);
  // Nothing at all opens a new project.
  for (const char* empty : {"", "  \n", "null"}) {
    // Starts from a filled project, so the empty transforms show that blank text replaces the old
    // content instead of leaving it.
    ZQAnimatorProjectData e = Sample();
    ASSERT_TRUE(ZQAnimatorProjectData::FromText(empty, e, &error)) << empty;
    EXPECT_TRUE(e.transforms.empty());
  }
}

TEST(AnimatorProjectFile, HostileFilesAreRefusedWithAMessage) {
  std::string tooMany = R"({"limbs": [)";
  // Runs up to and including kMaxListEntries, so the list holds one entry more than the limit.
  for (size_t i = 0; i <= ZQAnimatorProjectData::kMaxListEntries; ++i) tooMany += i ? ",{}" : "{}";
  tooMany += "]}";
  // A parser that recursed for each bracket without a limit would run out of stack here instead of
  // returning a message.
  std::string deep(100000, '[');
  // Numbers must fit their member: 1e12 is past the 2147483647 of a 32-bit int, and 1e300 is past
  // the largest float, about 3.4e38. In the limbs case the message has to name the rotation,
  // although the limb before it is null.
  const struct {
    std::string text;
    const char* mentions;
  } cases[] = {
      {"{\"fps\": 30", "JSON"},
      {"[1, 2, 3]", "object"},
      {R"({"fps": "thirty"})", "fps"},
      {R"({"fps": 2.5})", "fps"},
      {R"({"fps": 1e12})", "fps"},
      {R"({"duration": 1e300})", "duration"},
      {R"({"duration": true})", "duration"},
      {R"({"projectName": 7})", "projectName"},
      {R"({"transforms": {"time": 1}})", "transforms"},
      {R"({"transforms": [1]})", "transforms[0]"},
      {R"({"transforms": [{"position": [1, 2, 3]}]})", "position"},
      {R"({"limbs": [{"limb": null, "rotation": "x"}]})", "rotation"},
      {R"({"media": [{"background": 1}]})", "background"},
      {tooMany, "too many"},
      {deep, "JSON"},
  };
  for (const auto& c : cases) {
    ZQAnimatorProjectData d = Sample();
    std::string error;
    // Prints only the first 60 characters, as two of the texts are huge.
    EXPECT_FALSE(ZQAnimatorProjectData::FromText(c.text, d, &error)) << c.text.substr(0, 60);
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_EQ(d.projectName, "Walk cycle");  // the open project is untouched
  }
}

TEST(AnimatorTimeline, SetProjectRepairsOutOfRangeValues) {
  ZQAnimatorTimeline t;
  // The first SetProject has to bring this 4 back to 0, while Playing must outlast all three
  // calls.
  t.CurrentTime = 4;
  t.Playing = true;
  // Duration has a floor of 0.1, fps is held between 1 and 240, and an aspect of -4 by 0 becomes
  // 16 by 9.
  const struct {
    float duration;
    int fps, aw, ah;
    float wantDuration;
    int wantFps, wantAw, wantAh;
  } cases[] = {
      {0, 0, -4, 0, 0.1f, 1, 16, 9},
      {12, 500, 21, 9, 12, 240, 21, 9},
      {-3, 60, 1, 1, 0.1f, 60, 1, 1},
  };
  for (const auto& c : cases) {
    ZQAnimatorProjectData p;
    p.duration = c.duration;
    p.fps = c.fps;
    p.aspectWidth = c.aw;
    p.aspectHeight = c.ah;
    t.SetProject(&p);
    EXPECT_FLOAT_EQ(t.Project.duration, c.wantDuration);
    EXPECT_EQ(t.Project.fps, c.wantFps);
    EXPECT_EQ(t.Project.aspectWidth, c.wantAw);
    EXPECT_EQ(t.Project.aspectHeight, c.wantAh);
    EXPECT_EQ(t.CurrentTime, 0);
  }
  EXPECT_TRUE(t.Playing);
  // A null project is accepted and gives the defaults.
  t.SetProject(nullptr);
  EXPECT_EQ(t.Project.projectName, "My Animation");
}

TEST(AnimatorTimeline, PlaybackLoopsToTheStartPastTheEnd) {
  ZQAnimatorTimeline t;
  t.Tick(1);
  EXPECT_EQ(t.CurrentTime, 0);  // not playing
  t.Playing = true;
  // Thirty ticks land exactly on the default duration of 30, which does not yet count as past the
  // end. The next tick would reach 30.5 and goes to 0, not to 0.5.
  for (int i = 0; i < 30; ++i) t.Tick(1);
  EXPECT_FLOAT_EQ(t.CurrentTime, 30);
  t.Tick(0.5f);
  EXPECT_EQ(t.CurrentTime, 0);  // the overshoot is dropped
}

TEST(AnimatorTimeline, AnglesBlendTheShortWayAndFractionsClamp) {
  // The turn is the difference taken the short way, and the result is not wrapped: 350 to 10 is
  // +20, so half of it ends at 360, and 0 to 270 is -90.
  EXPECT_FLOAT_EQ(ZQAnimatorTimeline::BlendAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(ZQAnimatorTimeline::BlendAngle(10, 350, 0.5f), 0);
  EXPECT_FLOAT_EQ(ZQAnimatorTimeline::BlendAngle(0, 90, 2), 90);
  EXPECT_FLOAT_EQ(ZQAnimatorTimeline::BlendAngle(0, 270, 1), -90);
  EXPECT_FLOAT_EQ(ZQAnimatorTimeline::Fraction(0, 1, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(ZQAnimatorTimeline::Fraction(0, 1, -1), 0);
  EXPECT_FLOAT_EQ(ZQAnimatorTimeline::Fraction(0, 1, 3), 1);
  // Two keys at the same time would mean a division by zero, so the fraction is 0 however late the
  // time is. The next case treats nearly equal keys alike: a millionth of 1000 is 0.001, wider
  // than their gap of about 0.0001.
  EXPECT_FLOAT_EQ(ZQAnimatorTimeline::Fraction(1, 1, 5), 0);
  EXPECT_FLOAT_EQ(ZQAnimatorTimeline::Fraction(1000, 1000.0001f, 2000), 0);  // within a millionth
}

TEST(AnimatorTimeline, TheTransformPairHoldsTheEndKeysOutsideTheRange) {
  ZQAnimatorTimeline t;
  EXPECT_EQ(t.FindTransformPair(1).first, nullptr);
  t.Project.transforms = {{1, {}, 0, {1, 1, 1}}, {1, {5, 0, 0}, 0, {1, 1, 1}}};
  auto [a, b] = t.FindTransformPair(0.5f);
  EXPECT_EQ(a, &t.Project.transforms[0]);
  EXPECT_EQ(b, a);
  // With two keys at time 1, asking for exactly 1 gives the first of them, and 1.5 gives the
  // second, which is then the last key.
  std::tie(a, b) = t.FindTransformPair(1);
  EXPECT_EQ(a, &t.Project.transforms[0]);
  std::tie(a, b) = t.FindTransformPair(1.5f);
  EXPECT_EQ(a, &t.Project.transforms[1]);
  // The pair points into this list, so replacing the list can leave a and b dangling; they are
  // looked up again before use.
  t.Project.transforms = {{0, {}, 0, {1, 1, 1}}, {2, {}, 0, {1, 1, 1}}, {4, {}, 0, {1, 1, 1}}};
  std::tie(a, b) = t.FindTransformPair(3);
  EXPECT_EQ(a, &t.Project.transforms[1]);
  EXPECT_EQ(b, &t.Project.transforms[2]);
}

TEST(AnimatorTimeline, TheTimeTextShowsMinutesSecondsAndMilliseconds) {
  EXPECT_EQ(ZQAnimatorModeController::FormatTime(0), "00:00.000");
  EXPECT_EQ(ZQAnimatorModeController::FormatTime(65.25f), "01:05.250");
  // Minutes start again at the hour, as the text has no place for hours. In the next case 59.9996
  // rounds to 60.000 before it is split, so the carry reaches the minutes.
  EXPECT_EQ(ZQAnimatorModeController::FormatTime(3600), "00:00.000");
  EXPECT_EQ(ZQAnimatorModeController::FormatTime(59.9996f), "01:00.000");
}

}  // namespace
