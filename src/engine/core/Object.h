#pragma once
// Base of scene objects and components: a name, an id and a life record for handles.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Handle.h"

namespace eng {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t instanceId() const { return id_; }
  const std::shared_ptr<LifeToken>& life() const { return life_; }
  // True once Destroy was requested; the object still exists until the frame's
  // destroy point.
  bool pendingDestroy() const { return pendingDestroy_; }

 protected:
  friend class Engine;
  friend class GameObject;
  void MarkDead() { life_->object = nullptr; }
  bool pendingDestroy_ = false;

 private:
  uint64_t id_;
  std::shared_ptr<LifeToken> life_;
};

template <class T>
Handle<T>::Handle(T* p) {
  if (p) {
    life_ = static_cast<const Object*>(p)->life();
    obj_ = p;
  }
}

}  // namespace eng
