#pragma once
// The port's throwable bomb. Its catalogue row; the bomb's fuse, blast and
// flight belong to the port additions and are built with them.
#include <memory>

class ItemInfo;

class ZQTealmarkItem {
 public:
  static std::unique_ptr<ItemInfo> CreateInfo();
};
