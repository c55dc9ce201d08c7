// The device source and its push API.
#include "platform/input/InputEvents.h"

#include "platform/input/InputSystem.h"

namespace bb {

// Queues device happenings as they are reported and hands them over when the registry polls. The
// InputEvents calls each build one event and push it to the current registry's device source. Poll
// then appends the whole queue in arrival order, whatever the frame number, and empties it so
// nothing is delivered twice.
void DeviceInput::Poll(uint64_t, std::vector<InputEvent>& out) {
    for (auto& e : queue_)
        out.push_back(std::move(e));
    queue_.clear();
}

namespace {
// Fields not passed keep their defaults, so a pushed PointerUp releases at the position given, not
// where the pointer was.
void Push(InputEventKind kind, KeyCode key, int index, Vec2 position, Vec2 delta = Vec2(0)) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    e.index = index;
    e.position = position;
    e.delta = delta;
    InputSystem::Get().Device().Push(std::move(e));
}
}  // namespace

void InputEvents::KeyDown(KeyCode key) {
    Push(InputEventKind::KeyDown, key, 0, Vec2(0));
}
void InputEvents::KeyUp(KeyCode key) {
    Push(InputEventKind::KeyUp, key, 0, Vec2(0));
}
void InputEvents::MouseMotion(Vec2 position, Vec2 delta) {
    Push(InputEventKind::MouseMotion, KeyCode::None, 0, position, delta);
}
void InputEvents::MouseButtonDown(int button) {
    Push(InputEventKind::MouseButtonDown, KeyCode::None, button, Vec2(0));
}
void InputEvents::MouseButtonUp(int button) {
    Push(InputEventKind::MouseButtonUp, KeyCode::None, button, Vec2(0));
}
void InputEvents::TouchDown(int id, Vec2 position) {
    // The touch id travels in index, the field that holds the button number for mouse events.
    Push(InputEventKind::PointerDown, KeyCode::None, id, position);
}
void InputEvents::TouchMove(int id, Vec2 position) {
    Push(InputEventKind::PointerMove, KeyCode::None, id, position);
}
void InputEvents::TouchUp(int id, Vec2 position) {
    Push(InputEventKind::PointerUp, KeyCode::None, id, position);
}
void InputEvents::FocusLost() {
    // One event stands for every release, and it queues behind presses reported earlier.
    Push(InputEventKind::ReleaseAll, KeyCode::None, 0, Vec2(0));
}

void InputEvents::FocusGained() {
    Push(InputEventKind::FocusGained, KeyCode::None, 0, Vec2(0));
}

}  // namespace bb
