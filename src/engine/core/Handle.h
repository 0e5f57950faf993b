#pragma once
// Weak handles: a Handle<T> tells whether the object it was made from still
// exists. Every engine object owns a shared "life" record; destruction clears it.
#include <memory>

namespace eng {

class Object;

struct LifeToken {
  Object* object = nullptr;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT
  Handle(T* p);               // NOLINT: defined in Object.h
  T* get() const { return life_ && life_->object ? static_cast<T*>(obj_) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { life_.reset(); obj_ = nullptr; }

 private:
  std::shared_ptr<LifeToken> life_;
  T* obj_ = nullptr;
};

}  // namespace eng
