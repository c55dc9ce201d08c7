// The three network adapters and the app-open ad: reloads, back-off, skips, banners per scene,
// and what reaches the log.
#include <string>
#include <vector>

#include "ads/AdsTestSupport.h"
#include "ads/Ads_AdMob.h"
#include "ads/Ads_AppLovin.h"
#include "ads/Ads_Kavra.h"
#include "ads/AppOpenAdManager.h"
#include "platform/core/Log.h"

namespace bb::test {
namespace {

constexpr AdNetwork kAdMob = AdNetwork::AdMob;
constexpr AdNetwork kAppLovin = AdNetwork::AppLovin;
constexpr AdNetwork kKavra = AdNetwork::Kavra;

// Reaches the adapters through the controller's own fields, so the tests drive the same objects
// that the controller uses. The references are fetched anew on each call and need a started game
// behind them.
class Adapters : public AdsTest {
  protected:
    Ads_AdMob& AdMob() { return *Controller().adsAdMob; }
    Ads_AppLovin& AppLovin() { return *Controller().adsAppLovin; }
    Ads_Kavra& Kavra() { return *Controller().adsKavra; }
    AppOpenAdManager& AppOpen() { return *Controller().launchAds; }
};

// Two rounds with separate counters tell apart an action that runs twice from one that runs for
// the wrong ad: a leftover first action would give {2, 1} instead of {1, 1}.
TEST_F(Adapters, EachAdMobInterstitialRunsItsOwnActionOnceAfterItClosesAndAsksForTheNext) {
    Start();
    std::vector<int> runs(2, 0);
    for (int i = 0; i < 2; ++i) {
        Load(kAdMob, AdKind::Interstitial);
        // The index is captured by value, so each action keeps its own counter even when it runs
        // after the loop has moved on.
        AdMob().MY_ShowInterstitial([&runs, i] { ++runs[i]; });
        ASSERT_TRUE(Ads().Showing());
        EXPECT_EQ(runs[i], 0) << "not before the ad closes";
        // Zero while the ad is up and one right after the close shows that the close itself makes
        // the next request, not the show.
        EXPECT_EQ(Ads().Pending(kAdMob, AdKind::Interstitial), 0);
        Ads().CloseAd();
        EXPECT_EQ(Ads().Pending(kAdMob, AdKind::Interstitial), 1) << "a fresh ad is asked for";
        // The action may need a frame to arrive after the close, so the counters are compared only
        // after these frames have run.
        Frames(2);
    }
    EXPECT_EQ(runs, (std::vector<int>{1, 1}));
}

TEST_F(Adapters, AppLovinRetriesAFailedLoadAfterTwoFourAndEightSecondsAndALoadResetsTheWait) {
    Start();
    InitNetworks();
    // Brackets the retry from both sides. For a wait of 4 seconds nothing may be pending at 3.9,
    // and exactly one request must be pending at 4.1. It has to be called straight after a failed
    // load, since the time is counted from there.
    auto waitsFor = [&](AdKind kind, double seconds) {
        Seconds(seconds - 0.1);
        EXPECT_EQ(Ads().Pending(kAppLovin, kind), 0) << "too soon at " << seconds << " s";
        Seconds(0.2);
        EXPECT_EQ(Ads().Pending(kAppLovin, kind), 1) << "retried after " << seconds << " s";
    };
    // Each kind has its own attempt counter, so the second pass must begin at two seconds again
    // although the first has already failed several times.
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        SCOPED_TRACE(KindName(kind));
        for (double wait : {2.0, 4.0, 8.0}) {
            // Fails the request that the previous wait produced, which is why the waits add up to
            // a chain: 2, then 4, then 8 seconds. The load after the loop fills the fourth request
            // of that chain.
            ASSERT_TRUE(Ads().Fail(kAppLovin, kind));
            waitsFor(kind, wait);
        }
        Load(kAppLovin, kind);
        EXPECT_EQ(kind == AdKind::Interstitial ? AppLovin().retryAttempt : AppLovin().retryAttempt2,
                  0);
        // Shown and closed: the next load that fails waits the shortest time again.
        if (kind == AdKind::Interstitial) {
            AppLovin().MY_ShowInterstitial();
        } else {
            AppLovin().MY_ShowRewardedVideo(nullptr);
        }
        Ads().CloseAd();
        // Closing the ad has asked for another one, and that request is what fails here. A counter
        // that had not gone back to zero would make this wait longer than 2 seconds.
        ASSERT_TRUE(Ads().Fail(kAppLovin, kind));
        waitsFor(kind, 2.0);
    }
    // Doubling alone would give 512 seconds for the ninth attempt, so this pins the upper limit of
    // 64.
    EXPECT_FLOAT_EQ(Ads_AppLovin::RetryDelay(9), 64.0f);
}

// Skipped and completed both end with the same close. What separates them is whether the reward
// was earned before it, while the failed case ends through an abort.
TEST_F(Adapters, AKavraRewardedVideoPaysOnlyWhenCompletedAndIsAskedForAgainAfterEveryEnd) {
    struct Case {
        const char* name;
        // A pointer to a member function lets the table choose how the video ends, so one loop
        // body serves all three cases.
        void (SimulatedAdNetworks::*end)();
        bool earn;
        const char* warning;
    };
    Start();
    InitNetworks();
    for (Case c : {Case{"skipped", &SimulatedAdNetworks::CloseAd, false, "The ad was skipped."},
                   Case{"failed", &SimulatedAdNetworks::AbortAd, false,
                        "The ad did not finish due to an error."},
                   Case{"completed", &SimulatedAdNetworks::CloseAd, true, nullptr}}) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps a warning logged by an earlier case from satisfying
        // this one.
        LogCapture log;
        Load(kKavra, AdKind::Rewarded);
        ASSERT_TRUE(Kavra().IsReadyRewarded);
        bool paid = false;
        Kavra().MY_RewardedShow([&] { paid = true; });
        ASSERT_TRUE(Ads().Showing());
        if (c.earn)
            Ads().EarnReward();
        (Ads().*c.end)();
        // Checked only after the ad has ended, because this network's reward arrives with the end
        // of the video and not at the moment it is earned.
        EXPECT_EQ(paid, c.earn);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning));
        }
        // The ready flag must drop on every ending, paid or not, and one new request must take its
        // place. The next case's load relies on that request.
        EXPECT_FALSE(Kavra().IsReadyRewarded);
        EXPECT_EQ(Ads().Pending(kKavra, AdKind::Rewarded), 1);
    }
}

TEST_F(Adapters, KavraLogsItsStartUpLoadsAndFailuresAndTriesAgain) {
    LogCapture log;
    Start();
    // The networks are not brought up by the helper here, because the first start-up has to be
    // left pending so that it can fail.
    ASSERT_TRUE(Ads().Fail(kKavra, AdKind::Initialization, "INTERNAL_ERROR"));
    EXPECT_TRUE(log.ContainsPart("Kavra Ads Initialization Failed: INTERNAL_ERROR - "));
    // Filling succeeds only if a second start-up request exists, so this assertion is itself the
    // proof that the adapter tried again.
    ASSERT_TRUE(Ads().Fill(kKavra, AdKind::Initialization)) << "started again with the same id";
    EXPECT_TRUE(log.Contains("Kavra Ads initialization complete."));
    Load(kKavra, AdKind::Interstitial);
    EXPECT_TRUE(log.Contains("Kavra Interstitial_Android ready"));
    EXPECT_TRUE(log.Contains("Kavra Interstitial ready"));
    // This fails the rewarded load that followed the start-up. The pending count below shows that
    // the adapter replaced it without any wait.
    ASSERT_TRUE(Ads().Fail(kKavra, AdKind::Rewarded, "NO_FILL"));
    EXPECT_TRUE(log.ContainsPart("Error loading Ad Unit: Rewarded_Android - NO_FILL - "));
    EXPECT_EQ(Ads().Pending(kKavra, AdKind::Rewarded), 1);
    // Arms a failure for the next show only. The loaded interstitial is used up by the attempt:
    // its ready flag drops and a new load is asked for.
    Ads().FailNextShow(kKavra, "INTERNAL_ERROR");
    Kavra().MY_ShowInterstitial();
    EXPECT_TRUE(log.ContainsPart("Error showing Ad Unit Interstitial_Android: INTERNAL_ERROR - "));
    EXPECT_FALSE(Kavra().IsReadyInterstitial);
    EXPECT_EQ(Ads().Pending(kKavra, AdKind::Interstitial), 1);
}

// The banner is loaded once and then followed through scene changes, the pause panel and finally
// the disabling, so each step depends on the state left by the one before.
TEST_F(Adapters, BannersFollowTheSceneListAndOnceDisabledNeverComeBack) {
    Start();
    Load(kAdMob, AdKind::Banner);
    EXPECT_FALSE(Ads().BannerShown()) << "the menu keeps its buttons clear";
    Open(Scenes::LevelScene(2));
    Frames(1);
    EXPECT_TRUE(Ads().BannerShown()) << "a level shows it";
    Tap(KeyCode::Escape);
    EXPECT_FALSE(Ads().BannerShown()) << "it steps aside for the pause panel's buttons";
    Tap(KeyCode::Escape);
    EXPECT_TRUE(Ads().BannerShown());
    // Entry 0 is the first-launch scene's; the menu's index 1 lies beyond this list.
    AdMob()._isShowBannerList = {false};
    // With the one-entry list {false}, the scene at index 0 hides the banner, while the menu at
    // index 1 has no entry and shows it. An index past the end therefore counts as allowed and
    // must not be read from the list.
    Open("Launch");
    EXPECT_FALSE(Ads().BannerShown());
    Open(Scenes::Menu);
    EXPECT_TRUE(Ads().BannerShown());

    AdMob().MY_DisableBanner();
    EXPECT_FALSE(Ads().BannerShown());
    Open(Scenes::LevelScene(1));
    EXPECT_FALSE(Ads().BannerShown()) << "a scene load shows no disabled banner";
    // Both events are raised by hand on the disabled banner. While banners are on, a failed load
    // leads to a new request, as the next test shows, so a count of zero proves that the disabling
    // is respected here too.
    AdMob()._banner->OnAdClosed.Invoke();
    AdMob()._banner->OnAdFailedToLoad.Invoke(admob::AdError{"NoFill", "none"});
    EXPECT_EQ(Ads().Pending(kAdMob, AdKind::Banner), 0) << "no banner is made again";
}

// Counterpart to the disabled case above: the failed request is consumed, so the one pending
// afterwards can only be its replacement.
TEST_F(Adapters, AFailedBannerIsMadeAgainWhileBannersAreOn) {
    Start();
    ASSERT_TRUE(Ads().Fail(kAdMob, AdKind::Banner));
    EXPECT_EQ(Ads().Pending(kAdMob, AdKind::Banner), 1);
}

TEST_F(Adapters, TheAppOpenAdShowsOnceOnReturningAndLoadsAgainWhenDismissed) {
    LogCapture log;
    Start();
    // False means the application has come back, true that it has left. A return before anything
    // is loaded must pass without a show.
    engine->SendApplicationPause(false);
    Frames(1);
    EXPECT_FALSE(Ads().Showing()) << "none loaded yet";
    Load(kAdMob, AdKind::AppOpen);
    ASSERT_TRUE(AppOpen().IsAdAvailable());
    engine->SendApplicationPause(true);
    Frames(1);
    EXPECT_FALSE(Ads().Showing()) << "leaving does nothing";
    engine->SendApplicationPause(false);
    Frames(1);
    ASSERT_TRUE(Ads().Showing());
    EXPECT_EQ(Ads().ShowingKind(), AdKind::AppOpen);
    EXPECT_TRUE(AppOpen().isShowingAd);
    EXPECT_TRUE(log.Contains("Displayed app open ad"));
    EXPECT_TRUE(log.Contains("Recorded ad impression"));
    EXPECT_TRUE(log.Contains("Received paid event. (currency: USD, value: 1500"));
    // Leaves and returns while the ad is still up. The count of one and the missing failure line
    // show that the adapter did not even attempt another show.
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    Frames(1);
    EXPECT_EQ(log.Count("Displayed app open ad"), 1);
    EXPECT_FALSE(log.ContainsPart("Failed to present")) << "no second show was tried";
    Ads().CloseAd();
    EXPECT_TRUE(log.Contains("Closed app open ad"));
    EXPECT_FALSE(AppOpen().isShowingAd);
    EXPECT_EQ(Ads().Pending(kAdMob, AdKind::AppOpen), 1);
    // Fails the reload that the dismissal started, so the adapter ends up with no ad and must
    // report none available, not the one already shown.
    ASSERT_TRUE(Ads().Fail(kAdMob, AdKind::AppOpen, "NoFill"));
    EXPECT_TRUE(log.ContainsPart("Failed to load the ad. (reason: "));
    EXPECT_FALSE(AppOpen().IsAdAvailable());
}

// Puts a recognisable value into each setting, drives the adapters through failures and shows,
// then searches every captured line for all of the values.
TEST_F(Adapters, NoUnitIdGameIdOrKeyEverReachesTheLog) {
    const std::vector<std::string> secrets = {
        "ca-app-pub-SECRET/open",   "ca-app-pub-SECRET/banner", "ca-app-pub-SECRET/inter",
        "ca-app-pub-SECRET/reward", "applovin-SECRET-inter",    "applovin-SECRET-reward",
        "kavra-SECRET-game",        std::string(85, 'S') + "K"};
    Settings settings;
    // Matched with the values above by position, so the two lists must keep the same order and
    // length.
    const char* keys[] = {
        "ads.admob.app_open_id", "ads.admob.banner_id",          "ads.admob.interstitial_id",
        "ads.admob.rewarded_id", "ads.applovin.interstitial_id", "ads.applovin.rewarded_id",
        "ads.kavra.game_id",     "ads.applovin.sdk_key"};
    for (size_t i = 0; i < secrets.size(); ++i)
        ASSERT_TRUE(settings.Set(keys[i], secrets[i]));
    // Has to come before the start, so that the adapters are set up with these values and could
    // log them.
    Settings::SetCurrent(settings);
    LogCapture log;
    Start();
    // Every network fails a start-up, a load and a show, then shows and closes each kind.
    Ads().Fail(kKavra, AdKind::Initialization, "INTERNAL_ERROR");
    InitNetworks();
    // The results of these failures are not checked: the aim is to provoke as many log lines as
    // possible, not to test each request.
    for (AdNetwork n : {kAdMob, kAppLovin, kKavra}) {
        for (AdKind k : {AdKind::Interstitial, AdKind::Rewarded})
            Ads().Fail(n, k);
    }
    Ads().Fail(kAdMob, AdKind::AppOpen);
    Ads().Fail(kAdMob, AdKind::Banner);
    // Three seconds outlast the first two-second retry, so the loads that failed above are pending
    // again and can be filled.
    Seconds(3);
    Ads().FillAll();
    for (int i = 0; i < 6; ++i) {
        Ads().FillAll();
        // The remainder runs through 0, 1, 2 twice in six rounds, so each network is told to fail
        // a show two times, with the rotation moving on in between.
        Ads().FailNextShow(static_cast<AdNetwork>(i % 3), "INTERNAL_ERROR");
        Controller().MY_ShowRewardedVideo(nullptr);
        Controller().MY_ShowInterstitial();
        // The reward, the close and the continue button follow in each round whatever was shown,
        // so the next round does not begin behind a pause panel.
        Ads().EarnReward();
        Ads().CloseAd();
        PressContinue();
    }
    Ads().FillAll();
    engine->SendApplicationPause(false);
    Frames(1);
    Ads().CloseAd();
    // Guards against an empty pass: with nothing captured, the search below would find no value
    // and prove nothing.
    ASSERT_GT(log.Lines().size(), 5u);
    for (const LogLine& line : log.Lines()) {
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace bb::test
