#pragma once
// A widget marker whose pointer enter and exit do nothing; kept so that
// widgets carrying it resolve.
#include "engine/core/Component.h"

class UIHoverDescription : public eng::Component {};
