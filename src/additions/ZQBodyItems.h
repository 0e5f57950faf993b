#pragma once
// What a body carries, for the port's starting items.
#include <string_view>

class Body;

// True when an item of `id` (compared ignoring case) is in one of the body's slots, worn or in a container.
bool ZQBodyCarriesItem(Body* body, std::string_view id);
