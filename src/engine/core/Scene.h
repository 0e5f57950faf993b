#pragma once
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
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  bool persistent() const { return persistent_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  bool persistent_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace eng
