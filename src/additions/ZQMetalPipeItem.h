#pragma once
// The port's metal pipe. Its catalogue row; the row's swing is whatever use
// action is registered for "metalpipe" in ItemActions.
#include <memory>

class ItemInfo;

class ZQMetalPipeItem {
 public:
  static std::unique_ptr<ItemInfo> CreateInfo();
};
