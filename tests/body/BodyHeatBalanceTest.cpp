// The body's heat balance over minutes of play: the game's body and its data
// standing on a floor, at rest, walking and working out in mild, hot and cold
// air. Metabolism, exertion and workouts add heat; the air and sweat take it
// away, so a mild room keeps the body near 37 C and only the air's own heat
// or cold moves it far.
#include <gtest/gtest.h>

#include "MovementFixture.h"

namespace {

class BodyHeatBalanceTest : public movetest::MovementTest {
 protected:
  enum class Load { Rest, Walk, Squats };
  Body* SpawnCharacter(int charType) {
    Body* b = BodyTemplate::CreateBody(charType, {0, kFloor + 1.5f});
    step(1);
    b->hunger = 100, b->thirst = 100, b->weightOffset = 0, b->happiness = 0, b->energy = 100;
    Place(b, 0, kFloor);
    frames(90);
    return b;
  }
  // Plays `minutes` of the load as a player would: walking three seconds each
  // way, or starting a new set of squats whenever the last one has ended.
  void Play(Body* b, Load load, float minutes) {
    float t = 0;
    seconds(minutes * 60, [&] {
      t += 1.0f / 60;
      if (load == Load::Walk) b->moveDir = {static_cast<int>(t / 3) % 2 == 0 ? 1.0f : -1.0f, 0};
      if (load == Load::Squats && !b->exercising) b->StartRoutine(b->DoWorkout(Body::WorkoutType::Squats));
    });
  }
};

TEST_F(BodyHeatBalanceTest, MildAirKeepsTheBodyOutOfHyperthermiaWhileHotAndColdAirStillMoveIt) {
  struct Case {
    const char* name;
    Load load;
    float air;
    float low, high;  // the body's temperature after three minutes
  };
  // 24 C is a mild room for a naked body: its metabolism alone would hold it at
  // 24 + 0.04 / 0.003 = 37.3 C. The game's own marks: "warm" above 38, "hot"
  // above 39, "very hot" above 40.25; "chilly" below 35.5.
  const Case cases[] = {
      {"rest in mild air", Load::Rest, 24, 36.8f, 37.5f},
      {"rest in cool air: shivering holds it", Load::Rest, 18, 36.3f, 37},
      {"walking in mild air", Load::Walk, 24, 38, 39.5f},
      {"squats in mild air", Load::Squats, 24, 38, 40},
      {"rest in hot air", Load::Rest, 45, 38.5f, 41},
      {"rest in cold air", Load::Rest, 0, 25, 35.5f},
  };
  for (int charType : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", character " + std::to_string(charType));
      world->ambientTemperature = c.air;
      Body* b = SpawnCharacter(charType);
      Play(b, c.load, 3);
      EXPECT_GE(b->temperature, c.low);
      EXPECT_LE(b->temperature, c.high);
      if (c.load != Load::Rest) {
        EXPECT_GT(b->wetness, 10);  // sweat carried the work's heat away
      }
      eng::Engine::DestroyImmediate(b->gameObject());
    }
  }
}

}  // namespace
