// The gamepad's focus on the UI: d-pad moves between reachable Selectables, A presses.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"

namespace bb {
namespace {

Rect ScreenRectOf(const Selectable& s) {
    if (const auto* rect = s.GetComponent<UIRect>())
        return rect->ScreenRect();
    return Rect{};
}

Vec2 CentreOf(const Selectable& s) {
    return ScreenRectOf(s).Center();
}

template <class Fn>
void VisitSelectables(GameObject& object, Fn& fn) {
    if (!object.ActiveInHierarchy())
        return;
    for (auto& c : object.Components()) {
        if (auto* s = dynamic_cast<Selectable*>(c.get()))
            fn(*s);
    }
    for (Transform* child : object.GetTransform().Children())
        VisitSelectables(child->GetGameObject(), fn);
}

}  // namespace

Selectable* EventSystem::Focused() const {
    return focusWanted_ ? focused_.Get() : nullptr;
}

void EventSystem::SetFocus(Selectable* selectable) {
    if (Selectable* old = focused_.Get(); old && old != selectable)
        old->SetFocused(false);
    focused_ = selectable;
    focusWanted_ = selectable != nullptr;
    if (selectable)
        selectable->SetFocused(true);
}

void EventSystem::DropFocus() {
    if (Selectable* s = focused_.Get())
        s->SetFocused(false);
    focused_ = nullptr;
    focusWanted_ = false;
}

std::vector<Selectable*> EventSystem::Focusable() const {
    std::vector<Selectable*> out;
    auto take = [&](Selectable& s) {
        if (!s.IsInteractable())
            return;
        const Rect r = ScreenRectOf(s);
        // Under another panel, or covered where a press would land: not reachable.
        if (r.width > 0 && r.height > 0 && PressReceiver(r.Center()) == &s.GetGameObject())
            out.push_back(&s);
    };
    for (Canvas* c : RootCanvases())
        VisitSelectables(c->GetGameObject(), take);
    return out;
}

void EventSystem::MoveFocus(Vec2 direction) {
    Selectable* from = focused_.Get();
    if (!from)
        return;
    const int axis = direction.x != 0 ? 0 : 1;
    const bool forward = (axis == 0 ? direction.x : direction.y) > 0;
    // A rectangle's extent along the direction, growing the way it points, and across it.
    auto along = [&](const Rect& r) {
        const float lo = axis == 0 ? r.x : r.y, size = axis == 0 ? r.width : r.height;
        return forward ? Vec2(lo, lo + size) : Vec2(-lo - size, -lo);
    };
    auto across = [&](const Rect& r) {
        return axis == 0 ? Vec2(r.y, r.y + r.height) : Vec2(r.x, r.x + r.width);
    };
    const Rect start = ScreenRectOf(*from);
    const Vec2 startAlong = along(start), startAcross = across(start);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Focusable()) {
        if (s == from)
            continue;
        const Rect r = ScreenRectOf(*s);
        const Vec2 a = along(r), c = across(r);
        // Ahead: its centre beyond the focused one's, and reaching past its far edge.
        if (a.x + a.y <= startAlong.x + startAlong.y + 2 || a.y <= startAlong.y)
            continue;
        // Edge to edge, so a wide row just below a tab is nearer than a button in line far off.
        const float gap = std::max(0.0f, a.x - startAlong.y);
        const float aside =
            std::max(0.0f, std::max(c.x, startAcross.x) - std::min(c.y, startAcross.y));
        if (gap + aside < bestScore) {
            bestScore = gap + aside;
            best = s;
        }
    }
    if (best)
        SetFocus(best);
}

int EventSystem::HeldDirection() const {
    const InputSystem& input = InputSystem::Of(engine_);
    auto state = [&](GamepadButton b) { return input.GamepadButtonState(b); };
    constexpr GamepadButton kPad[] = {GamepadButton::DpadUp, GamepadButton::DpadDown,
                                      GamepadButton::DpadLeft, GamepadButton::DpadRight};
    // The newest press wins over a direction still held from before.
    int held = 0;
    for (int i = 0; i < 4; ++i) {
        if (input.IsDown(state(kPad[i])))
            return i + 1;
        if (!held && state(kPad[i]).held)
            held = i + 1;
    }
    if (held || !sticksSteerFocus)
        return held;
    const Vec2 stick = input.GamepadNow().leftStick;
    constexpr float kTilt = 0.5f;
    if (std::max(std::abs(stick.x), std::abs(stick.y)) < kTilt)
        return 0;
    if (std::abs(stick.y) >= std::abs(stick.x))
        return stick.y > 0 ? 1 : 2;
    return stick.x < 0 ? 3 : 4;
}

void EventSystem::Navigate() {
    InputSystem& input = InputSystem::Of(engine_);
    const GamepadReading& pad = input.GamepadNow();
    auto down = [&](GamepadButton b) { return input.IsDown(input.GamepadButtonState(b)); };
    if (focusPressed_ && !input.GamepadButtonState(GamepadButton::A).held) {
        focusPressed_ = false;
        Selectable* s = focused_.Get();
        Up(GamepadPointerId, s ? CentreOf(*s) : Vec2(-1));
    }
    // The mouse or a finger took over, or the pad is playing (aiming, looking, walking with a
    // locked pointer): the focus goes until the d-pad, A or Start ask for it again.
    const bool mouse = input.MouseDelta() != Vec2(0) || !input.Transitions().empty();
    const bool sticks =
        !sticksSteerFocus && (pad.leftStick != Vec2(0) || pad.rightStick != Vec2(0));
    const bool playing = input.GamepadRightTrigger().held || input.PadActionState(Action::Aim, 0) ||
                         sticks || input.cursorLock == CursorLockMode::Locked;
    if ((mouse || playing) && !focusPressed_)
        DropFocus();

    // A key or pad button being bound is only that.
    const int held = input.rebinding ? 0 : HeldDirection();
    const bool pressed = held != 0 && held != heldDirection_;
    bool repeated = false;
    if (pressed) {
        heldFor_ = 0;
        repeatAt_ = RepeatDelay;
    } else if (held != 0) {
        heldFor_ += input.FrameDt();
        if (heldFor_ >= repeatAt_) {
            repeated = true;
            repeatAt_ += RepeatInterval;
        }
    }
    heldDirection_ = held;

    const int direction = pressed ? held : 0;
    const bool press = !input.rebinding && down(GamepadButton::A);
    const bool asked = direction != 0 || press;
    const bool start = down(GamepadButton::Start) || input.PadActionState(Action::Pause, 1);
    if (!asked && !start && !focusWanted_)
        return;

    std::vector<Selectable*> all = Focusable();
    Selectable* now = focused_.Get();
    const bool reachable = now && std::find(all.begin(), all.end(), now) != all.end();
    if (!reachable) {
        // Shown anew, or its panel closed or another opened over it: the first one there takes
        // it; the press that shows it does not act yet.
        if (Selectable* first = all.empty() ? nullptr : all.front())
            SetFocus(first);
        else
            DropFocus();
        focusWanted_ = true;
        return;
    }
    if (!focusWanted_ || !now->IsFocused()) {
        SetFocus(now);
        return;
    }
    if (focusPressed_)
        return;
    if (press) {
        focusPressed_ = true;
        Down(GamepadPointerId, CentreOf(*now));
        return;
    }
    auto* slider = dynamic_cast<Slider*>(now);
    const bool sideways = held == 3 || held == 4;
    if (slider && sideways && (pressed || repeated)) {
        const float range = slider->maxValue - slider->minValue;
        float step = range / 20;
        if (slider->wholeNumbers)
            step = std::max(1.0f, std::round(step));
        slider->SetValue(slider->Value() + (held == 4 ? step : -step));
        return;
    }
    if (direction == 0)
        return;
    MoveFocus(direction == 1   ? Vec2(0, 1)
              : direction == 2 ? Vec2(0, -1)
              : direction == 3 ? Vec2(-1, 0)
                               : Vec2(1, 0));
}

}  // namespace bb
