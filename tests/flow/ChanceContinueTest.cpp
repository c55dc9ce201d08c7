// The continue and buy-arrows offers of a level: revival through a rewarded video, the offer
// without a video, ten arrows, and the declines that reach the lose screen.
#include "ads/AdsController.h"
#include "archery/ArcheryTestSupport.h"
#include "archery/ArrowDamage.h"
#include "archery/Player.h"
#include "enemies/ThirdPersonCharacter.h"
#include "enemies/Zombie.h"
#include "flow/ChanceContinue.h"
#include "flow/SavedKeys.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace bb::test {
namespace {

// Plays the first level up to one of its two offers and checks what each answer does to health,
// arrows, time and the end screens. Die leads to the continue offer through a blast on the player,
// SpendLastArrow to the arrows offer through a real shot. A revival passes through the ad double
// in a fixed order: fill a video, press the button, earn the reward, close the ad, leave the pause
// panel. Time scale is shared by the offers and the ad panel, so the tests check it after each
// step that could release it too early.
constexpr const char* kContinueBtn = "GameManager/UI/ChanceContinue/Window/ContinueBtn";

class Offers : public ArcheryTest {
  protected:
    // The money is stored before the level opens; later checks for 40 show that neither a loss nor
    // the arrows offer has changed it.
    void SetUp() override {
        ArcheryTest::SetUp();
        Prefs::SetInt(Keys::GlobalMoney, 40);
        Open(Scenes::FirstLevel);
    }
    GameObject& Hub() { return *GameObject::FindWithTag(Tags::GameManager); }
    GameObject& UnderHub(const char* path) {
        return Hub().GetTransform().Find(path)->GetGameObject();
    }
    GameObject& Rig(const char* child) {
        return GameObject::Find(Names::PlayerRoot)->GetTransform().Find(child)->GetGameObject();
    }
    Player& Body() { return *GameObject::FindWithTag(Tags::Player)->GetComponent<Player>(); }
    /// A creeper's blast on the player, then the loss sequence's wait.
    void Die() {
        // The blast is only a tagged trigger box placed on the player's target object, so the
        // death comes through the game's own contact handling. The two frames give that contact
        // time to be reported.
        GameObject* blast = engine->CreateObject("Blast");
        blast->SetTag(Tags::BigExplosion);
        blast->GetTransform().SetPosition(Rig(Paths::TargetPlayer).GetTransform().Position());
        blast->AddComponent<BoxCollider>()->SetIsTrigger(true);
        Frames(2);
        // A failed ASSERT leaves this helper only, not the test that called it, so the checks
        // after Die still run and may fail as a consequence.
        ASSERT_TRUE(Body().Died);
        Seconds(3.1);
    }
    bool Shown(const char* path) { return UnderHub(path).ActiveSelf(); }
    Text& Label(const std::string& path) {
        return *GameObject::Find("GameManager")
                    ->GetTransform()
                    .Find(path)
                    ->GetGameObject()
                    .GetComponent<Text>();
    }
    GameObject& AdsPanel(const char* name) {
        return GameObject::Find("AdsController")->GetTransform().Find(name)->GetGameObject();
    }
    // Closing an ad leaves its pause panel up with time stopped; a test that needs the level to
    // run again has to press this as well.
    void EndAdPause() { Click("AdsController/PanelPause/Window/Continue"); }
    /// Shoots the last arrow and waits out the offer's delay.
    void SpendLastArrow() {
        // Starting from one arrow makes a single release reach 0, the count that brings up the
        // offer.
        Button().Arrows = 1;
        ASSERT_TRUE(PressUntilDrawn());
        ReleaseAim();
        Frames(2);
        ASSERT_EQ(Button().Arrows, 0);
        Seconds(3.2);
        ASSERT_TRUE(Shown(Paths::BuyArrows));
    }
};

TEST_F(Offers, AWatchedVideoRevivesThePlayerWithFullHealthFiveMoreArrowsAndTheTriggersGone) {
    Ads().FillAll();
    const int arrows = Button().Arrows;
    Die();
    ASSERT_TRUE(Shown(Paths::ChanceContinue));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // These three are put into the opposite of the state a revival must leave, so the checks below
    // cannot pass just because the level started that way.
    Rig(Paths::DieTrigger).SetActive(true);
    Rig(Paths::LooseTrigger).SetActive(true);
    Rig(Paths::WayToPlayer).SetActive(false);

    Click(kContinueBtn);
    ASSERT_TRUE(Ads().Showing());
    EXPECT_EQ(Ads().ShowingKind(), AdKind::Rewarded);
    // The reward comes before the close, and it alone separates a revival from a skipped video.
    Ads().EarnReward();
    Ads().CloseAd();
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "still behind the ad's pause panel";
    EndAdPause();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Body().HP, 100);
    EXPECT_FALSE(Body().Died);
    // Five are added to what was left, not set as a new total: with 7 arrows before the death, 12
    // are expected.
    EXPECT_EQ(Button().Arrows, arrows + 5);
    EXPECT_EQ(ArrowsText(), std::to_string(arrows + 5));
    EXPECT_TRUE(Shown(Paths::HP));
    EXPECT_FALSE(Rig(Paths::DieTrigger).ActiveSelf());
    EXPECT_FALSE(Rig(Paths::LooseTrigger).ActiveSelf());
    EXPECT_TRUE(Rig(Paths::TargetPlayer).ActiveSelf());
    EXPECT_TRUE(Rig(Paths::WayToPlayer).ActiveSelf());
    EXPECT_FALSE(Shown(Paths::ChanceContinue));
    EXPECT_TRUE(PressUntilDrawn()) << "back on their feet, the player aims again";
    ReleaseAim();
    Seconds(1);

    // The second death repeats the first, but with the continue already spent it has to go
    // straight to the lose screen.
    Die();
    EXPECT_FALSE(Shown(Paths::ChanceContinue)) << "one continue per level";
    EXPECT_TRUE(Shown(Paths::LoseScreen));
}

TEST_F(Offers, ZombiesEscapingAtTheEndLoseTheLevelAndWinNothing) {
    // Each escape strikes first and reports itself out of the level after; the reports that
    // reach the count must not turn the loss into a win.
    for (bool continued : {false, true}) {
        SCOPED_TRACE(continued ? "after a continue" : "first loss");
        Open(Scenes::FirstLevel);
        // The time scale is static, so it is set here rather than left to whatever the previous
        // pass ended with.
        Time::SetTimeScale(1);
        // The second pass spends the level's one continue first, so the escapes are also tried on
        // a player who has been revived.
        if (continued) {
            Ads().FillAll();
            Die();
            Click(kContinueBtn);
            Ads().EarnReward();
            Ads().CloseAd();
            EndAdPause();
            ASSERT_FALSE(Body().Died);
        }
        // Every enemy but two zombies is shot; those two reach the gate half a second apart.
        std::vector<Zombie*> runners;
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
            auto* zombie = enemy->GetComponent<Zombie>();
            auto* body = enemy->GetComponent<ThirdPersonCharacter>();
            ASSERT_NE(body, nullptr) << enemy->Name();
            // The first two enemies with a Zombie component are spared and the rest die at once,
            // which leaves those two escapes as the last events that can settle the level.
            if (zombie && runners.size() < 2)
                runners.push_back(zombie);
            else
                body->Die();
        }
        ASSERT_EQ(runners.size(), 2u);
        Transform* gate = GameObject::Find("Escape")->GetTransform().Find(Names::EscapePoint);
        ASSERT_NE(gate, nullptr);
        runners[0]->Arrive(gate->GetGameObject());
        // The gap lets the second escape arrive when the loss from the first has already begun,
        // the moment at which a late report could tip the count into a win.
        Seconds(0.5);
        runners[1]->Arrive(gate->GetGameObject());
        Seconds(8);
        EXPECT_TRUE(Shown(Paths::LoseScreen));
        EXPECT_FALSE(Shown(Paths::WinScreen));
        EXPECT_FALSE(Shown(Paths::ChanceContinue)) << "no enemy is left to play on against";
        EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 40);
        // LevelIndex must stay unwritten, so a loss leaves no stored level progress behind.
        EXPECT_FALSE(Prefs::HasKey(Keys::LevelIndex));
    }
}

TEST_F(Offers, ASkippedVideoRevivesNobodyAndLeavesTheOfferFrozen) {
    Ads().FillAll();
    Die();
    Click(kContinueBtn);
    ASSERT_TRUE(Ads().Showing());
    // Closed without EarnReward, which is how a skipped video looks to the game: health stays 0
    // and the offer remains on screen.
    Ads().CloseAd();
    EndAdPause();
    EXPECT_EQ(Body().HP, 0);
    EXPECT_TRUE(Shown(Paths::ChanceContinue));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(Offers, TheOnlyNetworkWithAVideoPlaysItAtTheFirstPressThoughItPlayedTheLastOne) {
    // Three videos from AdMob alone bring the rotation round to it again as the last one shown.
    for (int shown = 0; shown < 3; ++shown) {
        SCOPED_TRACE(shown);
        ASSERT_TRUE(Ads().Fill(AdNetwork::AdMob, AdKind::Rewarded));
        AdsController::This()->MY_ShowRewardedVideo(nullptr);
        ASSERT_TRUE(Ads().Showing());
        // Closed without a reward each time; these rounds only move the rotation on, and a video
        // is filled again before every showing.
        Ads().CloseAd();
        EndAdPause();
    }
    ASSERT_TRUE(Ads().Fill(AdNetwork::AdMob, AdKind::Rewarded));
    Die();
    Frames(1);
    Click(kContinueBtn);
    ASSERT_TRUE(Ads().Showing()) << "the first press plays the video";
    Ads().EarnReward();
    Ads().CloseAd();
    EndAdPause();
    EXPECT_EQ(Body().HP, 100);
    EXPECT_FALSE(Shown(Paths::ChanceContinue));
}

TEST_F(Offers, WithoutAVideoTheContinueButtonSaysSoAndTheDeclineStillReachesTheLoseScreen) {
    Die();
    Frames(1);
    // The type is written bb::Button because plain Button inside this fixture names the inherited
    // accessor that returns the shooting control.
    auto& button = *GameObject::Find("GameManager")
                        ->GetTransform()
                        .Find("UI/ChanceContinue/Window/ContinueBtn")
                        ->GetGameObject()
                        .GetComponent<bb::Button>();
    EXPECT_EQ(Label("UI/ChanceContinue/Window/ContinueBtn/Label").GetText(), "NO VIDEO AVAILABLE");
    EXPECT_FALSE(button.interactable);
    // The button is not interactable, yet a press on it still has to be answered: no ad starts,
    // but the panel with the explanation opens.
    Click(kContinueBtn);
    EXPECT_FALSE(Ads().Showing());
    ASSERT_TRUE(AdsPanel("PanelAdsNotLoaded").ActiveSelf()) << "the press explains itself";
    Click("AdsController/PanelAdsNotLoaded/Window/Ok");
    EXPECT_FALSE(AdsPanel("PanelAdsNotLoaded").ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the offer keeps the level frozen";
    EXPECT_TRUE(Shown(Paths::ChanceContinue));

    // A video that arrives while the offer is open must bring the button back within one frame.
    // Time scale is 0 at this point, so that refresh cannot wait on scaled time.
    ASSERT_TRUE(Ads().Fill(AdNetwork::AdMob, AdKind::Rewarded));
    Frames(1);
    EXPECT_EQ(Label("UI/ChanceContinue/Window/ContinueBtn/Label").GetText(), "CONTINUE");
    EXPECT_TRUE(button.interactable);

    Click("GameManager/UI/ChanceContinue/Window/NoThanks");
    Seconds(3.1);
    EXPECT_TRUE(Shown(Paths::LoseScreen));
}

TEST_F(Offers, TheBuyArrowsOfferGivesTenArrowsForNothingAndTimeRunsAgain) {
    SpendLastArrow();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // The capture starts after the offer has appeared, so the two lines looked for below come from
    // the press itself.
    LogCapture log;
    Click("GameManager/UI/BuyArrows/Window/GetArrows");
    // The count was 0 when the offer opened, so the ten arrows are also the whole total.
    EXPECT_EQ(Button().Arrows, 10);
    EXPECT_EQ(ArrowsText(), "10");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(Paths::BuyArrows));
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), 40);
    EXPECT_TRUE(log.Contains("AdCall - ChanceContinue - BuyArrows()"));
    EXPECT_TRUE(log.Contains("Ads here - GameManager script - ShowAd()"));
}

TEST_F(Offers, DecliningTheArrowsLosesTheLevelWithoutAContinueOffer) {
    SpendLastArrow();
    Click("GameManager/UI/BuyArrows/Window/NoThanks");
    EXPECT_FALSE(Shown(Paths::BuyArrows));
    Seconds(3.1);
    // The continue has not been used in this level, so its absence comes from declining the arrows
    // and not from the limit of one.
    EXPECT_FALSE(Shown(Paths::ChanceContinue));
    EXPECT_TRUE(Shown(Paths::LoseScreen));
}

TEST_F(Offers, HidingTheContinueButtonLeavesThePanelAndTheFreeze) {
    Die();
    // Called directly on the component: only the button may go, while the panel stays and time
    // remains stopped.
    UnderHub(Paths::ChanceContinue).GetComponent<ChanceContinue>()->ContinueBtnOff();
    EXPECT_FALSE(UnderHub("UI/ChanceContinue/Window/ContinueBtn").ActiveSelf());
    EXPECT_TRUE(Shown(Paths::ChanceContinue));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

}  // namespace
}  // namespace bb::test
