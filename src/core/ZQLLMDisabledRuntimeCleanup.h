#pragma once
// Start-up guard: a retired language-model mode of earlier builds stays off and
// leaves none of its files behind in the data folder.
class ZQLLMDisabledRuntimeCleanup {
 public:
  static constexpr const char* ModeKey = "zq.llm.mode";
  static constexpr const char* Folder = "VDLLM";
  static constexpr const char* Extension = ".vdllm";

  static void Cleanup();
};

