#include "core/RangeF.h"

#include "engine/core/Random.h"

float RangeF::RandomFromRange() const { return eng::Random::Range(min, max); }
