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
    const Vec2 start = CentreOf(*from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Focusable()) {
        if (s == from)
            continue;
        const Vec2 v = CentreOf(*s) - start;
        const float along = v.x * direction.x + v.y * direction.y;
        const float across = std::abs(v.x * direction.y - v.y * direction.x);
        // Within 60 degrees of the direction; a near neighbour in line beats a far one aside.
        if (along <= 1 || across > along * 1.8f)
            continue;
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best)
        SetFocus(best);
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
    const bool playing = input.GamepadRightTrigger().held || pad.leftStick != Vec2(0) ||
                         pad.rightStick != Vec2(0) || input.cursorLock == CursorLockMode::Locked;
    if ((mouse || playing) && !focusPressed_)
        DropFocus();

    const bool up = down(GamepadButton::DpadUp), dn = down(GamepadButton::DpadDown);
    const bool left = down(GamepadButton::DpadLeft), right = down(GamepadButton::DpadRight);
    const bool press = down(GamepadButton::A);
    const bool asked = up || dn || left || right || press;
    if (!asked && !down(GamepadButton::Start) && !focusWanted_)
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
    if (!asked || focusPressed_)
        return;
    if (press) {
        focusPressed_ = true;
        Down(GamepadPointerId, CentreOf(*now));
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(now); slider && (left || right)) {
        const float range = slider->maxValue - slider->minValue;
        float step = range / 20;
        if (slider->wholeNumbers)
            step = std::max(1.0f, std::round(step));
        slider->SetValue(slider->Value() + (right ? step : -step));
        return;
    }
    MoveFocus(up ? Vec2(0, 1) : dn ? Vec2(0, -1) : left ? Vec2(-1, 0) : Vec2(1, 0));
}

}  // namespace bb
