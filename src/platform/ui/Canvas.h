// The root of a UI tree: fills the screen and scales its content from a reference resolution.
#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace bb {

/// A root canvas (one with no canvas above it) covers the whole screen; its children lay out in
/// canvas units, which are pixels × ScaleFactor. Root canvases draw in sortingOrder (ties: the
/// order they were created in); a canvas nested in another is an ordinary rectangle of it.
class Canvas : public Component {
    BB_COMPONENT(Canvas, Component)
  public:
    Vec2 referenceResolution{1280, 720};
    /// 0 scales with the width, 1 with the height; between them, blended in log space.
    float matchWidthOrHeight = 0.5f;
    /// Scales by the smaller of the width and height ratios instead, so that a layout made for
    /// the reference resolution is whole on every screen shape (match is then ignored).
    bool expand = false;
    int sortingOrder = 0;

    /// Pixels per canvas unit, from the root canvas above (or at) this one, times the
    /// player's UI scale.
    float ScaleFactor() const;
    /// The player's UI scale (settings: video.ui_scale), for every canvas of the process.
    static void SetUserScale(float scale);
    static float UserScale();
    bool IsRootCanvas() const;
    const Canvas& RootCanvas() const;

    void Awake() override;
};

}  // namespace bb
