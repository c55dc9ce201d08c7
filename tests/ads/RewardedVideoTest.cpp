// The win screen's doubling through a real rewarded video on each network: a skip pays nothing.
#include "ads/AdsTestSupport.h"
#include "flow/SavedKeys.h"
#include "flow/WinChecker.h"
#include "platform/store/Prefs.h"

namespace bb::test {
namespace {

// Wins level 3, then plays a rewarded video from the win screen twice on one network, first closed
// early and then watched to the end. The coins in the saved preferences carry the result from the
// win to the checks after each video. The win must come first, because the X2 button sits on the
// win screen, and the networks must have started before a video can be loaded.
class Doubling : public AdsTest, public ::testing::WithParamInterface<AdNetwork> {
  protected:
    /// Level 3 won with one stand-in enemy: 1 x 5 + 3 x 30 = 95 coins.
    void Win() {
        Prefs::SetInt(Keys::GlobalMoney, 100);
        Start(Scenes::LevelScene(3));
        if (GameObject* creatures = GameObject::Find("Creatures"))
            creatures->SetActive(false);
        engine->CreateObject("Enemy")->SetTag(Tags::Enemy);
        Frames(1);
        auto& checker = *GameObject::FindWithTag(Tags::GameManager)->GetComponent<WinChecker>();
        checker.EnemiesCounter = 1;
        checker.KillEnemy();
        checker.DeadZombies += 1;
        Seconds(4.2);
        ASSERT_EQ(Prefs::GetInt(Keys::GlobalMoney), 195);
    }
    bool X2Shown() {
        return GameObject::Find("GameManager")
            ->GetTransform()
            .Find("UI/WinScreen/Window/X2")
            ->GetGameObject()
            .ActiveSelf();
    }
};

TEST_P(Doubling, ASkippedVideoPaysNothingAndAWatchedOnePaysTheRewardAgain) {
    const AdNetwork network = GetParam();
    Win();
    InitNetworks();
    // The skipped video has to run first: it leaves the X2 button up for the second pass, while
    // the watched one takes the button away. The coins stay at 195 and then reach 195 + 95 = 290.
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "skipped");
        Load(network, AdKind::Rewarded);
        Controller()._lastChangedRewardedAds = -1;  // the rotation is not what this is about
        Frames(1);
        Click("GameManager/UI/WinScreen/Window/X2");
        ASSERT_TRUE(Ads().Showing());
        EXPECT_EQ(Ads().ShowingNetwork(), network);
        // The extra 0.1 s carries the video just past its reward time, so closing it then counts
        // as watched.
        if (watch)
            Seconds(Ads().Config().rewardSeconds + 0.1);
        Ads().CloseAd();
        PressContinue();
        EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), watch ? 290 : 195);
        EXPECT_EQ(X2Shown(), !watch);
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, Doubling,
                         ::testing::Values(AdNetwork::AdMob, AdNetwork::AppLovin, AdNetwork::Kavra),
                         [](const ::testing::TestParamInfo<AdNetwork>& info) {
                             return std::string(NetworkName(info.param));
                         });

}  // namespace
}  // namespace bb::test
