/*
 * Rounds a bar's fill to whole texture pixels once per frame: owners store the wanted fill, and
 * Update passes the rounded value on to the image.
 */
#include "player/FilledImagePP.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiImage.h"

void FilledImagePP::Awake() { img = GetComponent<eng::ui::Image>(); }

// With 8 pixels a fill of 0.33 gives 2.64, rounds to 3 and shows 0.375, while 0.3125 gives exactly
// 2.5 and goes to the even 2, so 0.25. A fill that is not finite shows as empty.
float FilledImagePP::Snap(float fill, int pixels) {
  const float d = pixels > 1 ? static_cast<float>(pixels) : 1.0f;
  const float f = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
  return eng::RoundHalfEvenF(f * d) / d;
}

void FilledImagePP::Update() {
  if (!img) return;
  if (!img->sprite || !img->sprite->texture) {
    // A plain-colour bar has no pixels to snap to; it still shows its fill.
    img->SetFillAmount(fillAmount);
    return;
  }
  const eng::Texture& t = *img->sprite->texture;
  const int n = img->fillMethod == eng::ui::Image::FillMethod::Vertical ? t.height() : t.width();
  img->SetFillAmount(Snap(fillAmount, n));
}

void FilledImagePP::SetFill(eng::ui::Image* image, float fill) {
  if (!image) return;
  if (auto* pp = image->GetComponent<FilledImagePP>()) pp->fillAmount = fill;
  else image->SetFillAmount(fill);
}
