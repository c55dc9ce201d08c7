// The orchestrator: rotation over the networks, fallback orders, its pause and panel, the menu's
// interstitial and the timed repeater.
#include <optional>
#include <vector>

#include "ads/AdRepeater.h"
#include "ads/AdsTestSupport.h"
#include "ads/Ads_AdMob.h"
#include "flow/SavedKeys.h"
#include "platform/audio/AudioSystem.h"
#include "platform/store/Prefs.h"

namespace bb::test {
namespace {

class Orchestrator : public AdsTest {};

// Runs the same four requests for each kind. The stored number must follow the network that was
// shown, giving 0, 1, 2 and then 0 again, and the 2 saved before the start must not shift the
// first turn.
TEST_F(Orchestrator, RequestsTakeAdMobAppLovinKavraAndThenAdMobAgainFromEveryLaunch) {
    // A number left by an earlier launch is not read back.
    Prefs::SetInt(Keys::CurrentInterstitialService, 2);
    Start();
    InitNetworks();
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        std::vector<AdNetwork> shown;
        std::vector<int> stored;
        for (int i = 0; i < 4; ++i) {
            // Fills all networks before each request, so the network whose turn it is can always
            // show and no fallback hides a mistake in the rotation.
            Ads().FillAll();
            if (rewarded) {
                Controller().MY_ShowRewardedVideo(nullptr);
            } else {
                Controller().MY_ShowInterstitial();
            }
            ASSERT_TRUE(Ads().Showing());
            shown.push_back(Ads().ShowingNetwork());
            stored.push_back(Prefs::GetInt(rewarded ? Keys::CurrentRewardedService
                                                    : Keys::CurrentInterstitialService));
            // Closing alone leaves the game paused behind the panel, so the button is pressed too
            // before the next request is made.
            Ads().CloseAd();
            PressContinue();
        }
        EXPECT_EQ(shown, (std::vector<AdNetwork>{AdNetwork::AdMob, AdNetwork::AppLovin,
                                                 AdNetwork::Kavra, AdNetwork::AdMob}));
        EXPECT_EQ(stored, (std::vector<int>{0, 1, 2, 0}));
    }
}

// One row of the fallback table. Networks are numbered 0 for AdMob, 1 for AppLovin and 2 for
// Kavra, and -1 as the last one means that none has shown yet.
struct FallbackCase {
    const char* name;
    int turn;  // the network whose turn it is
    int last;  // the network that showed the last one
    std::vector<AdNetwork> ready;
    // Left empty, it would mean that no ad is expected. The test checks for a value before
    // comparing networks.
    std::optional<AdNetwork> shows;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
    // messages instead of the raw bytes of the struct.
    friend void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.name; }
};

class Fallback : public AdsTest, public ::testing::WithParamInterface<FallbackCase> {};

// Loads only the listed networks, then writes the turn and the last network straight into the
// controller, so each order is tested without playing through the ads that would lead to it.
TEST_P(Fallback, TheTurnsNetworkOrItsFallbacksShowWithTheLastOneTriedLast) {
    const FallbackCase& c = GetParam();
    Start();
    InitNetworks();
    for (AdNetwork n : c.ready)
        Load(n, AdKind::Interstitial);
    // Set after the start and the loads and just before the request, so nothing in the set-up can
    // move the turn away from the case's value.
    Controller()._isInterstitialCounter = c.turn;
    Controller()._lastInterstitialAds = c.last;
    Controller().MY_ShowInterstitial();
    ASSERT_EQ(Ads().Showing(), c.shows.has_value());
    if (c.shows) {
        EXPECT_EQ(Ads().ShowingNetwork(), *c.shows);
        // The network that really showed must be remembered, not the one whose turn it was, since
        // the next fallback order depends on it.
        EXPECT_EQ(Controller()._lastInterstitialAds, static_cast<int>(*c.shows));
    }
    // Something was ready, so the game is paused either way.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(PanelUp());
}

constexpr AdNetwork kAdMob = AdNetwork::AdMob;
constexpr AdNetwork kAppLovin = AdNetwork::AppLovin;
constexpr AdNetwork kKavra = AdNetwork::Kavra;

// The last network moves to the back of the order but is not ruled out. With turn 0, last 1 and
// both others ready, AppLovin showed last, so Kavra goes first; with last -1 the same request
// takes AppLovin. When only the last network is ready, it shows again.
INSTANTIATE_TEST_SUITE_P(
    Orders, Fallback,
    ::testing::Values(
        FallbackCase{"AdMobsTurnFallsToAppLovin", 0, -1, {kAppLovin, kKavra}, kAppLovin},
        FallbackCase{"AdMobsTurnFallsToKavra", 0, -1, {kKavra}, kKavra},
        FallbackCase{"AdMobsTurnAfterAppLovinTriesKavraFirst", 0, 1, {kAppLovin, kKavra}, kKavra},
        FallbackCase{"AppLovinsTurnFallsToAdMob", 1, -1, {kAdMob, kKavra}, kAdMob},
        FallbackCase{"AppLovinsTurnAfterAdMobTriesKavraFirst", 1, 0, {kAdMob, kKavra}, kKavra},
        FallbackCase{"KavrasTurnFallsToAdMob", 2, -1, {kAdMob, kAppLovin}, kAdMob},
        FallbackCase{
            "KavrasTurnAfterAdMobTriesAppLovinFirst", 2, 0, {kAdMob, kAppLovin}, kAppLovin},
        FallbackCase{"TheLastNetworkStillShowsWhenTriedLast", 2, 1, {kAppLovin}, kAppLovin},
        FallbackCase{
            "TheTurnsNetworkThatShowedLastShowsAgainWhenNoOtherIsReady", 0, 0, {kAdMob}, kAdMob}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) {
        // The name becomes part of the test's name, where GoogleTest accepts only letters, digits
        // and underscores and requires each to be unique within the suite.
        return std::string(info.param.name);
    });

// The networks are started but none of their loads is filled, so both requests find nothing.
// Pausing first and looking for an ad afterwards would leave the player behind a panel with no ad.
TEST_F(Orchestrator, WithNothingReadyARequestChangesNothingAndItsRewardNeverComes) {
    Start();
    InitNetworks();
    bool rewarded = false;
    Controller().MY_ShowRewardedVideo([&] { rewarded = true; });
    Controller().MY_ShowInterstitial();
    Frames(2);
    EXPECT_FALSE(Ads().Showing());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(PanelUp());
    // The key is written when the rotation moves, so its absence shows that a request without an
    // ad does not use up a turn.
    EXPECT_FALSE(Prefs::HasKey(Keys::CurrentRewardedService)) << "the rotation did not move";
    EXPECT_FALSE(rewarded);
}

TEST_F(Orchestrator, AnAdPausesGameAndSoundBehindThePanelUntilItsContinueButton) {
    Start();
    InitNetworks();
    Load(kAdMob, AdKind::Interstitial);
    Controller().MY_ShowInterstitial();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Audio::GlobalPause());
    EXPECT_TRUE(PanelUp());
    Ads().CloseAd();
    // Several frames pass after the close, so a pause that ended a little later would be noticed
    // as well.
    Frames(5);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "closing the ad does not end the pause";
    EXPECT_TRUE(PanelUp());
    // The bare addresses are kept only for comparison. They must not be followed after the button
    // is pressed, because the objects behind them may have been replaced.
    const void* interstitial = Controller().adsAdMob->_interstitial.get();
    const void* rewarded = Controller().adsAdMob->_rewardedVideo.get();
    PressContinue();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Audio::GlobalPause());
    EXPECT_FALSE(PanelUp());
    // The continue button asks AdMob afresh for the ads it lacks.
    EXPECT_NE(Controller().adsAdMob->_interstitial.get(), interstitial);
    EXPECT_NE(Controller().adsAdMob->_rewardedVideo.get(), rewarded);
    // One request and not two: renewing the ads must not leave an older request pending beside the
    // new one.
    EXPECT_EQ(Ads().Pending(kAdMob, AdKind::Interstitial), 1);
    EXPECT_EQ(Ads().Pending(kAdMob, AdKind::Rewarded), 1);
}

// The pause hides the game's own time scale, and a reward may change that scale while the pause
// lasts. For "frozen, earned" the scale starts at 0, the reward asks for 1, the ad and the panel
// still hold it at 0, and the button then brings 1.
TEST_F(Orchestrator, TheContinueButtonBringsBackTheTimeTheGameHadOrThatTheRewardGaveIt) {
    Start();
    InitNetworks();
    struct Case {
        const char* name;
        float before;   // an offer may have frozen the game
        bool unfreeze;  // the reward sets the time running (the continue offer)
        bool earn;
        float after;
    };
    // In a fresh rotation the four cases fall to AdMob, AppLovin, Kavra and AdMob, so rewards that
    // arrive at different moments are covered by the same checks.
    for (Case c :
         {Case{"frozen, skipped", 0, true, false, 0}, Case{"frozen, earned", 0, true, true, 1},
          Case{"running, earned", 1, false, true, 1},
          Case{"running, skipped", 1, false, false, 1}}) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.before);
        Ads().FillAll();
        bool paid = false;
        // The flag from the table is copied into the callback, and only the result is shared by
        // reference with the loop body that checks it.
        Controller().MY_ShowRewardedVideo([&paid, unfreeze = c.unfreeze] {
            paid = true;
            if (unfreeze)
                Time::SetTimeScale(1);
        });
        ASSERT_TRUE(Ads().Showing());
        if (c.earn)
            Ads().EarnReward();
        // Read after the reward was earned, so a callback that has already set the scale to 1 must
        // not start the game under the ad.
        EXPECT_EQ(Time::TimeScale(), 0.0f) << "nothing runs behind the ad";
        Ads().CloseAd();
        EXPECT_EQ(paid, c.earn);  // Kavra pays as its video closes
        // Gives a late change of the time scale the chance to show itself before the panel is
        // checked.
        Frames(2);
        EXPECT_EQ(Time::TimeScale(), 0.0f) << "nor behind the pause panel";
        PressContinue();
        EXPECT_EQ(Time::TimeScale(), c.after);
    }
}

// The parameter tells whether the shop tutorial is on: true expects the banner alone, false an
// interstitial as well.
class MenuArrival : public AdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuArrival, ShowsTheBannerAndAnInterstitialUnlessTheShopTutorialIsOn) {
    const bool tutorial = GetParam();
    if (tutorial)
        Prefs::SetInt(Keys::TutorProgress, 1);
    // Starts in another scene, so that the menu is reached by a scene load with the ads already
    // filled. Starting in the menu would arrive there before anything is loaded.
    Start("Launch");
    InitNetworks();
    Ads().FillAll();
    Frames(1);
    EXPECT_FALSE(Ads().BannerShown()) << "the first-launch scene has no banner";
    // Must be switched on before the load below, because the arrival in the menu is what consults
    // the list.
    Controller().adsAdMob->_isShowBannerList[1] = true;  // the shipped menu has none
    SceneManager::LoadScene(Scenes::Menu);
    Frames(2);
    ASSERT_EQ(SceneName(), Scenes::Menu);
    EXPECT_EQ(Ads().Showing(), !tutorial);
    if (!tutorial) {
        EXPECT_EQ(Ads().ShowingKind(), AdKind::Interstitial);
        // Only this branch has an ad to close. After the button both variants are in the same
        // state, so the banner check below holds for either.
        Ads().CloseAd();
        PressContinue();  // the banner stands aside while the pause panel is up
    }
    EXPECT_TRUE(Ads().BannerShown());
}

INSTANTIATE_TEST_SUITE_P(Tutorial, MenuArrival, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Replaces the default names, which are plain indexes, so a failing
                             // run says which variant it was.
                             return info.param ? "TutorialOn" : "TutorialOff";
                         });

// Counts requests by the ads they bring up. Five are needed to see the whole pattern: two
// interstitials, two rewarded videos, and the return to the first kind.
TEST_F(Orchestrator, TheRepeaterAsksTwiceForEachKindInTurnAndWaitsOutThePause) {
    Start();
    InitNetworks();
    auto* repeater = engine->CreateObject("Repeater")->AddComponent<AdRepeater>();
    // Both times are set before any frame has run, so the repeater never counts with its default
    // values.
    repeater->secondsFirst = 1;
    repeater->secondsRepeating = 2;
    std::vector<AdKind> kinds;
    for (int i = 0; i < 5; ++i) {
        Ads().FillAll();
        // Waits for the ad frame by frame, with a limit of 200 so that a repeater that never asks
        // fails the assertion below instead of hanging the run.
        for (int f = 0; f < 200 && !Ads().Showing(); ++f)
            Frames(1);
        ASSERT_TRUE(Ads().Showing()) << "request " << i;
        kinds.push_back(Ads().ShowingKind());
        Ads().CloseAd();
        // Five seconds are more than twice the repeating interval of 2, so a timer that ignored
        // the pause would have asked again by now.
        Seconds(5);
        EXPECT_FALSE(Ads().Showing()) << "no request while the game is paused";
        PressContinue();
    }
    EXPECT_EQ(kinds,
              (std::vector<AdKind>{AdKind::Interstitial, AdKind::Interstitial, AdKind::Rewarded,
                                   AdKind::Rewarded, AdKind::Interstitial}));
}

// Uses the overload that takes an action. With no ad loaded the action runs inside the call; with
// one loaded the counter stays at 1 while the ad is up and reaches 2 as it closes.
TEST_F(Orchestrator, TheAdMobPathRunsItsActionAfterTheAdOrAtOnceAndQuitWaitsForTheAd) {
    Start();
    int runs = 0;
    Controller().MY_ShowInterstitial([&] { ++runs; });
    EXPECT_EQ(runs, 1) << "nothing loaded: at once";
    Load(kAdMob, AdKind::Interstitial);
    Controller().MY_ShowInterstitial([&] { ++runs; });
    EXPECT_TRUE(Ads().Showing());
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "this path does not pause";
    EXPECT_EQ(runs, 1);
    Ads().CloseAd();
    EXPECT_EQ(runs, 2);

    // The ad before was used up, so quitting needs another one loaded in order to have something
    // to wait for.
    Load(kAdMob, AdKind::Interstitial);
    Controller().MY_Quit();
    // A frame passes while the ad is up, so a quit that was merely delayed to the next frame would
    // be caught.
    Frames(1);
    EXPECT_FALSE(engine->QuitRequested()) << "the ad first";
    Ads().CloseAd();
    // No frame runs between the close and this check: the close itself must request the quit.
    EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
}  // namespace bb::test
