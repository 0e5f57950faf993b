#include "core/RangeF.h"

#include "engine/Random.h"

float RangeF::RandomFromRange() const { return eng::Random::Range(min, max); }
