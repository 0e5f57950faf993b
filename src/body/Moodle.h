#pragma once
// One status icon of the row: drops into place, fades in and, when critical, bobs and flashes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {
class Image;
}

class Moodle : public eng::Component {
 public:
  std::string type;  // icon name + level, identifies the icon across rebuilds
  bool doWarningFlash = false;
  eng::ui::Image* img = nullptr;
  eng::ui::Image* img2 = nullptr;
  eng::ui::Image* flash = nullptr;
  float unTransparentTime = 0;
  bool isSide = false;
  eng::Color levelColour = eng::Color::white();  // our backgrounds are one white sprite tinted by level

  void Start() override;
  void Update() override;

 private:
  void ApplyColours();
};
