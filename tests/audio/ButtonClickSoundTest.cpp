// Shipped buttons click audibly and still do their own job.
#include "flow/FlowTestSupport.h"

namespace bb::test {

// Presses two shipped menu buttons and reads the recorded audio events, so that each press must
// both switch its panel and play its click once.
class ButtonClickSound : public FlowTest {};

TEST_F(ButtonClickSound, AMenuButtonClicksAndOpensItsPanel) {
    Open("Menu");
    Frames(1);
    RecordingOutput& out = *AudioSystem::Of(*engine).Recorder();
    out.ClearEvents();
    Click("GameManager/UI/PlayerMenu/SettingsButton");
    EXPECT_TRUE(GameObject::Find("Settings"));
    EXPECT_EQ(out.EventsOf(AudioEvent::Kind::Play, "ui_click").size(), 1u);
    Click("GameManager/UI/Settings/Window/Done");
    EXPECT_FALSE(GameObject::Find("Settings"));
    // The events are not cleared in between, so the second press brings the total to two.
    EXPECT_EQ(out.EventsOf(AudioEvent::Kind::Play, "ui_click").size(), 2u);
}

}  // namespace bb::test
