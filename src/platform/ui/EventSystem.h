// Routes pointer input to UI objects and keeps the draw order of the UI.
//
// One per engine (an EngineSystem), made by the first Canvas. It runs inside Input::BeginFrame,
// right after the frame's input is read, so pointer handlers run before Update. For each pointer
// change in order: a press goes to the topmost UI object under the pointer (root canvases by
// sortingOrder, then tree order; later drawn is on top; only active objects with an enabled
// raycast-target Graphic count), or to its nearest ancestor with a down (else click) handler.
// That object keeps the pointer: it gets the drags (one per frame the pointer moved) and the
// release of that pointer id wherever the pointer is by then. A click follows the release when
// the pointer is over the same click handler that it pressed.
#pragma once

#include <map>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/ui/Rect.h"

namespace bb {

class Canvas;
class Graphic;

/// One graphic to draw, back to front: its rectangle and colour (tinted by a widget on its
/// object).
struct UIDrawItem {
    Graphic* graphic;
    Rect rect;
    Color color;
};

class EventSystem : public EngineSystem {
  public:
    explicit EventSystem(Engine& engine);
    /// The event system of `engine`, added on first use.
    static EventSystem& Of(Engine& engine);
    static EventSystem& Current();

    /// True when a raycast-target UI element lies under the screen point.
    static bool IsPointerOverUI(Vec2 position);

    void Register(Canvas* canvas);
    /// The object of the topmost hit graphic, or nullptr over no UI.
    GameObject* Raycast(Vec2 position) const;
    /// The object a press at `position` would go to (a down, else a click handler), or nullptr
    /// where the press would reach no handler (no UI, or only labels and pictures).
    GameObject* PressReceiver(Vec2 position) const;
    /// Every hit object, topmost first.
    std::vector<GameObject*> RaycastAll(Vec2 position) const;
    /// Visible graphics back to front.
    std::vector<UIDrawItem> DrawList() const;
    /// The object holding a pointer's press, while it is down.
    GameObject* PressTarget(int pointerId) const;

    /// Delivers this frame's pointer changes; Input::BeginFrame calls it.
    void Process();

  private:
    struct Press {
        Ref<GameObject> press, click, drag;
        Vec2 pressPosition{0}, lastPosition{0}, position{0};
    };
    template <class Fn>
    void Walk(Fn&& fn) const;
    void Down(int id, Vec2 position);
    void FlushDrag(int id, Press& p);
    void Up(int id, Vec2 position);
    /// Enter and exit events as the mouse moves from one object to another.
    void Hover();

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::map<int, Press> presses_;
    Ref<GameObject> hovered_;
};

}  // namespace bb
