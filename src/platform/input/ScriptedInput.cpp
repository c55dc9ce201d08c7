// Replays input scripts and direct calls as events of the frames they name.
#include "platform/input/ScriptedInput.h"

#include "platform/ui/UIRect.h"

namespace bb {
namespace {
// Turns script steps and direct calls into input events held in one queue, which Poll hands over
// frame by frame. Poll first runs Apply, which moves the script steps now due into that queue; pad
// steps act on a virtual gamepad and quit steps on the engine instead. Entries with a wait count
// stay behind for later polls, which puts a click's release one frame after its press.
InputEvent Make(InputEventKind kind, int index = 0, Vec2 position = Vec2(0)) {
    InputEvent e;
    e.kind = kind;
    e.index = index;
    e.position = position;
    return e;
}

// A target with no slash is left to the engine's lookup by name. Otherwise the text before the
// first slash names a root and the rest is looked up below it: "HUD/Menu/Play" seeks "Menu/Play"
// under "HUD". Several roots may share a name, so the first active match wins; failing that an
// inactive one is returned, which lets Click report "not active" rather than "no object".
GameObject* FindTarget(Engine& engine, const std::string& target) {
    size_t slash = target.find('/');
    if (slash == std::string::npos)
        return engine.FindByName(target);
    std::string rootName = target.substr(0, slash);
    std::string rest = target.substr(slash + 1);
    GameObject* inactive = nullptr;
    for (auto& o : engine.Objects()) {
        // An object with a parent is not a root, so a nested object of the same name is passed
        // over.
        if (!o->IsLive() || !o->Life()->alive || o->GetTransform().Parent() ||
            o->Name() != rootName)
            continue;
        if (Transform* t = o->GetTransform().Find(rest)) {
            if (t->GetGameObject().ActiveInHierarchy())
                return &t->GetGameObject();
            inactive = &t->GetGameObject();
        }
    }
    return inactive;
}
}  // namespace

ScriptedInput& ScriptedInput::Of(Engine& engine) {
    InputSystem& input = InputSystem::Of(engine);
    // An existing source is reused, so that callers share one queue and one script position.
    if (auto* s = input.FindSource<ScriptedInput>())
        return *s;
    return *static_cast<ScriptedInput*>(input.AddSource(std::make_unique<ScriptedInput>(engine)));
}

ScriptedInput& ScriptedInput::Get() {
    return Of(Engine::Current());
}

void ScriptedInput::SetScript(InputScript script) {
    script_ = std::move(script);
    // Only the script position restarts: events already queued by an earlier script are still
    // delivered, and a connected pad stays.
    next_ = 0;
}

void ScriptedInput::Apply(uint64_t frame) {
    if (!script_)
        return;
    const auto& steps = script_->Steps();
    // next_ lasts between calls, so a step runs once and skipped frames are caught up. The loop
    // stops at the first later step, which relies on steps being in frame order: with steps at 3,
    // 3 and 7, frame 5 takes two and leaves the third.
    for (; next_ < steps.size() && steps[next_].frame <= frame; ++next_) {
        const ScriptStep& s = steps[next_];
        switch (s.kind) {
            case ScriptStep::Kind::Event:
                Queue(s.event);
                break;
            case ScriptStep::Kind::Click: {
                std::string error;
                if (!Click(s.target, error)) {
                    engine_.Fail(script_->Label() + ":" + std::to_string(s.line) + ": " + error);
                }
                break;
            }
            case ScriptStep::Kind::Quit:
                engine_.RequestQuit();
                break;
            case ScriptStep::Kind::Pad:
                ApplyPad(s);
                break;
        }
    }
}

void ScriptedInput::ApplyPad(const ScriptStep& step) {
    if (step.target == "connect") {
        // A second "connect" keeps the pad already there, with its state.
        if (!pad_)
            pad_ = std::make_unique<VirtualGamepad>();
        return;
    }
    if (step.target == "disconnect") {
        pad_.reset();
        return;
    }
    if (!pad_) {
        engine_.Fail(script_->Label() + ":" + std::to_string(step.line) +
                     ": no gamepad is connected: 'pad connect' first");
        return;
    }
    // For sticks and triggers index 1 means the right one; for buttons the same field holds the
    // button number.
    const bool right = step.event.index == 1;
    if (step.target == "button")
        pad_->SetButton(static_cast<GamepadButton>(step.event.index), step.event.value != 0);
    else if (step.target == "stick")
        pad_->SetStick(right, step.event.position);
    else if (step.target == "trigger")
        pad_->SetTrigger(right, step.event.value);
}

bool ScriptedInput::Finished() const {
    // A click's waiting release counts as unfinished, so this stays false until it has been
    // polled.
    return queue_.empty() && (!script_ || next_ == script_->Steps().size());
}

void ScriptedInput::PressKey(KeyCode key) {
    InputEvent e = Make(InputEventKind::KeyDown);
    e.key = key;
    Queue(e);
}
void ScriptedInput::ReleaseKey(KeyCode key) {
    InputEvent e = Make(InputEventKind::KeyUp);
    e.key = key;
    Queue(e);
}
void ScriptedInput::PointerDown(int id, Vec2 position) {
    Queue(Make(InputEventKind::PointerDown, id, position));
}
void ScriptedInput::PointerMove(int id, Vec2 position) {
    Queue(Make(InputEventKind::PointerMove, id, position));
}
void ScriptedInput::PointerUp(int id) {
    InputEvent e = Make(InputEventKind::PointerUp, id);
    // Make leaves the position at zero here; the flag sets this event apart from a release that
    // names its place.
    e.wherePointerIs = true;
    Queue(e);
}
void ScriptedInput::PointerUp(int id, Vec2 position) {
    Queue(Make(InputEventKind::PointerUp, id, position));
}
void ScriptedInput::MouseMoveBy(Vec2 delta) {
    InputEvent e = Make(InputEventKind::MouseMoveBy);
    e.delta = delta;
    Queue(e);
}
void ScriptedInput::MouseLook(Vec2 delta) {
    InputEvent e = Make(InputEventKind::MouseLook);
    e.delta = delta;
    Queue(e);
}
void ScriptedInput::MouseMoveTo(Vec2 position) {
    Queue(Make(InputEventKind::MouseMoveTo, 0, position));
}
void ScriptedInput::MouseButtonDown(int button) {
    Queue(Make(InputEventKind::MouseButtonDown, button));
}
void ScriptedInput::MouseButtonUp(int button) {
    Queue(Make(InputEventKind::MouseButtonUp, button));
}

bool ScriptedInput::Click(const std::string& target, std::string& error) {
    // The checks come before any queueing, so a failed click leaves no half-done events behind.
    GameObject* object = FindTarget(engine_, target);
    if (!object) {
        error = "no object '" + target + "' to click";
        return false;
    }
    if (!object->ActiveInHierarchy()) {
        error = "the object '" + target + "' to click is not active";
        return false;
    }
    auto* rect = object->GetComponent<UIRect>();
    if (!rect) {
        error = "the object '" + target + "' to click has no UIRect";
        return false;
    }
    // The centre is taken now, and the move goes in ahead of the press so that the press lands
    // there.
    Queue(Make(InputEventKind::MouseMoveTo, 0, rect->ScreenRect().Center()));
    Queue(Make(InputEventKind::MouseButtonDown, 0));
    // The next Poll sends the move and the press and lowers this wait from 1 to 0; the Poll after
    // that sends the release.
    Queue(Make(InputEventKind::MouseButtonUp, 0), 1);
    return true;
}

void ScriptedInput::Poll(uint64_t frame, std::vector<InputEvent>& out) {
    // Runs before the queue is walked, so that steps due this frame go out in this same poll.
    Apply(frame);
    // Waiting entries keep their order. The wait counts polls, not frame numbers.
    std::vector<Queued> later;
    for (Queued& q : queue_) {
        if (q.framesToWait == 0) {
            out.push_back(std::move(q.event));
        } else {
            --q.framesToWait;
            later.push_back(std::move(q));
        }
    }
    queue_ = std::move(later);
}

}  // namespace bb
