// Pointer routing to UI handlers, hit testing and the UI draw order.
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"

namespace bb {
namespace {

// Drawing and hit testing share one walk over the live root canvases, back to front, so what is
// drawn last is also what a pointer hits first. Once per frame Process replays the pointer
// transitions in order, then sends the remaining drags, updates the hover and moves the gamepad
// focus. A press looks up its handlers once and stores them in presses_ under the pointer id;
// drags and the release use that record instead of a new hit test. Objects are held through Ref,
// since handlers may destroy them between events.
bool Listens(const Component& c) {
    if (auto* b = dynamic_cast<const Behaviour*>(&c))
        return b->IsActiveAndEnabled();
    return c.GetGameObject().ActiveInHierarchy();
}

/// The object at or above `from` with a listening component implementing I.
template <class I>
GameObject* HandlerAbove(GameObject* from) {
    // Starts at the object itself, so a label inside a button leads to the button and the nearest
    // handler wins.
    for (Transform* t = from ? &from->GetTransform() : nullptr; t; t = t->Parent()) {
        for (auto& c : t->GetGameObject().Components()) {
            if (dynamic_cast<I*>(c.get()) && Listens(*c))
                return &t->GetGameObject();
        }
    }
    return nullptr;
}

template <class I, class Fn>
void Send(GameObject* target, Fn&& fn) {
    if (!target)
        return;
    // Handlers may add or remove components; walk stable handles.
    std::vector<Ref<Component>> snapshot;
    for (auto& c : target->Components())
        snapshot.emplace_back(c.get());
    for (auto& ref : snapshot) {
        Component* c = ref.Get();
        // Checked again for each component, because an earlier handler may have destroyed or
        // disabled this one.
        if (!c || !Listens(*c))
            continue;
        if (auto* handler = dynamic_cast<I*>(c))
            fn(*handler);
    }
}

/// What the canvas groups above a graphic make of it.
struct GroupState {
    float alpha = 1;
    bool blocksRaycasts = true;
};

template <class Fn>
void VisitTree(GameObject& object, Fn& fn, GroupState group) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.ActiveInHierarchy())
        return;
    if (const auto* g = object.GetComponent<CanvasGroup>()) {
        // The group is passed by value, so a change here reaches this object and its descendants
        // but not its siblings. Two nested groups of alpha 0.5 give 0.25.
        group.alpha *= g->alpha;
        group.blocksRaycasts = group.blocksRaycasts && g->blocksRaycasts;
    }
    // An object's own graphics come before its children's, so children are drawn over their
    // parent.
    for (auto& c : object.Components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled())
            fn(*g, group);
    }
    for (Transform* child : object.GetTransform().Children())
        VisitTree(child->GetGameObject(), fn, group);
}

Color operator*(const Color& a, const Color& b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    // The hook captures this, so the system must stay alive and in place for as long as the hook
    // can run.
    InputSystem::Of(engine).AddFrameHook([this] { Process(); });
}

EventSystem& EventSystem::Of(Engine& engine) {
    if (auto* s = engine.GetSystem<EventSystem>())
        return *s;
    return *static_cast<EventSystem*>(engine.AddSystem(std::make_unique<EventSystem>(engine)));
}

EventSystem& EventSystem::Current() {
    return Of(Engine::Current());
}

bool EventSystem::IsPointerOverUI(Vec2 position) {
    return Current().Raycast(position) != nullptr;
}

void EventSystem::Register(Canvas* canvas) {
    // Drops the handles of destroyed canvases. The rest keep their registration order, which
    // breaks sortingOrder ties.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.emplace_back(canvas);
}

std::vector<Canvas*> EventSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (auto& ref : canvases_) {
        Canvas* c = ref.Get();
        if (c && c->GetGameObject().IsLive() && c->GetGameObject().ActiveInHierarchy() &&
            c->IsRootCanvas())
            roots.push_back(c);
    }
    // The sort must be stable, or canvases with equal sortingOrder could swap places.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

template <class Fn>
void EventSystem::Walk(Fn&& fn) const {
    for (Canvas* c : RootCanvases())
        VisitTree(c->GetGameObject(), fn, GroupState{});
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 position) const {
    std::vector<GameObject*> hits;
    Walk([&](Graphic& g, const GroupState& group) {
        if (!g.raycastTarget || !group.blocksRaycasts || !g.ScreenRect().Contains(position))
            return;
        GameObject* o = &g.GetGameObject();
        // Comparing with the last hit is enough to avoid duplicates, because the walk visits all
        // graphics of an object in a row and never returns to it.
        if (hits.empty() || hits.back() != o)
            hits.push_back(o);
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(Vec2 position) const {
    GameObject* top = nullptr;
    Walk([&](Graphic& g, const GroupState& group) {
        // Each later hit overwrites the earlier one, so the graphic drawn last wins.
        if (g.raycastTarget && group.blocksRaycasts && g.ScreenRect().Contains(position))
            top = &g.GetGameObject();
    });
    return top;
}

GameObject* EventSystem::PressReceiver(Vec2 position) const {
    GameObject* hit = Raycast(position);
    // Uses the same order of preference as Down, so the answer matches where a real press would
    // go.
    GameObject* press = HandlerAbove<PointerDownHandler>(hit);
    return press ? press : HandlerAbove<PointerClickHandler>(hit);
}

std::vector<UIDrawItem> EventSystem::DrawList() const {
    std::vector<UIDrawItem> items;
    Walk([&](Graphic& g, const GroupState& group) {
        Color color = g.color;
        // A disabled Selectable adds no tint, and the graphic keeps its own colour.
        if (auto* s = g.GetComponent<Selectable>(); s && s->Enabled())
            color = color * s->TintColor();
        color.a *= group.alpha;
        items.push_back({&g, g.ScreenRect(), color});
    });
    return items;
}

GameObject* EventSystem::PressTarget(int pointerId) const {
    auto it = presses_.find(pointerId);
    // Also null when the pressed object was destroyed while the pointer was still down.
    return it == presses_.end() ? nullptr : it->second.press.Get();
}

void EventSystem::Process() {
    // Copy: handlers may read input, and the list must not change under this loop.
    std::vector<PointerTransition> changes = InputSystem::Of(engine_).Transitions();
    for (const PointerTransition& t : changes) {
        switch (t.kind) {
            case PointerTransition::Kind::Down:
                Down(t.id, t.position);
                break;
            case PointerTransition::Kind::Move:
                // Only notes the position. Moves from 10 to 14 to 20 within a frame thus become
                // one drag of 10, sent after the loop.
                if (auto it = presses_.find(t.id); it != presses_.end())
                    it->second.position = t.position;
                break;
            case PointerTransition::Kind::Up:
                Up(t.id, t.position);
                break;
        }
    }
    for (auto& [id, p] : presses_)
        FlushDrag(id, p);
    // Runs after the presses and drags, so it tests the UI as their handlers left it.
    Hover();
    Navigate();
}

void EventSystem::Hover() {
    const InputSystem& input = InputSystem::Of(engine_);
    if (!input.HasMouse())
        return;
    const Vec2 at = input.MousePosition();
    GameObject* now = HandlerAbove<PointerEnterHandler>(Raycast(at));
    if (now == hovered_.Get())
        return;
    PointerEventData data{MousePointerId, at, Vec2(0), at};
    // The old object hears its exit before the new one hears its enter. Either may be null, and
    // Send then does nothing.
    Send<PointerExitHandler>(hovered_.Get(), [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    hovered_ = now;
    Send<PointerEnterHandler>(now, [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Down(int id, Vec2 position) {
    // A second down for the same id first releases the old press at its last known position;
    // overwriting the record would leave that object without its release.
    if (presses_.count(id))
        Up(id, presses_[id].position);
    GameObject* hit = Raycast(position);
    if (!hit)
        return;
    Press p;
    p.pressPosition = p.lastPosition = p.position = position;
    p.click = HandlerAbove<PointerClickHandler>(hit);
    p.drag = HandlerAbove<DragHandler>(hit);
    GameObject* press = HandlerAbove<PointerDownHandler>(hit);
    p.press = press ? press : p.click.Get();
    // Stored before the handlers run, so PressTarget already answers for this pointer inside
    // OnPointerDown.
    presses_[id] = p;
    PointerEventData data{id, position, Vec2(0), position};
    // Sent to the down handler only; an object that was chosen for its click handler alone gets no
    // down event.
    Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::FlushDrag(int id, Press& p) {
    if (p.position == p.lastPosition)
        return;
    PointerEventData data{id, p.position, p.position - p.lastPosition, p.pressPosition};
    // Moved up before sending, so the same distance isn't reported twice.
    p.lastPosition = p.position;
    Send<DragHandler>(p.drag.Get(), [&](DragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Up(int id, Vec2 position) {
    auto it = presses_.find(id);
    if (it == presses_.end())
        return;
    it->second.position = position;
    // Delivers the last movement before the release, which is why the release itself carries a
    // zero delta.
    FlushDrag(id, it->second);
    Press p = it->second;
    // The copy above outlives the erased record, and handlers called from here on find the pointer
    // no longer pressed.
    presses_.erase(it);
    PointerEventData data{id, position, Vec2(0), p.pressPosition};
    Send<PointerUpHandler>(p.press.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(data); });
    // Tested after the up handlers have run, so a panel they opened or closed counts. Pressing a
    // button's label and releasing on its background still clicks, as both lead to the same
    // handler object.
    GameObject* clickUnder = HandlerAbove<PointerClickHandler>(Raycast(position));
    if (p.click && clickUnder == p.click.Get())
        Send<PointerClickHandler>(clickUnder,
                                  [&](PointerClickHandler& h) { h.OnPointerClick(data); });
}

}  // namespace bb
