// Draws the UI layer's graphics (images, fills, text, pressed buttons) in their draw order.
#pragma once

#include <vector>

#include "platform/ui/Rect.h"

namespace bb {

class Draw2D;
class Engine;
class TextRenderer;

/// Draws EventSystem::DrawList() of `engine`; nothing when it has no UI.
void DrawUi(Engine& engine, Draw2D& out, TextRenderer& text);
/// The screen rectangles of the UI drawn now, but for panel-wide backdrops and flashes.
std::vector<Rect> UiFootprint(Engine& engine);

}  // namespace bb
