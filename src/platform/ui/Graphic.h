// Drawable UI elements: a base with colour and hit flag, images and text labels.
// Nothing here draws; a renderer reads these fields (see EventSystem::DrawList).
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace bb {

/// Something a renderer draws over its object's rectangle; with raycastTarget it also takes
/// pointer presses. A bare Graphic draws nothing and serves as an invisible hit area.
class Graphic : public Behaviour {
    BB_COMPONENT(Graphic, Behaviour)
  public:
    Color color;
    bool raycastTarget = true;

    /// The rectangle of its object.
    Rect ScreenRect() const;
};

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

/// A plain colour, or the tile named by `sprite`, partly filled by fillAmount.
class Image : public Graphic {
    BB_COMPONENT(Image, Graphic)
  public:
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    /// Share shown, 0..1 (Horizontal from the left, Vertical from the bottom, Radial360
    /// clockwise from the top); ignored with FillMethod::None.
    float fillAmount = 1;

    void SetFillAmount(float amount);
    float FillAmount() const;
};

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
    BB_COMPONENT(Text, Graphic)
  public:
    std::string text;
    int fontSize = 14;  // pixels at canvas scale 1
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }
};

}  // namespace bb
