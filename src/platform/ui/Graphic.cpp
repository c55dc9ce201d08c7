// Declared fields of the UI graphics.
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UIRect.h"

namespace bb {

// Registers the graphics' fields by name, finds a graphic's rectangle and keeps an image's fill
// share in range. The rectangle is worked out anew on each call, so it follows any change to the
// layout above it.
BB_REFLECT(Graphic) {
    r.Field("color", &Graphic::color);
    r.Field("raycastTarget", &Graphic::raycastTarget);
}

// Goes through LayoutOf rather than the object's own UIRect, so a graphic without one takes the
// rectangle of its nearest laid-out ancestor.
Rect Graphic::ScreenRect() const {
    return UIRect::LayoutOf(GetGameObject());
}

BB_REFLECT(Image) {
    r.Field("sprite", &Image::sprite);
    r.Enum("fillMethod", &Image::fillMethod,
           {{"None", FillMethod::None},
            {"Horizontal", FillMethod::Horizontal},
            {"Vertical", FillMethod::Vertical},
            {"Radial360", FillMethod::Radial360}});
    r.Field("fillAmount", &Image::fillAmount);
}

void Image::SetFillAmount(float amount) {
    fillAmount = Math::Clamp01(amount);
}
float Image::FillAmount() const {
    return Math::Clamp01(fillAmount);
}

BB_REFLECT(Text) {
    r.Field("text", &Text::text);
    r.Field("fontSize", &Text::fontSize);
    r.Enum("alignment", &Text::alignment,
           {{"UpperLeft", TextAnchor::UpperLeft},
            {"UpperCenter", TextAnchor::UpperCenter},
            {"UpperRight", TextAnchor::UpperRight},
            {"MiddleLeft", TextAnchor::MiddleLeft},
            {"MiddleCenter", TextAnchor::MiddleCenter},
            {"MiddleRight", TextAnchor::MiddleRight},
            {"LowerLeft", TextAnchor::LowerLeft},
            {"LowerCenter", TextAnchor::LowerCenter},
            {"LowerRight", TextAnchor::LowerRight}});
    r.Field("bold", &Text::bold);
}

}  // namespace bb
