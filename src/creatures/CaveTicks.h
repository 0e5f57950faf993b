#pragma once
// Marks a cave tick, the small crawler a tick spawner releases.
#include "engine/core/Component.h"

class CaveTicks : public eng::Component {};
