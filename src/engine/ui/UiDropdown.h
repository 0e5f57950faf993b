#pragma once
// A dropdown: shows the chosen option; a click opens a list of the options
// above everything else, with a full-screen blocker that closes it when
// pressed outside. Choosing an item sets the value and closes the list.
#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/core/Handle.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiSelectable.h"

namespace eng::ui {

class Text;
class Image;

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  struct OptionData {
    std::string text;
    SpritePtr image;
  };
  Text* captionText = nullptr;
  Image* captionImage = nullptr;
  std::vector<OptionData> options;
  UiEvent<int> onValueChanged;
  // Look of the built list.
  float itemHeight = 30;
  int maxVisibleItems = 8;
  Color listColor{0.12f, 0.12f, 0.14f, 0.96f};
  Color itemColor{0.2f, 0.2f, 0.24f, 1};
  Color selectedItemColor{0.26f, 0.4f, 0.7f, 1};
  Color itemTextColor = Color::white();
  // Rects the open list must leave uncovered (the owner's own buttons): it opens on the
  // side with more room and shows only the rows that fit there.
  std::vector<Handle<RectTransform>> keepClear;

  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  void RefreshShownValue();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& opts);
  void ClearOptions();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  GameObject* listObject() const { return list_.get(); }

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 private:
  void Set(int v, bool notify);
  Handle<GameObject> list_, blocker_;
  int value_ = 0;
};

}  // namespace eng::ui
