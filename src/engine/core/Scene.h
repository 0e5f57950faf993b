#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return LiveRoots(); }
  bool persistent() const { return persistent_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  // The roots in order. A removed root leaves a hole (null) that the next
  // read through here closes: removing many roots one by one from the front
  // would otherwise shift the rest each time.
  std::vector<std::unique_ptr<GameObject>>& LiveRoots() const;
  std::string name_;
  bool persistent_ = false;
  mutable std::vector<std::unique_ptr<GameObject>> roots_;
  mutable size_t rootHoles_ = 0;
};

}  // namespace eng
