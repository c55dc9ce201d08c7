// UI drawing: images as colour or atlas tiles with their fill, text baked at the canvas scale,
// buttons with a bevel that sinks while pressed.
#include "platform/render/UiDrawer.h"

#include <cmath>
#include <set>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Atlas.h"
#include "platform/render/Draw2D.h"
#include "platform/render/TextRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIRect.h"

namespace bb {
namespace {

int SpriteTile(const std::string& sprite) {
    if (sprite.empty())
        return -1;
    if (auto t = ParseTile(sprite))
        return int(*t);
    static std::set<std::string> warned;
    if (warned.insert(sprite).second)
        Log::Warning("UI image sprite '" + sprite + "' is no tile (known: " + TileNames() + ")");
    return -1;
}

// The button on the graphic's object or the nearest one above it (a label inside a button).
const Button* OwningButton(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (auto* b = t->GetGameObject().GetComponent<Button>())
            return b;
    }
    return nullptr;
}

// A tile image follows its object's turn about the view axis, to the nearest quarter.
int QuarterTurns(const Image& image) {
    const float z = image.GetTransform().EulerAngles().z;
    return int(std::lround(z / 90.0f));
}

void DrawImage(Draw2D& out, const Image& image, const Rect& r, const Color& c, float scale) {
    int tile = SpriteTile(image.sprite);
    float amount = image.FillAmount();
    switch (image.fillMethod) {
        case FillMethod::None:
            if (tile >= 0)
                out.DrawTile(r, Tile(tile), c, QuarterTurns(image));
            else
                out.DrawRect(r, c);
            break;
        case FillMethod::Horizontal:
            out.DrawHorizontalFill(r, amount, c, tile);
            break;
        case FillMethod::Vertical:
            out.DrawVerticalFill(r, amount, c, tile);
            break;
        case FillMethod::Radial360:
            out.DrawRadialFill(r, amount, c, tile);
            break;
    }
    const Button* button = image.GetComponent<Button>();
    if (!button || image.fillMethod != FillMethod::None || tile >= 0)
        return;
    // A raised face: light top edge and dark lower lip; pressed, the lip moves to the top.
    float lip = std::max(2.0f, std::round(4 * scale)),
          light = std::max(1.0f, std::round(2 * scale));
    Color shadow(0, 0, 0, 0.35f * c.a), shine(1, 1, 1, 0.22f * c.a);
    if (button->IsPressed()) {
        out.DrawRect({r.x, r.y + r.height - lip, r.width, lip}, shadow);
    } else {
        out.DrawRect({r.x, r.y, r.width, lip}, shadow);
        out.DrawRect({r.x, r.y + r.height - light, r.width, light}, shine);
    }
}

void DrawLabel(Draw2D& out, TextRenderer& text, const Text& label, Rect r, const Color& c,
               float scale) {
    TextStyle style;
    style.size = float(label.fontSize) * scale;
    style.color = c;
    style.bold = label.bold;
    style.wrap = true;
    int a = static_cast<int>(label.alignment);
    style.horizontal = static_cast<HAlign>(a % 3);
    style.vertical = static_cast<VAlign>(a / 3);
    if (const Button* b = OwningButton(label.GetGameObject()); b && b->IsPressed())
        r.y -= std::max(1.0f, std::round(2 * scale));  // the label sinks with the face
    text.Draw(out, label.text, r, style);
}

// A bright ring with a dark rim just outside the focused widget reads on light and dark faces.
void DrawFocus(const Selectable& focused, Draw2D& out) {
    const auto* rect = focused.GetComponent<UIRect>();
    if (!rect)
        return;
    float scale = 1;
    UIRect::LayoutOf(focused.GetGameObject(), &scale);
    const float t = std::max(2.0f, std::round(4 * scale));
    auto grown = [](Rect r, float by) {
        return Rect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
    };
    const Rect face = rect->ScreenRect();
    out.DrawFrame(grown(face, 2 * t), t, Color(0.08f, 0.08f, 0.1f, 0.9f));
    out.DrawFrame(grown(face, t), t, Color(1.0f, 0.86f, 0.3f, 1));
}

}  // namespace

std::vector<Rect> UiFootprint(Engine& engine) {
    std::vector<Rect> shown;
    auto* events = engine.GetSystem<EventSystem>();
    auto* input = engine.GetSystem<InputSystem>();
    if (!events || !input)
        return shown;
    // Backdrops of whole panels and flashes cover everything; they are no place to keep clear.
    const float screen = float(input->screenWidth) * float(input->screenHeight);
    for (const UIDrawItem& item : events->DrawList()) {
        if (item.color.a > 0.05f && item.rect.width * item.rect.height < 0.5f * screen)
            shown.push_back(item.rect);
    }
    return shown;
}

void DrawUi(Engine& engine, Draw2D& out, TextRenderer& text) {
    // Both must already exist: the screen size lives in the input registry, and a system added
    // while the engine walks its systems is not safe.
    auto* events = engine.GetSystem<EventSystem>();
    if (!events || !engine.GetSystem<InputSystem>())
        return;
    // The focus ring goes right after the focused widget's own graphics: what is drawn over
    // the widget (a badge, a panel) stays over its ring too.
    const Selectable* focused = events->Focused();
    bool inFocused = false, ringDrawn = false;
    for (const UIDrawItem& item : events->DrawList()) {
        const GameObject& object = item.graphic->GetGameObject();
        const bool mine = focused && (&object == &focused->GetGameObject() ||
                                      object.GetTransform().IsChildOf(focused->GetTransform()));
        if (inFocused && !mine && !ringDrawn) {
            DrawFocus(*focused, out);
            ringDrawn = true;
        }
        inFocused = mine;
        if (item.color.a <= 0 || item.rect.width <= 0 || item.rect.height <= 0)
            continue;
        float scale = 1;
        UIRect::LayoutOf(object, &scale);
        if (auto* image = dynamic_cast<const Image*>(item.graphic))
            DrawImage(out, *image, item.rect, item.color, scale);
        else if (auto* label = dynamic_cast<const Text*>(item.graphic))
            DrawLabel(out, text, *label, item.rect, item.color, scale);
    }
    if (focused && !ringDrawn)
        DrawFocus(*focused, out);
}

}  // namespace bb
