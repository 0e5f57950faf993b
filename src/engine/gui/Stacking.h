#pragma once
// What is on top: one rule for everything drawn. An open modal surface (an
// immediate-mode window or a retained panel) takes the pointer, hover and keys
// of everything beneath it; a panel takes the pointer where it lies, so the
// world behind it is neither hovered nor clicked.
//
// Layers are plain numbers, higher on top. What declares no layer is at 0, so a
// modal covers everything that has not declared itself above it, whatever its
// GUI depth or canvas order; the world lies beneath every layer.
// The GUI pass skips covered components for input, draws them beneath the
// uncovered ones without hover, or hides them under a retained modal that
// covers the screen (the GUI pass draws after the retained UI); the event
// system drops covered hits.
#include <climits>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class Component;
class GameObject;
class Object;

class Stacking {
 public:
  static constexpr int kAlwaysOnTop = INT_MAX;

  struct Modal {
    std::string name;
    int layer = 1;
    std::function<bool()> open;  // while it answers true the surface is on top
    Handle<Component> owner;     // the immediate-mode component drawing it (if any)
    Handle<GameObject> root;     // the retained objects that belong to it (if any)
    // The immediate-mode GUI beneath it is not drawn (a retained surface that
    // covers the screen; the GUI pass would draw over it).
    bool hidesGui = false;
  };
  struct Panel {
    std::string name;
    int layer = 1;
    std::function<bool(Vector2 screenPoint)> contains;  // pixels from the bottom-left
  };

  // Both replace an entry of the same name.
  static void AddModal(Modal m);
  static void AddPanel(Panel p);
  static void Remove(std::string_view name);

  // The declared layer of an immediate-mode component or a retained object
  // (children take their nearest ancestor's).
  static void SetLayer(const Object* o, int layer);
  static int LayerOf(const Component* guiComponent);
  static int LayerOf(const GameObject* go);

  // The topmost open modal; nullptr when none is open.
  static const Modal* Top();
  // An immediate-mode component beneath the top modal.
  static bool Covered(const Component* guiComponent);
  // A retained object beneath the top modal.
  static bool Covered(const GameObject* go);
  // Whether the world's pointer is taken at this screen point (pixels from the
  // bottom-left): a modal is open, a panel lies there, or an immediate-mode
  // control the GUI drew last lies there.
  static bool PointerTaken(Vector2 screenPoint);
  // The panel or GUI control taking the point ("" when the world has it).
  static std::string TakerAt(Vector2 screenPoint);

  static void Reset();
};

}  // namespace eng
