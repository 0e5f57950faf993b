#pragma once
// "WorldDebug": a small layer with blocks and liquids for headless looks at
// the grid (vessrin --headless --scene WorldDebug --screenshot out.png).
namespace world_debug {
constexpr const char* kSceneName = "WorldDebug";
void RegisterScene();
}  // namespace world_debug
