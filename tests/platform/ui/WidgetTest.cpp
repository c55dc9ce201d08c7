// Buttons and sliders built from scene data: clicks call bound operations, values clamp and notify.
#include "platform/input/InputTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiProbes.h"

namespace bb::test {
namespace {

// Drives a button, a slider and a toggle with scripted pointers and checks their state, colour and
// notifications. The button and the slider call Hit on the same ClickCounter, so the slider tests
// reset hits before they count. Widgets builds this scene anew for each test and keeps pointers to
// the three components, while the toggle test builds a scene of its own. On the 1280 × 720 screen
// the button covers x 540..740 and y 320..400.
const char* kWidgets = R"({"objects": [
  {"name": "Counter", "components": [{"type": "ClickCounter"}]},
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [{"type": "UIRect", "fields": {"sizeDelta": [200, 80]}},
      {"type": "Image", "fields": {"color": [1, 0, 0, 1]}},
      {"type": "Button", "fields": {"pressedColor": [0.5, 0.5, 0.5, 1],
        "onClick": [{"target": "Counter", "component": "ClickCounter", "op": "Hit"}]}}]},
    {"name": "Volume", "components": [
      {"type": "UIRect", "fields": {"anchoredPosition": [0, -200], "sizeDelta": [200, 20]}},
      {"type": "Image"},
      {"type": "Slider", "fields": {"maxValue": 10, "value": 20, "wholeNumbers": true, "fillRect": "./Fill",
        "onValueChanged": [{"target": "Counter", "component": "ClickCounter", "op": "Hit"}]}}],
     "children": [{"name": "Fill", "components": [{"type": "UIRect"}, {"type": "Image"}]}]}]}]})";

class Widgets : public InputTest {
  protected:
    void SetUp() override {
        auto roots = Build(kWidgets);
        // Roots come in scene order: 0 is Counter, 1 is UI.
        counter = roots[0]->GetComponent<ClickCounter>();
        button = At(roots[1], "Play").GetComponent<Button>();
        slider = At(roots[1], "Volume").GetComponent<Slider>();
    }
    // The frame between press and release lets the press take effect first; `up` may lie
    // elsewhere, to release off the pressed element.
    void Tap(Vec2 down, Vec2 up) {
        input.PointerDown(0, down);
        Frames(1);
        input.PointerUp(0, up);
        Frames(1);
    }
    ClickCounter* counter;
    Button* button;
    Slider* slider;
};

TEST_F(Widgets, AButtonClickCallsItsBoundOperation) {
    input.PointerDown(0, {640, 360});
    Frames(1);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    auto draw = EventSystem::Current().DrawList();
    ASSERT_FALSE(draw.empty());
    EXPECT_EQ(draw[0].graphic->GetGameObject().Name(), "Play");
    EXPECT_EQ(draw[0].color, Color(0.5f, 0, 0, 1));  // the image tinted by the pressed colour
    EXPECT_EQ(counter->hits, 0);                     // not on the press
    input.PointerUp(0);
    Frames(1);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_FALSE(button->IsPressed());

    Tap({640, 360}, {640, 500});  // released off the button
    EXPECT_EQ(counter->hits, 1);
    button->interactable = false;
    Tap({640, 360}, {640, 360});
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Disabled);
}

TEST_F(Widgets, TheMouseOverAButtonHighlightsItAndATouchDoesNot) {
    // Play holds the first Image in the scene, so its draw entry is number 0.
    const auto tint = [] { return EventSystem::Current().DrawList()[0].color; };
    const Color normal = tint();
    // This tap is also a click, the first of the two counted at the end.
    input.PointerDown(0, {640, 360});  // a finger hovers nothing
    Frames(1);
    input.PointerUp(0);
    Frames(1);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);
    input.MouseMoveTo({640, 360});
    Frames(1);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Highlighted);
    EXPECT_GT(tint().r, normal.r) << "a hovered button shows it";
    input.MouseButtonDown(0);
    Frames(1);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Pressed);
    // The release is scripted before the move, so it still happens over the button and clicks,
    // though both fall in one frame.
    input.MouseButtonUp(0);
    input.MouseMoveTo({100, 100});
    Frames(1);
    EXPECT_EQ(button->CurrentState(), Selectable::State::Normal);
    EXPECT_EQ(tint(), normal);
    EXPECT_EQ(counter->hits, 2) << "the tap and the click";
}

TEST_F(Widgets, SliderValuesClampRoundAndNotifyOnlyOnChange) {
    EXPECT_EQ(slider->value, 10);  // 20 from the scene, brought into range without a call
    EXPECT_EQ(counter->hits, 0);
    struct Case {
        bool whole;
        // SetValue clamps to the limits and, for whole numbers, rounds: 15 gives 10, 3.4 gives 3,
        // and 0.6 within 0.5..2.5 gives 1.
        float min, max, set, expect;
    } cases[] = {
        {true, 0, 10, 15, 10},  {true, 0, 10, 3.4f, 3},      {true, 0, 10, 3.6f, 4},
        {true, 0, 10, -5, 0},   {false, 0, 1, 0.25f, 0.25f}, {false, 0, 1, 1.5f, 1},
        {false, -1, 1, -3, -1}, {true, 0.5f, 2.5f, 0.6f, 1},
    };
    for (const Case& c : cases) {
        slider->wholeNumbers = c.whole;
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.expect) << c.set;
    }
    slider->wholeNumbers = true;
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->SetValueWithoutNotify(4);
    // The cases above called Hit as well; count from here.
    counter->hits = 0;
    slider->SetValue(4);
    EXPECT_EQ(counter->hits, 0);
    slider->SetValue(4.2f);  // rounds back to 4: no change
    EXPECT_EQ(counter->hits, 0);
    slider->SetValue(7);
    EXPECT_EQ(counter->hits, 1);
    // The fill reaches (7 - 0) / (10 - 0) of the way across.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.7f);
}

TEST_F(Widgets, DraggingAlongTheSliderSetsItsValueWhereverThePointerGoes) {
    // The slider spans x 540..740 at y 160.
    slider->SetValue(0);
    // Going from 10 to 0 was itself a change and called Hit.
    counter->hits = 0;
    input.PointerDown(0, {640, 160});
    Frames(1);
    // The press alone sets the value: (640 - 540) / 200 is half of 10.
    EXPECT_EQ(slider->value, 5);
    // Only x counts: (702 - 540) / 200 × 10 = 8.1, which rounds to 8.
    input.PointerMove(0, {702, 300});  // off the slider, still its pointer
    Frames(1);
    EXPECT_EQ(slider->value, 8);
    // Left of the slider's start at 540, so the value clamps to 0.
    input.PointerMove(0, {100, 300});
    Frames(1);
    EXPECT_EQ(slider->value, 0);
    // One call for each change: 0 to 5, 5 to 8 and 8 to 0.
    EXPECT_EQ(counter->hits, 3);
    input.PointerUp(0);
    Frames(1);
    input.PointerMove(0, {700, 160});  // a pointer that is not down drags nothing
    Frames(1);
    EXPECT_EQ(slider->value, 0);
}

TEST_F(InputTest, AToggleFlipsOnEachClickAndShowsItsCheckmark) {
    auto roots =
        Build(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Sound", "components": [{"type": "UIRect"}, {"type": "Image"},
        {"type": "Toggle", "fields": {"isOn": true, "graphic": "./Check"}}],
       "children": [{"name": "Check", "active": false}]}]}]})");
    auto* toggle = At(roots[0], "Sound").GetComponent<Toggle>();
    GameObject& check = At(roots[0], "Sound/Check");
    int changes = 0;
    toggle->onValueChanged.AddListener([&] { ++changes; });
    // The listener is already attached, so the final count of 2 also shows that lining up the
    // checkmark at the start does not notify.
    Frames(1);
    EXPECT_TRUE(check.ActiveSelf());  // brought in line with isOn before the first frame
    // isOn starts true, so the first click turns it off.
    for (bool expected : {false, true}) {
        input.PointerDown(0, {640, 360});
        input.PointerUp(0);
        Frames(1);
        EXPECT_EQ(toggle->IsOn(), expected);
        EXPECT_EQ(check.ActiveSelf(), expected);
    }
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace bb::test
