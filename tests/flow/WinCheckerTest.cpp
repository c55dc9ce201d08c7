// The win and loss sequences of a level: reward, doubling, once-only win, continue offer.
#include "flow/FlowTestSupport.h"

#include <optional>

#include "enemies/ThirdPersonCharacter.h"
#include "flow/SavedKeys.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Graphic.h"

namespace bb::test {
namespace {

class WinFlow : public FlowTest {
  protected:
    /// Level 3 with its own creatures set aside and `enemies` stand-ins tagged "Enemy", counted
    /// at the first frame.
    void OpenLevel3(int enemies) {
        Open(Scenes::LevelScene(3));
        // Inactive creatures are not counted, so the count is the stand-ins' alone.
        if (GameObject* creatures = GameObject::Find("Creatures"))
            creatures->SetActive(false);
        for (int i = 0; i < enemies; ++i)
            engine->CreateObject("Enemy " + std::to_string(i))->SetTag(Tags::Enemy);
        Frames(1);
        ASSERT_EQ(Checker().EnemiesCounter, enemies);
    }
    // Looked up afresh on each call, so it finds the current level's checker after a test opens a
    // level again.
    WinChecker& Checker() { return *Hub().GetComponent<WinChecker>(); }
    GameObject& Hub() { return *GameObject::FindWithTag(Tags::GameManager); }
    // The path starts below the hub object, whereas the paths given to Click start with
    // GameManager itself.
    GameObject& Screen(const char* path) {
        return Hub().GetTransform().Find(path)->GetGameObject();
    }
    // The path starts below the win screen, as in "Window/Reward".
    std::string Label(const std::string& path) {
        return Screen(Paths::WinScreen)
            .GetTransform()
            .Find(path)
            ->GetGameObject()
            .GetComponent<Text>()
            ->GetText();
    }
    std::string Hud() {
        return Hub()
            .GetTransform()
            .Find("UI/Hud/Balance")
            ->GetGameObject()
            .GetComponent<Text>()
            ->GetText();
    }
    /// One death as the enemy body reports it: the report, then its kind's counter.
    void Kill(int WinChecker::*kind) {
        // The last kill sets Win inside this call, while its kind's counter is still one short.
        // The reward includes that kill because it is worked out after the wait, not here.
        Checker().KillEnemy();
        if (kind)
            Checker().*kind += 1;
    }
};

TEST_F(WinFlow, TheLastKillPaysKillsAndLevelThreeSecondsLaterAndADoublingPaysItAgain) {
    Prefs::SetInt(Keys::GlobalMoney, 50);
    OpenLevel3(5);
    Kill(&WinChecker::DeadZombies);
    Kill(&WinChecker::DeadZombies);
    Kill(&WinChecker::DeadCreepers);
    Kill(nullptr);  // a creeper that blew itself up: counts, pays nothing
    // Four of the five enemies are reported by now, the unpaid creeper included.
    EXPECT_FALSE(Checker().Win);
    Kill(&WinChecker::DeadSkeletons);
    EXPECT_TRUE(Checker().Win);
    Seconds(2.9);
    EXPECT_FALSE(Screen(Paths::WinScreen).ActiveSelf());
    // Nothing may be stored while the wait runs, since a death can still turn the win into a loss.
    EXPECT_FALSE(Prefs::HasKey(Keys::LevelIndex));
    Seconds(0.2);
    ASSERT_TRUE(Screen(Paths::WinScreen).ActiveSelf());
    // 2 x 5 + 1 x 7 + 1 x 7 + 3 x 30
    EXPECT_EQ(Checker().Money, 114);
    EXPECT_EQ(Label("Window/Reward"), "114");
    // The 50 from before the level plus the reward of 114.
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 164);
    EXPECT_EQ(Label("Window/KillsZombie"), "- 2");
    EXPECT_EQ(Label("Window/KillsCreepers"), "- 1");
    EXPECT_EQ(Label("Window/KillsSkeleton"), "- 1");
    EXPECT_EQ(Label("Window/KillsPillagers"), "- 0");
    EXPECT_EQ(Prefs::GetInt(Keys::LevelIndex), 2);  // an empty store counted from 1
    EXPECT_EQ(Prefs::GetInt(Keys::AdIndex), 1);
    EXPECT_EQ(Label("Window/Balance/GlobalMoneyText"), "50") << "the balance rises a second later";
    Seconds(1.1);
    EXPECT_EQ(Label("Window/Balance/GlobalMoneyText"), "164");
    EXPECT_EQ(Hud(), "164") << "the level's own balance label agrees";

    // The rewarded ad has to be loaded before the click, which is expected to show it at once.
    ASSERT_TRUE(Ads().Fill(AdNetwork::AdMob, AdKind::Rewarded));
    Click("GameManager/UI/WinScreen/Window/X2");
    ASSERT_TRUE(Ads().Showing()) << "the doubling costs a video";
    // The click alone pays nothing; the doubled sum is checked after the reward is earned, the ad
    // closed and the pause panel left.
    EXPECT_EQ(Label("Window/Reward"), "114");
    Ads().EarnReward();
    Ads().CloseAd();
    Click("AdsController/PanelPause/Window/Continue");
    // The label shows twice 114, while the balance gains only a second 114: 164 + 114 = 278.
    EXPECT_EQ(Label("Window/Reward"), "228");
    EXPECT_EQ(Label("Window/Balance/GlobalMoneyText"), "278");
    EXPECT_EQ(Hud(), "278");
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 278);
    EXPECT_FALSE(Screen("UI/WinScreen/Window/X2").ActiveSelf()) << "one doubling only";
    EXPECT_TRUE(
        Screen("UI/WinScreen/Window/Reward").GetComponent<Animator>()->IsInState("PlusMoney"));
    EXPECT_TRUE(
        Screen("UI/WinScreen/Window/Balance").GetComponent<Animator>()->IsInState("PlusMoney"));
}

TEST_F(WinFlow, WinningAgainALevelBehindTheProgressKeepsTheProgressAndPays) {
    struct Case {
        int stored;
        int after;
    };
    // Level 3 played as the next level, and again from the level list once level 12 is next.
    for (Case c : {Case{3, 4}, Case{12, 12}}) {
        // Both values are set again in each pass, so the second case does not start from what the
        // first one earned.
        Prefs::SetInt(Keys::LevelIndex, c.stored);
        Prefs::SetInt(Keys::GlobalMoney, 0);
        OpenLevel3(1);
        Kill(&WinChecker::DeadZombies);
        Seconds(3.1);
        // Winning level 3 moves a stored 3 to 4, but a stored 12 is already past it and stays.
        EXPECT_EQ(Prefs::GetInt(Keys::LevelIndex), c.after) << c.stored;
        EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 5 + 3 * 30) << c.stored;
    }
}

TEST_F(WinFlow, AKillReportBeyondTheCountStartsNoSecondWin) {
    OpenLevel3(2);
    Kill(&WinChecker::DeadZombies);
    Kill(&WinChecker::DeadZombies);
    Seconds(1);
    // This report arrives one second into the win's wait, before the reward is worked out.
    Kill(&WinChecker::DeadZombies);  // an enemy that was hidden when the level started
    // Long enough for the first win's wait and for a whole second one, had the extra report
    // started it.
    Seconds(6);
    EXPECT_EQ(Prefs::GetInt(Keys::LevelIndex), 2);
    EXPECT_EQ(Prefs::GetInt(Keys::AdIndex), 1);
    // The late third zombie is still paid: 15 + 90 = 105.
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 3 * 5 + 3 * 30);
}

TEST_F(WinFlow, ADeathWithinThreeSecondsOfTheLastKillPaysNothingAndLoses) {
    Prefs::SetInt(Keys::GlobalMoney, 50);
    OpenLevel3(1);
    Kill(&WinChecker::DeadZombies);
    Seconds(2);
    // The loss begins at second 2, one second before the win would have paid.
    Checker().StartLooseDelay();
    Seconds(1.5);  // the win's wait is over
    EXPECT_FALSE(Screen(Paths::WinScreen).ActiveSelf());
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 50);
    EXPECT_FALSE(Prefs::HasKey(Keys::LevelIndex));
    EXPECT_FALSE(Screen(Paths::LoseScreen).ActiveSelf());
    // Brings the clock to 5.1 seconds, just past the loss's own three-second wait from second 2.
    Seconds(1.6);
    EXPECT_TRUE(Screen(Paths::LoseScreen).ActiveSelf());
    EXPECT_FALSE(Screen(Paths::ChanceContinue).ActiveSelf()) << "no continue on a cleared level";
}

TEST_F(WinFlow, TheFirstDeathOffersAContinueAndTheSecondShowsTheLoseScreen) {
    // The second death comes after declining the offer, or after taking it.
    for (bool decline : {true, false}) {
        SCOPED_TRACE(decline ? "declined" : "continued");
        OpenLevel3(3);
        // Two of the three enemies stay alive; a cleared level would offer no continue.
        Kill(&WinChecker::DeadZombies);
        Checker().StartLooseDelay();
        Seconds(2.9);
        EXPECT_FALSE(Screen(Paths::ChanceContinue).ActiveSelf());
        Seconds(0.2);
        ASSERT_TRUE(Screen(Paths::ChanceContinue).ActiveSelf());
        // The offer freezes game time, so both branches below must get the scale back to 1 before
        // the next wait can run.
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        if (decline) {
            // No second StartLooseDelay follows in this branch: declining has to start the wait
            // for the lose screen itself.
            Click("GameManager/UI/ChanceContinue/Window/NoThanks");
            EXPECT_FALSE(Screen(Paths::ChanceContinue).ActiveSelf());
            EXPECT_EQ(Time::TimeScale(), 1.0f);
        } else {
            // Does by hand what taking the offer leads to: the panel hidden and time running. The
            // player then dies a second time.
            Screen(Paths::ChanceContinue).SetActive(false);
            Time::SetTimeScale(1);
            Seconds(2);
            Checker().StartLooseDelay();
        }
        Seconds(2.9);
        EXPECT_FALSE(Screen(Paths::LoseScreen).ActiveSelf());
        Seconds(0.2);
        EXPECT_TRUE(Screen(Paths::LoseScreen).ActiveSelf());
        EXPECT_FALSE(Screen(Paths::ChanceContinue).ActiveSelf());
        EXPECT_EQ(Time::TimeScale(), 1.0f);
    }
}

TEST_F(WinFlow, TheFirstLevelIsWonWhenItsCreaturesDie) {
    Open(Scenes::FirstLevel);
    Frames(1);
    std::vector<ThirdPersonCharacter*> bodies;
    // The bodies are gathered before the first one dies, so their number can be compared with the
    // checker's count from the first frame.
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy))
        bodies.push_back(enemy->GetComponent<ThirdPersonCharacter>());
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(Checker().EnemiesCounter, static_cast<int>(bodies.size()));
    for (ThirdPersonCharacter* body : bodies) {
        ASSERT_NE(body, nullptr);
        body->Die();
    }
    Seconds(3.1);
    EXPECT_TRUE(Screen(Paths::WinScreen).ActiveSelf());
    EXPECT_EQ(Prefs::GetInt(Keys::LevelIndex), 2);
    // The tutorial level: the shop tutorial is due and its coins are paid with the reward.
    EXPECT_EQ(Prefs::GetInt(Keys::TutorProgress), 1);
    // The 420 tutorial coins are paid on top of Money, which holds the level's reward alone.
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 420 + Checker().Money);
}

TEST_F(WinFlow, OnlyTheFirstWinOfTheTutorialLevelPaysItsCoinsAndMovesItsProgress) {
    struct Case {
        std::optional<int> stored;
        int progressAfter;
        int bonus;
    } cases[] = {
        {std::nullopt, 1, 420},  // fresh store: the first win
        {0, 1, 420},
        {1, 1, 0},  // won before, shop tutorial still due
        {2, 2, 0},  // shop tutorial done: a replay must not reopen it
    };
    for (const Case& c : cases) {
        // A trace of -1 stands for no stored value.
        SCOPED_TRACE("stored progress " + std::to_string(c.stored.value_or(-1)));
        Prefs::SetInt(Keys::GlobalMoney, 1000);
        // An absent key and a stored 0 are separate cases, so the first deletes the key instead of
        // writing 0.
        if (c.stored)
            Prefs::SetInt(Keys::TutorProgress, *c.stored);
        else
            Prefs::DeleteKey(Keys::TutorProgress);
        Open(Scenes::FirstLevel);
        Frames(1);
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy))
            enemy->GetComponent<ThirdPersonCharacter>()->Die();
        Seconds(3.1);
        ASSERT_TRUE(Screen(Paths::WinScreen).ActiveSelf());
        EXPECT_EQ(Prefs::GetInt(Keys::TutorProgress), c.progressAfter);
        // With 0 stored the balance ends at 1420 plus the reward; with 1 or 2 stored, at 1000 plus
        // the reward.
        EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 1000 + c.bonus + Checker().Money);
    }
}

TEST_F(WinFlow, AWinIsSavedInOneTransaction) {
    // The tutorial level writes the most: level, ad counter, tutorial progress and coins.
    Prefs::SetInt(Keys::GlobalMoney, 10);
    Open(Scenes::FirstLevel);
    Frames(1);
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy))
        enemy->GetComponent<ThirdPersonCharacter>()->Die();
    Seconds(2.9);
    // Cleared just before the wait ends, so the list below holds only what the win itself writes.
    store->ClearOperations();
    Seconds(0.2);
    ASSERT_TRUE(Screen(Paths::WinScreen).ActiveSelf());
    const std::string coins = std::to_string(10 + 420 + Checker().Money);
    // The comparison is exact, order included. The balance is written twice, 10 + 420 = 430 and
    // then with the reward added, and the single save comes last.
    EXPECT_EQ(store->Operations(), (std::vector<std::string>{
                                       "set LevelIndex 2", "set AdIndex 1", "set TutorProgress 1",
                                       "set GlobalMoney 430", "set GlobalMoney " + coins, "save"}));
}

TEST_F(WinFlow, OnlyTheTutorialLevelPaysTheTutorialCoins) {
    OpenLevel3(1);
    Kill(&WinChecker::DeadZombies);
    Seconds(3.1);
    ASSERT_TRUE(Screen(Paths::WinScreen).ActiveSelf());
    // The key must not even be created by a win on another level.
    EXPECT_FALSE(Prefs::HasKey(Keys::TutorProgress));
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), Checker().Money);
}

TEST_F(WinFlow, TheLoseScreenRestartsTheLevel) {
    OpenLevel3(1);
    // The one enemy is still alive, so this first death brings the continue offer, which has to be
    // declined to reach the lose screen.
    Checker().StartLooseDelay();
    Seconds(3.1);
    Click("GameManager/UI/ChanceContinue/Window/NoThanks");
    Seconds(3.1);
    ASSERT_TRUE(Screen(Paths::LoseScreen).ActiveSelf());
    Click("GameManager/UI/LoseScreen/Window/Restart");
    Seconds(1);
    // The scene name is the same before and after a restart, so the hidden lose screen below is
    // what shows the level was loaded again.
    EXPECT_EQ(SceneName(), Scenes::LevelScene(3));
    EXPECT_FALSE(Screen(Paths::LoseScreen).ActiveSelf()) << "a fresh copy of the level";
}

}  // namespace
}  // namespace bb::test
