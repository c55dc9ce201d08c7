// The simulated networks through the SDK calls alone: latency, fill rate and seed, the test ad
// on the screen, the countdown of a rewarded video, and the AppLovin key check.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/SimulatedAds.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Graphic.h"

namespace bb::test {
namespace {

// Drives the simulated ad networks through their own calls on a real engine and checks what a game
// would see. A test calls Make first, because the engine and sim are null until then and the other
// helpers use them. Loads are answered either by running frames until the latency has passed or by
// FillAll, which needs no frames. A shown ad is read and closed through the objects of its
// "TestAd" screen, with clicks going through the scripted input.
class SimulatedAds : public ::testing::Test {
  protected:
    void Make(SimulatedAdsConfig config) {
        // A plain assignment would build the new engine while the old one still lives, so the old
        // one is destroyed first. Tests that call Make repeatedly depend on this.
        engine.reset();  // one engine at a time
        engine = std::make_unique<Engine>();
        InputSystem::Of(*engine);
        AudioSystem::Of(*engine);
        sim = &SimulatedAdNetworks::Install(*engine, std::move(config));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Input::RunFrame(*engine, 1.0 / 60);
    }
    // Rounds to the nearest whole frame instead of cutting off: 0.4 s gives 24 frames, 0.2 s gives
    // 12 and 5.1 s gives 306.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    void Click(const std::string& target) {
        std::string error;
        // A failed ASSERT leaves only this helper, so the calling test goes on and its later
        // checks fail too.
        ASSERT_TRUE(ScriptedInput::Of(*engine).Click(target, error)) << error;
        Frames(2);
    }
    std::string TextOf(const std::string& path) {
        GameObject* screen = GameObject::Find("TestAd");
        Transform* t = screen ? screen->GetTransform().Find(path) : nullptr;
        // A missing screen or path yields "(none)", so a comparison fails with readable text
        // instead of a null access.
        return t ? t->GetGameObject().GetComponent<Text>()->GetText() : "(none)";
    }
    /// A loaded AdMob ad of the kind, with its events counted.
    template <class Ad>
    std::shared_ptr<Ad> Loaded(std::shared_ptr<Ad> ad) {
        // The handler goes on before LoadAd, so the answer is counted however early it comes.
        ad->OnAdLoaded.Add(nullptr, [this] { ++loaded; });
        ad->LoadAd(admob::AdRequest::Builder().Build());
        sim->FillAll();
        return ad;
    }

    std::unique_ptr<Engine> engine;
    SimulatedAdNetworks* sim = nullptr;
    int loaded = 0;
};

TEST_F(SimulatedAds, LoadsAnswerAfterTheLatencyByASeededFillRateWithTheConfiguredError) {
    // Plays 24 loads on a fresh engine and returns one character for each, 'F' for filled and '-'
    // for failed, so two runs can be compared as strings. The seed is the only input that differs
    // between calls.
    auto outcomes = [&](uint64_t seed) {
        SimulatedAdsConfig config;
        config.seed = seed;
        config.loadSeconds = 0.5;
        config.fillRate[0] = 0.5;
        config.failure[0] = "NetworkError";
        Make(config);
        std::string result;
        for (int i = 0; i < 24; ++i) {
            auto ad = sim->AdMob().CreateInterstitial("unit");
            ad->OnAdLoaded.Add(nullptr, [&] { result += 'F'; });
            ad->OnAdFailedToLoad.Add(nullptr, [&](const admob::AdError& e) {
                EXPECT_EQ(e.name, "NetworkError");
                result += '-';
            });
            ad->LoadAd({});
            // After 24 frames, or 0.4 s, the 0.5 s latency is not over, so only the i earlier
            // answers may be in. The 12 frames that follow bring the total to 0.6 s, and exactly
            // one more must have arrived.
            Seconds(0.4);
            EXPECT_EQ(result.size(), size_t(i)) << "answered too soon";
            Seconds(0.2);
            EXPECT_EQ(result.size(), size_t(i + 1));
        }
        return result;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(outcomes(7), first) << "the same seed, the same answers";
    // Both outcomes must occur in the run. If every load ended the same way, equal strings would
    // prove nothing about the seed.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(SimulatedAds, AShownAdIsALabelledScreenThatHoldsTheGameUntilThePlayerClosesIt) {
    Make(SimulatedAdsConfig::Scripted());
    auto ad = Loaded(sim->AdMob().CreateInterstitial("unit"));
    ASSERT_TRUE(ad->IsLoaded());
    int opened = 0;
    int closed = 0;
    ad->OnAdOpening.Add(nullptr, [&] { ++opened; });
    ad->OnAdClosed.Add(nullptr, [&] { ++closed; });
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "an ad object shows once";
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(TextOf("Frame/Label"), "Test ad \u00b7 AdMob \u00b7 interstitial");
    EXPECT_EQ(TextOf("Close/Label"), "CLOSE");
    // The clock is compared exactly, not within a tolerance, because 30 frames under the ad must
    // add nothing to it. The later check after closing shows that it runs again.
    const double before = Time::Seconds();
    Frames(30);
    EXPECT_EQ(Time::Seconds(), before) << "no game time passes under the ad";
    EXPECT_TRUE(AudioSystem::Get().Holding());
    Click("TestAd/Close");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(sim->Showing());
    Frames(2);
    EXPECT_GT(Time::Seconds(), before);
    EXPECT_FALSE(AudioSystem::Get().Holding());
    EXPECT_EQ(GameObject::Find("TestAd"), nullptr);
}

TEST_F(SimulatedAds, ARewardedVideoCountsDownAndPaysAtTheEndWhileClosingSoonerSkipsIt) {
    SimulatedAdsConfig config = SimulatedAdsConfig::Scripted();
    config.rewardSeconds = 5;
    Make(config);
    // Both passes share one engine, so the second ad can only be shown properly if the first was
    // closed completely.
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "skipped");
        auto ad = Loaded(sim->AdMob().CreateRewarded("unit"));
        int rewards = 0;
        int closed = 0;
        ad->OnUserEarnedReward.Add(nullptr, [&](const admob::Reward&) { ++rewards; });
        ad->OnAdClosed.Add(nullptr, [&] { ++closed; });
        ad->Show();
        // One frame lets the countdown text appear. About 4.98 s are left by then and the label
        // must still read 5, so the remaining time is not cut down to whole seconds.
        Frames(1);
        EXPECT_EQ(TextOf("Frame/Label"), "Test ad \u00b7 AdMob \u00b7 rewarded video");
        EXPECT_EQ(TextOf("Frame/Countdown"), "Reward in 5 s");
        EXPECT_EQ(TextOf("Close/Label"), "SKIP (NO REWARD)");
        // With the frame already run, watching takes 307 frames, about 5.12 s, just past the 5 s
        // reward time. Skipping stops after 121 frames, about 2 s.
        Seconds(watch ? 5.1 : 2);
        // The reward is due while the ad is still open, before any click on Close.
        EXPECT_EQ(rewards, watch ? 1 : 0);
        if (watch) {
            EXPECT_EQ(TextOf("Frame/Countdown"), "Reward earned");
            EXPECT_EQ(TextOf("Close/Label"), "CLOSE");
        }
        Click("TestAd/Close");
        EXPECT_EQ(closed, 1);
        // Closing must neither pay a second time after a full view nor pay at all after a skip.
        EXPECT_EQ(rewards, watch ? 1 : 0);
    }
}

TEST_F(SimulatedAds, AppLovinStartsOnlyWithAnEightySixCharacterKeyAndNeverLogsIt) {
    struct Case {
        std::string key;
        bool starts;
        const char* says;
        bool warns;  // the default (no key) is only a debug line
    };
    const std::string good(86, 'q');
    for (const Case& c : {Case{"", false, "no SDK key is set", false},
                          Case{"tooshortkeyvalue", false, "must be 86 characters, it has 16", true},
                          Case{good, true, nullptr, false}}) {
        SCOPED_TRACE(c.key.size());
        // Each case gets a new engine, so a start in one case cannot carry over to the next. The
        // log capture begins after it and leaves out what setting up the engine writes.
        Make(SimulatedAdsConfig::Scripted());
        LogCapture log;
        int started = 0;
        sim->AppLovin().OnSdkInitializedEvent.Add(
            nullptr, [&](const applovin::SdkConfiguration&) { ++started; });
        sim->AppLovin().SetSdkKey(c.key);
        sim->AppLovin().InitializeSdk();
        sim->FillAll();
        EXPECT_EQ(started, c.starts ? 1 : 0);
        EXPECT_EQ(sim->AppLovin().IsInitialized(), c.starts);
        if (c.says) {
            EXPECT_TRUE(log.ContainsPart(c.says));
        }
        int warnings = 0;
        for (const LogLine& line : log.Lines()) {
            // Searching for an empty string succeeds at position 0 in any line, so without this
            // guard the case without a key would fail on every line logged.
            if (!c.key.empty()) {
                EXPECT_EQ(line.text.find(c.key), std::string::npos) << line.text;
            }
            // Adds one for each line above or beside Info level, so the missing key may be
            // mentioned at Info but not as a warning.
            warnings += line.level != LogLevel::Info;
        }
        EXPECT_EQ(warnings > 0, c.warns);
    }
}

TEST_F(SimulatedAds, KavraServesOnlyItsOwnPlacements) {
    Make(SimulatedAdsConfig::Scripted());
    // One object takes both listener roles and writes to a single list, so the order between
    // initialization and loads is checked as well as the content.
    struct Listener : kavra::InitializationListener, kavra::LoadListener {
        std::vector<std::string> heard;
        void OnInitializationComplete() override { heard.push_back("init"); }
        void OnInitializationFailed(kavra::InitializationError, const std::string&) override {}
        void OnAdLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
        void OnAdFailedToLoad(const std::string& p, kavra::LoadError e,
                              const std::string&) override {
            heard.push_back("failed " + p + " " + kavra::Name(e));
        }
    } listener;
    sim->Kavra().Initialize("game", false, &listener);
    // Completes the initialization before the loads are requested, which puts "init" first in the
    // list.
    sim->FillAll();
    sim->Kavra().Load("Rewarded_Android", &listener);
    sim->Kavra().Load("Rewarded_iOS", &listener);
    sim->FillAll();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"init", "loaded Rewarded_Android",
                                                        "failed Rewarded_iOS INVALID_ARGUMENT"}));
}

}  // namespace
}  // namespace bb::test
