// Rectangle layout of a UI object relative to the rectangle of its parent in the object tree.
//
// The parent rectangle is that of the nearest ancestor's layout: a root Canvas covers the screen;
// an object with a UIRect covers its own rectangle; an object without one passes its parent's
// rectangle through. Lengths in the fields are canvas units (screen pixels ÷ the canvas scale);
// screen rectangles are pixels from the bottom-left corner, Y up. The Transform's own position,
// rotation and scale play no part.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace bb {

class Canvas;

class UIRect : public Component {
    BB_COMPONENT(UIRect, Component)
  public:
    /// Corners of the anchor rectangle as fractions of the parent rectangle.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point of this rectangle that anchoredPosition places, as fractions of its size.
    Vec2 pivot{0.5f, 0.5f};
    /// Pivot offset from the pivot's point on the anchor rectangle.
    Vec2 anchoredPosition{0, 0};
    /// Size beyond the anchor rectangle (with equal anchors: the size itself).
    Vec2 sizeDelta{100, 100};

    Rect ScreenRect() const;
    /// Size in canvas units.
    Vec2 Size() const;
    /// The pivot in screen pixels.
    Vec2 ScreenPosition() const;
    /// Moves the rectangle so that its pivot lies on `pixels`.
    void SetScreenPosition(Vec2 pixels);
    Vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 s) { sizeDelta = s; }
    /// Sets sizeDelta so that Size() becomes `size` with the current anchors.
    void SetSize(Vec2 size);
    bool ContainsScreenPoint(Vec2 pixels) const { return ScreenRect().Contains(pixels); }
    /// Pixels per canvas unit here (1 outside any canvas).
    float ScaleFactor() const;
    /// The nearest canvas at or above this object; nullptr outside any.
    Canvas* GetCanvas() const;

    /// The screen rectangle that `object` lays its children out in, and its canvas scale.
    static Rect LayoutOf(const GameObject& object, float* scale = nullptr);

  private:
    Rect Place(const Rect& parent, float scale) const;
    Rect ParentRect(float* scale) const;
};

}  // namespace bb
