// The heart trace's samples for a normal rhythm, fibrillation and arrest, and
// the face chosen for a table of moods and pains.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "body/BodyTestSupport.h"
#include "body/ECGVisualizer.h"
#include "body/FacialExpression.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace {

class FaceAndTraceTest : public bodytest::BodyTest {
 protected:
  ECGVisualizer* Trace(Body* b) {
    auto* go = eng::GameObject::Create("ECG");
    auto* ecg = go->AddComponent<ECGVisualizer>();
    ecg->textureSize = {60, 41};
    ecg->body = b;
    ecg->SetUp();
    return ecg;
  }
  // The brightest row of a column, or -1 when the column is dark.
  static int TraceRow(const ECGVisualizer& e, int column) {
    for (int r = 0; r < e.height; ++r)
      if (e.At(column, r)[3] >= 250) return r;
    return -1;
  }
  // Steps the trace one column at a time and returns the row of every column.
  std::vector<int> Sweep(ECGVisualizer* e, Body* b, int columns) {
    std::vector<int> rows;
    for (int i = 0; i < columns; ++i) {
      const int from = e->lastY;
      e->StepColumn();
      rows.push_back(e->RowFor(e->writeHeight));
      // The column joins the last sample to this one.
      EXPECT_EQ(TraceRow(*e, e->writeX), std::min(rows.back(), from)) << "column " << e->writeX;
      b->heartProg += b->heartRate / 60 * ECGVisualizer::kStep;
    }
    return rows;
  }
};

TEST_F(FaceAndTraceTest, TraceRowsForNormalFibrillationAndArrest) {
  Body* b = MakeRestingBody();
  ECGVisualizer* e = Trace(b);
  EXPECT_EQ(e->lastY, 20);  // starts in the middle row
  EXPECT_EQ(e->RowFor(0), 20);
  EXPECT_EQ(e->RowFor(1), 40);
  EXPECT_EQ(e->RowFor(-1), 0);

  // A normal rhythm: a flat base line broken by tall beats.
  b->heartRate = 70, b->fibrillationProgress = 0, b->randomFibrillationVariation = 1;
  auto normal = Sweep(e, b, 59);
  const int top = *std::max_element(normal.begin(), normal.end());
  EXPECT_GE(top, 34);
  std::multiset<int> seen(normal.begin(), normal.end());
  EXPECT_GE(seen.count(20), 20u) << "most columns sit on the base line";

  // Fibrillation past 75 shrinks the trace toward flat; at 100 it is flat.
  b->fibrillationProgress = 100;
  for (int row : Sweep(e, b, 30)) EXPECT_EQ(row, 20);

  // Arrest: no heart rate, a flat middle line; a line joins the last sample to it.
  b->fibrillationProgress = 0, b->heartRate = 0;
  for (int row : Sweep(e, b, 30)) EXPECT_EQ(row, 20);

  // Columns left alone fade: opacity 255 × 0.985 per step, truncated.
  ECGVisualizer* f = Trace(b);
  f->followBody = false, f->writeHeight = 0;
  f->StepColumn();
  EXPECT_EQ(f->At(1, 20)[3], 251);
  f->StepColumn();
  EXPECT_EQ(f->At(1, 20)[3], 247);
  EXPECT_EQ(f->At(1, 21)[3], 48);  // the 50 glow of a neighbour, faded twice
}

TEST_F(FaceAndTraceTest, TraceDrawsAtMostThreeColumnsAFrameOfRealTime) {
  Body* b = MakeRestingBody();
  ECGVisualizer* e = Trace(b);
  step(1, 0.02f);  // 0.02 s: not a column yet
  EXPECT_EQ(e->writeX, 0);
  step(1, 0.02f);  // 0.04 s: one column, 0.012 s left
  EXPECT_EQ(e->writeX, 1);
  step(1, 1.0f);  // a long frame counts as 0.1 s: three columns
  EXPECT_EQ(e->writeX, 4);
  e->active = false;
  step(5, 0.05f);
  EXPECT_EQ(e->writeX, 4);
}

TEST_F(FaceAndTraceTest, FaceForMoodsAndPains) {
  Body* b = MakeRestingBody();
  using E = FacialExpression::Expression;
  struct Case {
    const char* what;
    std::function<void(Body&)> set;
    float vy;
    E chosen;
  };
  const std::vector<Case> cases = {
      {"rested", [](Body&) {}, 0, E::Neutral},
      {"pain above 95", [](Body& x) { x.averagePain = 96; }, 0, E::Panic},
      {"falling fast", [](Body&) {}, -2.3f * 20, E::Panic},
      {"pain 70", [](Body& x) { x.averagePain = 70; }, 0, E::Crying},
      {"miserable", [](Body& x) { x.happiness = -100; }, 0, E::Crying},
      {"exhausted", [](Body& x) { x.energy = 9; }, 0, E::Closed},
      {"focused", [](Body& x) { x.focusedLevel = 1; }, 0, E::Focused},
      {"pain 51", [](Body& x) { x.averagePain = 51; }, 0, E::Scared},
      {"bleeding", [](Body& x) { x.totalBleedSpeed = 0.2f; }, 0, E::Scared},
      {"pain 40", [](Body& x) { x.averagePain = 40; }, 0, E::HalfClosed},
      {"cold", [](Body& x) { x.temperature = 31.5f; }, 0, E::HalfClosed},
      {"happy", [](Body& x) { x.happiness = 100; }, 0, E::Happy},
  };
  for (const Case& c : cases) {
    const float pain = b->averagePain, happy = b->happiness, energy = b->energy, focus = b->focusedLevel;
    const float bleed = b->totalBleedSpeed, temp = b->temperature;
    c.set(*b);
    b->standing = true, b->grounded = true;
    EXPECT_EQ(FacialExpression::Choose(*b, c.vy), c.chosen) << c.what;
    b->averagePain = pain, b->happiness = happy, b->energy = energy, b->focusedLevel = focus;
    b->totalBleedSpeed = bleed, b->temperature = temp;
  }
  // Blinking reaches only the calm faces; sleep and water close every face.
  EXPECT_EQ(FacialExpression::Final(*b, E::Neutral, 0.03f), E::HalfClosed);
  EXPECT_EQ(FacialExpression::Final(*b, E::Neutral, 0.07f), E::Closed);
  EXPECT_EQ(FacialExpression::Final(*b, E::Neutral, 0.11f), E::HalfClosed);
  EXPECT_EQ(FacialExpression::Final(*b, E::Happy, 0.03f), E::Happy);
  b->inWater = true;
  EXPECT_EQ(FacialExpression::Final(*b, E::Panic, 3), E::Closed);
  b->inWater = false;
}

TEST_F(FaceAndTraceTest, TheHeadShowsItsFaceOpenMouthAndHealedWounds) {
  Body* b = MakeRestingBody();
  FacialExpression* f = b->face;
  ASSERT_NE(f, nullptr);
  ASSERT_NE(f->head, nullptr);
  ASSERT_EQ(f->eyeList.size(), 8u);
  f->blinkTime = 3;
  step(1);
  EXPECT_EQ(f->head->sprite, f->defaultHead);
  EXPECT_EQ(f->eyes->sprite, f->eyeList[0].front);
  b->eyePanicTime = 5;
  f->blinkTime = 3;
  step(1);
  EXPECT_EQ(f->eyes->sprite, f->eyeList[4].front);
  b->eyePanicTime = 0;
  b->eatTime = 0.5f;
  step(1);
  EXPECT_EQ(f->head->sprite, f->defaultHeadMouth);
  b->eatTime = 0;
  b->disfigured = true;
  f->disfiguredIndex = 1;
  step(1);
  EXPECT_EQ(f->head->sprite, f->disfiguredHead[1]);
  f->disfiguredTimeFullSkin = 301;
  step(1);
  EXPECT_EQ(f->head->sprite, f->disfiguredHeadHeal[1]);
  b->eyeGone = true, b->bothEyesGone = true;
  step(1);
  EXPECT_EQ(f->eyes->sprite, f->eyesGone);
  EXPECT_EQ(f->eyeLightLevel, 0);
}

}  // namespace
