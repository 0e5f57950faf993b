#pragma once
// The menu scene "PreGen": a camera, the menu canvas with its controller
// PreRunScript, the content warning and the basic-course warning.
namespace pregen {

inline constexpr const char* kSceneName = "PreGen";
void RegisterScene();

}  // namespace pregen
