// Pointer routing: the topmost element takes a press and keeps its pointer; two pointers at once.
#include "platform/input/InputTestSupport.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiProbes.h"

namespace bb::test {
namespace {

// Screen and reference are both 1280 × 720, so canvas units are pixels. Centre (640, 360).
const char* kScene = R"({"objects": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "UIRect", "fields": {"sizeDelta": [400, 400]}},
      {"type": "Image"}, {"type": "PointerRecorder", "fields": {"label": "back"}}]},
    {"name": "Front", "components": [{"type": "UIRect", "fields": {"sizeDelta": [200, 200]}},
      {"type": "Image"}, {"type": "PointerRecorder", "fields": {"label": "front"}}],
     "children": [{"name": "Label", "components": [{"type": "UIRect", "fields": {"sizeDelta": [50, 50]}}, {"type": "Text"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "UIRect", "fields": {"sizeDelta": [1000, 1000]}},
      {"type": "Image"}, {"type": "PointerRecorder", "fields": {"label": "hidden"}}]},
    {"name": "Ghost", "components": [{"type": "UIRect", "fields": {"sizeDelta": [1000, 1000]}},
      {"type": "Image", "fields": {"raycastTarget": false}}, {"type": "PointerRecorder", "fields": {"label": "ghost"}}]}]},
  {"name": "Overlay", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
    {"name": "Corner", "components": [{"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]}},
      {"type": "Image"}, {"type": "PointerRecorder", "fields": {"label": "corner"}}]}]},
  {"name": "Below", "components": [{"type": "Canvas", "fields": {"sortingOrder": -1}}], "children": [
    {"name": "LeftHalf", "components": [{"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]}},
      {"type": "Image"}, {"type": "PointerRecorder", "fields": {"label": "left"}}]}]}]})";

// Input calls only script what the pointers do; Frames(1) delivers it, the recorders write their
// lines and Take() hands them over for comparison. Back spans x 440..840 and y 160..560, Front x
// 540..740 and y 260..460, and Label x 615..665 and y 335..385.
class Routing : public InputTest {
  protected:
    void SetUp() override {
        // The journal is static and outlives a test, so lines left by an earlier one would show up
        // here.
        PointerJournal().clear();
        Build(kScene);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // The swap also empties the journal, so each call returns just the lines since the
        // previous one.
        out.swap(PointerJournal());
        return out;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(Routing, TheTopmostActiveRaycastTargetTakesThePress) {
    struct Case {
        Vec2 at;
        const char* hit;  // object under the point, "" for none
        const char* receiver;
    } cases[] = {
        {{640, 360}, "Label", "front"},  // a label without handlers passes the press to its parent
        {{790, 360}, "Back", "back"},    // later sibling drawn on top; here only Back is under it
        {{30, 30}, "Corner", "corner"},  // higher sortingOrder beats the left half below
        {{200, 360}, "LeftHalf", "left"},  // under Hidden (inactive) and Ghost (no raycast)
        {{1000, 100}, "", ""},
    };
    for (const Case& c : cases) {
        GameObject* hit = EventSystem::Current().Raycast(c.at);
        EXPECT_EQ(hit ? hit->Name() : "", c.hit);
        EXPECT_EQ(EventSystem::IsPointerOverUI(c.at), *c.hit != 0);
        input.PointerDown(0, c.at);
        Frames(1);
        input.PointerUp(0);
        Frames(1);
        Lines got = Take();
        if (*c.receiver) {
            // Down, up and click: the pointer did not move, so there is no drag, and the release
            // is over the pressed element.
            ASSERT_EQ(got.size(), 3u) << c.hit;
            EXPECT_EQ(got[0].substr(0, got[0].find(' ')), std::string(c.receiver) + ":down");
        } else {
            // (1000, 100) lies inside Ghost and to the right of the left half's edge at 640; Ghost
            // is no raycast target, so no recorder hears of it.
            EXPECT_TRUE(got.empty());
        }
    }
    // x 630 is inside the left half, which ends at 640, as well as inside the three centred
    // elements. Hidden and Ghost cover the point too but must not be listed.
    auto all = EventSystem::Current().RaycastAll({630, 360});
    ASSERT_EQ(all.size(), 4u);  // Label, Front, Back, LeftHalf: topmost first
    EXPECT_EQ(all[0]->Name(), "Label");
    EXPECT_EQ(all[3]->Name(), "LeftHalf");
}

TEST_F(Routing, ThePressingElementKeepsItsPointerAndClicksOnlyWhenReleasedOverItself) {
    input.PointerDown(0, {640, 360});
    Frames(1);
    input.PointerMove(0, {700, 360});
    // Both moves fall in one frame and arrive as a single drag: 800 - 640 and 380 - 360 give
    // 160,20.
    input.PointerMove(0, {800, 380});  // now over Back only
    Frames(1);
    Frames(1);  // no movement, no drag
    // Released without a position, so the last one, 800,380, is reported. It is past Front's right
    // edge at 740: Front gets the up but no click, and Back, which is under the pointer, gets
    // nothing.
    input.PointerUp(0);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"front:down 0 640,360", "front:drag 0 160,20", "front:up 0 800,380"}));

    // Off and back on again before the release: a click.
    input.MouseMoveTo({650, 370});
    input.MouseButtonDown(0);
    Frames(1);
    EXPECT_EQ(EventSystem::Current().PressTarget(MousePointerId)->Name(), "Front");
    input.MouseMoveTo({1000, 100});
    Frames(1);
    // Move and release share a frame, and the drag comes before the up. The delta counts from the
    // last frame's position: 660 - 1000 and 350 - 100 give -340,250.
    input.MouseMoveTo({660, 350});
    input.MouseButtonUp(0);
    Frames(1);
    EXPECT_EQ(Take(),
              (Lines{"front:down -1 650,370", "front:drag -1 350,-270", "front:drag -1 -340,250",
                     "front:up -1 660,350", "front:click -1 660,350"}));
    EXPECT_EQ(EventSystem::Current().PressTarget(MousePointerId), nullptr);
}

TEST_F(Routing, PressAndReleaseInOneFrameStillClick) {
    // No frame runs between the two calls, so looking only at whether the pointer is down at the
    // frame would miss the press.
    input.PointerDown(2, {30, 30});
    input.PointerUp(2);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"corner:down 2 30,30", "corner:up 2 30,30", "corner:click 2 30,30"}));
}

TEST_F(Routing, TwoPointersAtOnceEachStayWithTheirElement) {
    input.PointerDown(0, {200, 360});  // the left half, like a joystick area
    input.PointerDown(1, {30, 30});    // the corner, like an aim button
    Frames(1);
    input.PointerMove(0, {220, 380});
    input.PointerMove(1, {60, 40});
    Frames(1);
    input.PointerUp(1);
    input.PointerMove(0, {250, 400});
    Frames(1);
    EXPECT_TRUE(Input::IsPointerDown(0));
    EXPECT_EQ(Input::PointerPosition(0), Vec2(250, 400));
    // A release at a new position first gives the drag that leads there, 10,0, then the up. 260 is
    // still inside the left half, so a click follows.
    input.PointerUp(0, {260, 400});
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"left:down 0 200,360", "corner:down 1 30,30", "left:drag 0 20,20",
                             "corner:drag 1 30,10", "corner:up 1 60,40", "corner:click 1 60,40",
                             "left:drag 0 30,20", "left:drag 0 10,0", "left:up 0 260,400",
                             "left:click 0 260,400"}));
}

TEST_F(Routing, AnElementHiddenDuringItsPressGetsNoRelease) {
    input.PointerDown(0, {30, 30});
    Frames(1);
    // The press is already delivered; hiding Corner before the release drops both its up and its
    // click.
    GameObject::Find("Corner")->SetActive(false);
    input.PointerUp(0);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"corner:down 0 30,30"}));
}

}  // namespace
}  // namespace bb::test
