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
class Selectable;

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

    /// Delivers this frame's pointer changes and the gamepad's moves of the focus;
    /// Input::BeginFrame calls it.
    void Process();

    // --- gamepad focus (EventSystemFocus.cpp) ----------------------------------------------
    // The d-pad moves a focus between the Selectables a press could reach now (shown,
    // interactable, not under another panel), A presses the focused one as a pointer would
    // (GamepadPointerId) and releases it, so its click, its down handlers and its pressed look
    // all follow; on a slider d-pad left and right change the value. The focus shows from the
    // first d-pad or A press and hides when the mouse or a touch is used; a focus that stops
    // being reachable moves to the first reachable Selectable. Start asks for it too (a pause
    // panel opens focused); the triggers, the sticks and a locked pointer put it away. In menus
    // the left stick steers the focus as the d-pad does. A direction held on a slider repeats
    // after RepeatDelay every RepeatInterval (real seconds); moving between widgets does not.

    static constexpr float RepeatDelay = 0.4f;
    static constexpr float RepeatInterval = 0.08f;
    /// Set by the game while a menu or a panel is what the pad plays: the sticks then steer
    /// the focus instead of the view.
    bool sticksSteerFocus = false;

    /// The focused Selectable while the focus shows, else nullptr.
    Selectable* Focused() const;
    /// Shows the focus on `selectable` (nullptr hides it).
    void SetFocus(Selectable* selectable);
    /// Selectables a press could reach now, in draw order.
    std::vector<Selectable*> Focusable() const;

  private:
    struct Press {
        Ref<GameObject> press, click, drag;
        Vec2 pressPosition{0}, lastPosition{0}, position{0};
    };
    /// Shown root canvases, back to front.
    std::vector<Canvas*> RootCanvases() const;
    template <class Fn>
    void Walk(Fn&& fn) const;
    void Down(int id, Vec2 position);
    void FlushDrag(int id, Press& p);
    void Up(int id, Vec2 position);
    /// Enter and exit events as the mouse moves from one object to another.
    void Hover();
    void Navigate();
    void MoveFocus(Vec2 direction);
    /// The direction the d-pad (or, in menus, the left stick) holds: 0 none, 1 up, 2 down,
    /// 3 left, 4 right.
    int HeldDirection() const;

    void DropFocus();

    Ref<Selectable> focused_;
    bool focusWanted_ = false;
    bool focusPressed_ = false;
    int heldDirection_ = 0;
    float heldFor_ = 0;
    float repeatAt_ = 0;

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;
    std::map<int, Press> presses_;
    Ref<GameObject> hovered_;
};

}  // namespace bb
