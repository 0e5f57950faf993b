#pragma once
// The items' pictures: small pixel-art shapes from data/items/pictures.json,
// coloured per item and drawn at the tiles' scale. A liquid container's shape
// has a window whose rows fill from the bottom with its contents' colour.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

class ItemPictures {
 public:
  static constexpr const char* kFile = "items/pictures.json";

  // The picture of an id (an empty window for liquid containers); an id with
  // no entry gets a plain crate in its catalogue category's colour.
  static eng::SpritePtr Get(const std::string& id);
  // The picture with `filledRows` rows of its liquid window in `liquid`.
  static eng::SpritePtr Get(const std::string& id, int filledRows, eng::Color liquid);
  // Only the filled rows of that picture's window, the same size and place (null when none are filled).
  static eng::SpritePtr GetFill(const std::string& id, int filledRows, eng::Color liquid);
  // The id's picture drawn in its shape's variant ("<shape>.<variant>" in the
  // shapes, e.g. a gun's slide pulled back); the plain picture when there is none.
  static eng::SpritePtr GetVariant(const std::string& id, const std::string& variant);
  // Rows of the id's liquid window (0 when it has none).
  static int WindowRows(const std::string& id);
  // Window rows that show `fill` (0..1): none only when empty, all only when full.
  static int RowsFor(const std::string& id, float fill);
  // The drawn colour of a liquid id (the registry's, else the pictures' own).
  static eng::Color LiquidColor(const std::string& liquidId);
  // The picture's size in world units.
  static eng::Vector2 Size(const std::string& id);
  static bool HasEntry(const std::string& id);

  // Pixel rows in the pictures' letters (a, b, c, then e, f, g for colours 4 to
  // 6; o, h, d, w, k as for items; L in the second colour), for pictures that
  // are not items (the world objects'). Null when the rows are empty.
  static eng::SpritePtr DrawRows(const std::vector<std::string>& rows, const std::vector<eng::Color>& colors,
                                 float pixelsPerUnit);
  // "#rrggbb", or nothing.
  static std::optional<eng::Color> HexColor(const std::string& text);
};
