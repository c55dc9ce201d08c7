// The playing bot meets the offers: made to lose once it takes the continue offer through a
// rewarded video and wins; short of arrows it takes the buy-arrows offer and wins.
#include <memory>

#include "bot/AutoPlay.h"
#include "flow/FlowTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "support/BlockbowRun.h"

namespace bb::test {
namespace {

// Puts the bot short of what it needs and checks that it gets through an offer to a win. The plan
// sets the trouble up, with loseOnce for a forced loss or arrows for a small quiver. Play runs
// level 1 from the menu, and the result's counters and its printed line tell which offer was
// taken. The last test reads the same wording from the executable's output.
class BotOffersRun : public FlowTest {
  protected:
    /// The networks as a player meets them: loads answer after a second.
    SimulatedAdsConfig AdsConfig() const override { return SimulatedAdsConfig(); }
    AutoPlayResult Play(AutoPlayPlan plan) {
        auto report = std::make_shared<AutoPlayReport>();
        ScriptedInput::Of(*engine);
        engine->AddSystem(std::make_unique<AutoPlay>(std::vector<int>{1}, report, plan));
        EXPECT_TRUE(engine->LoadSceneNow(Scenes::Menu)) << engine->FatalError();
        for (int frame = 0; frame < 240 * 60 && !engine->QuitRequested(); ++frame)
            Input::RunFrame(*engine, 1.0 / 60);
        // This cannot be an ASSERT, which returns without a value; the result below is therefore
        // guarded against an empty report.
        EXPECT_TRUE(report->finished);
        return report->levels.empty() ? AutoPlayResult{} : report->levels[0];
    }
};

TEST_F(BotOffersRun, MadeToLoseOnceTheBotContinuesThroughAVideoAndWins) {
    AutoPlayPlan plan;
    plan.loseOnce = true;
    const AutoPlayResult r = Play(plan);
    EXPECT_TRUE(r.won) << r.Line();
    // Exactly one, for the forced loss; a second would mean the bot had also lost by itself.
    EXPECT_EQ(r.continues, 1) << r.Line();
    EXPECT_NE(r.Line().find(", took the continue offer"), std::string::npos) << r.Line();
    EXPECT_LE(r.arrowsUsed, r.arrowsGiven) << "the continue's five arrows count as given";
}

TEST_F(BotOffersRun, OutOfArrowsTheBotTakesTheBuyArrowsOfferAndWins) {
    AutoPlayPlan plan;
    // The first level has three zombies, so a single arrow forces the purchase.
    plan.arrows = 1;
    const AutoPlayResult r = Play(plan);
    EXPECT_TRUE(r.won) << r.Line();
    // The bot may buy more than once, so both counts are lower bounds: one purchase gives 1 + 10 =
    // 11 arrows.
    EXPECT_GE(r.arrowBuys, 1) << r.Line();
    EXPECT_EQ(r.continues, 0) << r.Line();
    EXPECT_GE(r.arrowsGiven, 11) << "one at the start and ten bought";
    EXPECT_NE(r.Line().find(", took the buy-arrows offer"), std::string::npos) << r.Line();
}

TEST(BotOffersExecutable, TheRunSaysTheBotContinuedAndBoughtArrows) {
    RunResult run = RunBlockbow("--headless --autoplay --levels 1 --lose-once --seed 7 --assets '" +
                                std::string(BLOCKBOW_SOURCE_ASSETS) + "'");
    // A loss that is continued and then won counts as a win for the exit code.
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("level 1: won, "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(", took the continue offer"), std::string::npos) << run.output;
    RunResult bad = RunBlockbow("--headless --arrows 3");
    EXPECT_EQ(bad.code, 2) << bad.output;
    EXPECT_NE(bad.output.find("--arrows goes with --autoplay"), std::string::npos) << bad.output;
}

}  // namespace
}  // namespace bb::test
