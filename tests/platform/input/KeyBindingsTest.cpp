// Rebound keys drive their actions and axes; conflicts by context; the press that brings the
// window's focus back is not a press.
#include "platform/input/KeyBindings.h"

#include "InputTestSupport.h"
#include "platform/input/InputEvents.h"

namespace bb::test {
namespace {

TEST_F(InputTest, AReboundKeyDrivesItsActionAndTheOldKeyNoLonger) {
    registry.bindings.Set(Action::Jump, Binding::Key(KeyCode::J));
    registry.bindings.Set(Action::MoveForward, Binding::Key(KeyCode::I));
    registry.bindings.Set(Action::Interact, Binding::Mouse(2));

    input.PressKey(KeyCode::Space);
    Frames(1);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    input.PressKey(KeyCode::J);
    input.PressKey(KeyCode::W);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "W walks no more";
    input.PressKey(KeyCode::I);
    input.MouseButtonDown(2);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(Input::GetActionDown(Action::Interact));
    EXPECT_EQ(Input::ActionLabel(Action::Interact), "Middle mouse");
    input.ReleaseKey(KeyCode::I);
    input.PressKey(KeyCode::DownArrow);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f) << "the arrows walk whatever the binding";
}

TEST(KeyBindings, NamesReadBackAndConflictsKeepToWhereActionsAreRead) {
    for (const ActionInfo& info : Actions()) {
        SCOPED_TRACE(info.name);
        // Writing a binding as its name and parsing that name must give the same binding, for the
        // default of each action in the table.
        EXPECT_EQ(ParseBinding(BindingName(info.defaultBinding)), info.defaultBinding);
    }
    // Lower case is accepted, and the right button has index 1. The digit on the next line stands
    // for the key whose enumerator is Alpha5.
    EXPECT_EQ(ParseBinding("mouseright"), Binding::Mouse(1));
    EXPECT_EQ(ParseBinding("5"), Binding::Key(KeyCode::Alpha5));
    EXPECT_FALSE(ParseBinding("None"));
    EXPECT_FALSE(ParseBinding("Banana"));

    KeyBindings defaults;
    for (const ActionInfo& info : Actions()) {
        SCOPED_TRACE(info.name);
        // Asking about an action's own default must give an empty list. That holds only if
        // Conflicts leaves out the action asked about and no two defaults clash where both are
        // read.
        EXPECT_TRUE(defaults.Conflicts(info.action, info.defaultBinding).empty());
    }
    // Each case asks what would clash if the action took the binding while the others keep their
    // defaults. Nothing is set, so no case affects the next.
    struct Case {
        const char* what;
        Action action;
        Binding binding;
        std::vector<Action> conflicts;
    } cases[] = {
        {"jump on walk forward", Action::Jump, Binding::Key(KeyCode::W), {Action::MoveForward}},
        {"aim on jump's key: read in other places", Action::Aim, Binding::Key(KeyCode::Space), {}},
        {"interact on the pause key, read everywhere",
         Action::Interact,
         Binding::Key(KeyCode::Escape),
         {Action::Pause}},
        {"screenshot on E, which the walking scenes read",
         Action::Screenshot,
         Binding::Key(KeyCode::E),
         {Action::Interact}},
        {"cancel and look share the right button", Action::Cancel, Binding::Mouse(1), {}},
        {"aim on the right button", Action::Aim, Binding::Mouse(1), {Action::Cancel, Action::Look}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The vectors are compared in order, so Cancel has to come before Look in the last case. A
        // clash does not carry over: Aim meets both on the right button, while Cancel and Look do
        // not meet each other.
        EXPECT_EQ(defaults.Conflicts(c.action, c.binding), c.conflicts);
    }
}

TEST(KeyBindings, PadButtonsReadBackAndConflictLikeKeys) {
    for (const std::string& name : PadBindingNames()) {
        SCOPED_TRACE(name);
        // This round trip starts from the name, the reverse of the keyboard test, so every listed
        // name must be the exact spelling that PadBindingName gives back.
        EXPECT_EQ(PadBindingName(ParsePadBinding(name)), name);
    }
    EXPECT_EQ(ParsePadBinding("RightTrigger"), PadBinding{PadBinding::RightTrigger});
    // An unknown pad name still yields a PadBinding, one that is not set, so callers have to ask
    // IsSet.
    EXPECT_FALSE(ParsePadBinding("banana").IsSet());
    EXPECT_EQ(PadBindingLabel(PadBinding::Button(GamepadButton::Start)), "Start");

    KeyBindings defaults;
    for (const ActionInfo& info : Actions()) {
        SCOPED_TRACE(info.name);
        EXPECT_TRUE(defaults.PadConflicts(info.action, info.defaultPad).empty());
    }
    const PadBinding b = PadBinding::Button(GamepadButton::B);
    EXPECT_EQ(defaults.PadConflicts(Action::Crouch, b), std::vector<Action>{})
        << "B cancels in the levels, crouch is read in the walking scenes";
    // The same button gives a clash for Aim and none for Crouch, so the result depends on where
    // the two actions are read and not on the button alone.
    EXPECT_EQ(defaults.PadConflicts(Action::Aim, b), std::vector<Action>{Action::Cancel});
    EXPECT_EQ(defaults.PadConflicts(Action::Jump, PadBinding::Button(GamepadButton::X)),
              std::vector<Action>{Action::Interact});
    EXPECT_EQ(defaults.PadConflicts(Action::Interact, PadBinding::Button(GamepadButton::Start)),
              std::vector<Action>{Action::Pause});
    EXPECT_TRUE(defaults.PadConflicts(Action::Jump, PadBinding{}).empty()) << "none is no clash";
}

TEST_F(InputTest, ThePressThatBringsTheFocusBackIsNotAPress) {
    input.MouseButtonDown(0);
    input.PressKey(KeyCode::Space);
    Frames(1);
    // No release events are sent for the held button and key. Losing the focus has to clear them
    // by itself.
    InputEvents::FocusLost();
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "what was held is let go on leaving";
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    // Clicking the window to come back: the click arrives with the focus, or just after it.
    InputEvents::MouseButtonDown(0);
    // The click came before the focus in this frame, while Space below comes a frame after it.
    // Both orders must be swallowed.
    InputEvents::FocusGained();
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::IsPointerDown(MousePointerId));
    InputEvents::KeyDown(KeyCode::Space);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetActionDown(Action::Aim));
    InputEvents::MouseButtonUp(0);
    InputEvents::KeyUp(KeyCode::Space);
    Frames(1);
    // A swallowed press must not leave a lone release behind, so the button's up event is not
    // reported either.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // The next press is the player's.
    InputEvents::MouseButtonDown(0);
    Frames(1);
    // Once the button has been released, the same button counts again as an ordinary press.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::IsPointerDown(MousePointerId));
}

}  // namespace
}  // namespace bb::test
