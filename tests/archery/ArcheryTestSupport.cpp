// Shared set-up of the archery tests: shipped assets, in-memory store, real input frames.
#include "archery/ArcheryTestSupport.h"

#include "flow/SceneVocabulary.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace bb::test {

// Drives the archery scenes as a player would: presses go in through the scripted input of the
// running engine, and results are read from the live scene. The base SetUp has to come first
// because the scripted input is attached to its engine. A press only takes effect in a later
// frame, so the hold helpers press, then step frames and poll the button's CanShoot.
void ArcheryTest::SetUp() {
    FlowTest::SetUp();
    ScriptedInput::Of(*engine);
}

void ArcheryTest::Open(const std::string& scene) {
    FlowTest::Open(scene);
    Frames(1);
}

RotatingBtn& ArcheryTest::Button() {
    GameObject* holder = GameObject::FindWithTag(Tags::ActionButton);
    EXPECT_NE(holder, nullptr);
    return *holder->GetComponent<RotatingBtn>();
}

GameObject& ArcheryTest::Find(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
}

Vec2 ArcheryTest::AimButtonCentre() {
    return Button().GetComponent<UIRect>()->ScreenRect().Center();
}

void ArcheryTest::PressAim(int finger) {
    Script().PointerDown(finger, AimButtonCentre());
}

void ArcheryTest::ReleaseAim(int finger) {
    Script().PointerUp(finger);
}

// The limit becomes frames at 60 a second, so 5 gives 300 tries. The finger stays down on either
// result, leaving ReleaseAim to the caller.
bool ArcheryTest::PressUntilDrawn(int finger, double limitSeconds) {
    PressAim(finger);
    for (int i = 0; i < static_cast<int>(limitSeconds * 60); ++i) {
        Frames(1);
        if (Button().CanShoot)
            return true;
    }
    return false;
}

bool ArcheryTest::MouseHoldUntilDrawn(Vec2 at) {
    Script().MouseMoveTo(at);
    Frames(1);
    Script().MouseButtonDown(0);
    for (int i = 0; i < 300 && !Button().CanShoot; ++i)
        Frames(1);
    return Button().CanShoot;
}

int ArcheryTest::ArrowsInFlight() {
    return static_cast<int>(GameObject::FindGameObjectsWithTag(Tags::Arrow).size());
}

std::string ArcheryTest::ArrowsText() {
    return Find(Names::TextArrows).GetComponent<Text>()->text;
}

}  // namespace bb::test
