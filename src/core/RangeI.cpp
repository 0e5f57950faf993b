#include "core/RangeI.h"

#include "engine/core/Random.h"

int RangeI::RandomFromRange() const { return eng::Random::Range(min, max); }
