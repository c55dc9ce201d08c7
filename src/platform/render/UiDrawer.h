// Draws the UI layer's graphics (images, fills, text, pressed buttons) in their draw order.
#pragma once

namespace bb {

class Draw2D;
class Engine;
class TextRenderer;

/// Draws EventSystem::DrawList() of `engine`; nothing when it has no UI.
void DrawUi(Engine& engine, Draw2D& out, TextRenderer& text);

}  // namespace bb
