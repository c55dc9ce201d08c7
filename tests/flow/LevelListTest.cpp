// The menu's level list: which levels it opens, and replaying a won level keeps the progress.
#include "flow/FlowTestSupport.h"

#include "flow/LevelList.h"
#include "flow/SavedKeys.h"
#include "flow/SceneVocabulary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace bb::test {
namespace {

// Clicks through the menu's level list and checks which entries respond for a given saved
// progress. The first test stores the progress before it opens the menu, compares the entries'
// buttons, locks and labels, then clicks a locked level and a won one and watches the scene name.
// The second checks that Escape closes the list's panel and leaves time running.
class LevelListFlow : public FlowTest {
  protected:
    LevelList& List() { return *GameObject::Find("LevelList")->GetComponent<LevelList>(); }
    // Levels count from 1 and the buttons from 0, so level 1 is button 0. A number outside the
    // list makes at() throw, which fails the test.
    GameObject& Entry(int n) { return *List().Buttons().at(static_cast<size_t>(n - 1)); }
    std::string EntryPath(int n) {
        return "GameManager/UI/LevelList/Panel/Window/Grid/Level " + std::to_string(n);
    }
};

TEST_F(LevelListFlow, TheMenuButtonListsEveryLevelAndOpensOnlyWonOnesAndTheNext) {
    Prefs::SetInt(Keys::LevelIndex, 4);  // levels 1-3 won, 4 to play
    Open("Menu");
    Frames(1);
    Click("GameManager/UI/PlayerMenu/LevelsButton");
    ASSERT_EQ(static_cast<int>(List().Buttons().size()), LevelList::LevelCount());
    EXPECT_EQ(LevelList::LevelCount(), 30);
    struct Case {
        int level;
        bool open;
        bool locked;
    };
    // The cases sit on the edges of the rule: 3 is the last level won, 4 the one to play, 5 the
    // first locked and 30 the last of all.
    for (Case c : {Case{1, true, false}, Case{3, true, false}, Case{4, true, false},
                   Case{5, false, true}, Case{30, false, true}}) {
        GameObject& entry = Entry(c.level);
        EXPECT_EQ(entry.GetComponent<Button>()->IsInteractable(), c.open) << c.level;
        EXPECT_EQ(entry.GetTransform().Find("Lock")->GetGameObject().ActiveSelf(), c.locked);
        EXPECT_EQ(entry.GetTransform().Find("Label")->GetGameObject().GetComponent<Text>()->text,
                  std::to_string(c.level));
    }
    EXPECT_NE(Entry(3).GetComponent<Image>()->color, Entry(4).GetComponent<Image>()->color)
        << "the level to play stands out from the won ones";

    Click(EntryPath(5));
    // Level 2 opens within the same wait further down, so a locked level that did open would have
    // had time to show.
    Seconds(0.6);
    EXPECT_EQ(SceneName(), "Menu") << "a locked level does not open";
    Click(EntryPath(2));
    Seconds(0.6);
    EXPECT_EQ(SceneName(), "GameScene 2");
    // Opening level 2 again must not pull the saved progress back from 4 to 2.
    EXPECT_EQ(Prefs::GetInt(Keys::LevelIndex), 4);
}

TEST_F(LevelListFlow, EscapeClosesTheList) {
    Open("Menu");
    Frames(1);
    Click("GameManager/UI/PlayerMenu/LevelsButton");
    GameObject& panel =
        GameObject::Find("LevelList")->GetTransform().Find("Panel")->GetGameObject();
    ASSERT_TRUE(panel.ActiveSelf());
    Tap(KeyCode::Escape);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the menu does not pause behind it";
}

}  // namespace
}  // namespace bb::test
