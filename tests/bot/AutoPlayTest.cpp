// The playing bot: level lists, whole headless plays of the shipped levels, the executable's run.
#include <gtest/gtest.h>

#include <memory>

#include "BuildPaths.h"
#include "bot/AutoPlay.h"
#include "economy/ItemKeys.h"
#include "flow/FlowTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "flow/WinChecker.h"
#include "platform/core/Assets.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"
#include "support/BlockbowRun.h"

namespace bb::test {
namespace {

// Checks the bot at three levels: the parser of level lists alone, whole plays in an engine
// stepped by the test, and the executable judged by its exit code and output. For a whole play,
// Play adds an AutoPlay system, loads the menu and steps frames until the bot asks to quit or the
// time runs out. Results come back through a report shared with the bot, and tests check how many
// levels it holds before reading one. A test that plays several times calls TearDown and SetUp
// before each play to start the fixture over.
TEST(AutoPlayLevels, RangesAndListsReadAsLevelNumbersAndAnythingElseIsRefused) {
    struct Case {
        const char* text;
        std::vector<int> levels;  // empty: refused
    };
    // "2-3,7" mixes both forms and expands to 2, 3, 7. A backward range such as "5-3" is refused
    // rather than swapped, and "1," is refused rather than read as 1.
    const Case cases[] = {
        {"1-5", {1, 2, 3, 4, 5}},
        {"3", {3}},
        {"1,2,4", {1, 2, 4}},
        {"2-3,7", {2, 3, 7}},
        {"5-3", {}},
        {"0", {}},
        {"", {}},
        {"1,", {}},
        {"a-2", {}},
        {"-1", {}},
        {"1--2", {}},
        {"1 2", {}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto levels = AutoPlay::ParseLevels(c.text, error);
        if (c.levels.empty()) {
            EXPECT_FALSE(levels) << c.text;
            // The message has to quote the refused text, so for "5-3" it must contain '5-3' with
            // the quotes.
            EXPECT_NE(error.find(std::string("'") + c.text + "'"), std::string::npos) << error;
        } else {
            ASSERT_TRUE(levels) << c.text << ": " << error;
            EXPECT_EQ(*levels, c.levels) << c.text;
        }
    }
}

class AutoPlayRun : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        ScriptedInput::Of(*engine);
        // A fresh report for each SetUp, or a test that plays in a loop would find the earlier
        // play's results at index 0.
        report = std::make_shared<AutoPlayReport>();
    }
    /// Plays `levels` from the menu as the host would, up to `seconds` of frames.
    void Play(std::vector<int> levels, double seconds, double levelCap = 0,
              AutoPlayPlan plan = {}) {
        // The engine takes ownership of the bot; the pointer it hands back is used to set the cap
        // before the first scene loads.
        auto* bot = static_cast<AutoPlay*>(engine->AddSystem(
            std::make_unique<AutoPlay>(std::move(levels), report, std::move(plan))));
        // A cap of 0 keeps the bot's own. The one in force is then stored in cap, for tests to
        // compare against.
        if (levelCap > 0)
            bot->LevelCap = levelCap;
        cap = bot->LevelCap;
        ASSERT_TRUE(engine->LoadSceneNow(Scenes::Menu)) << engine->FatalError();
        // The limit is game time, not wall time: 200 seconds are at most 12,000 frames, however
        // fast they run. It also ends the loop for a bot that never asks to quit, and the report's
        // finished flag then tells the two endings apart.
        for (int frame = 0; frame < seconds * 60 && !engine->QuitRequested(); ++frame)
            Input::RunFrame(*engine, 1.0 / 60);
        ASSERT_TRUE(engine->FatalError().empty()) << engine->FatalError();
    }

    std::shared_ptr<AutoPlayReport> report = std::make_shared<AutoPlayReport>();
    double cap = 0;
};

TEST_F(AutoPlayRun, WinsTheFirstLevelWithinItsCapAndStopsTheRun) {
    Play({1}, 200);
    ASSERT_TRUE(report->finished);
    EXPECT_TRUE(engine->QuitRequested());
    ASSERT_EQ(report->levels.size(), 1u);
    const AutoPlayResult& r = report->levels[0];
    EXPECT_TRUE(r.won) << r.Line();
    EXPECT_TRUE(report->AllWon());
    EXPECT_LT(r.seconds, cap);
    EXPECT_EQ(r.zombies, 3) << r.Line();
    EXPECT_GE(r.arrowsUsed, r.zombies);
    EXPECT_LE(r.arrowsUsed, r.arrowsGiven);
    // Three zombies and the first level's pay, as the win screen shows it.
    EXPECT_EQ(r.coins, 3 * 5 + 30);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that leaves the arrow counts open.
    EXPECT_EQ(r.Line().rfind("level 1: won, arrows ", 0), 0u) << r.Line();
}

// A zombie pays 5, a creeper or skeleton 7 and a pillager 10, plus 30 times the level number.
// Level 2 gives 10 + 7 + 60 = 77, and level 5 gives 10 + 7 + 7 + 10 + 150 = 184.
TEST_F(AutoPlayRun, WinsEachLaterLevelKillingEveryEnemyForItsReward) {
    struct Case {
        int level;
        int zombies, creepers, skeletons, pillagers;
        int coins;  // the win screen's reward: kills by kind plus 30 a level
    } cases[] = {
        {2, 2, 1, 0, 0, 2 * 5 + 7 + 2 * 30},
        {3, 0, 0, 3, 0, 3 * 7 + 3 * 30},
        {4, 0, 0, 0, 2, 2 * 10 + 4 * 30},  // the enderman cannot be shot dead: not an enemy
        {5, 2, 1, 1, 1, 2 * 5 + 7 + 7 + 10 + 5 * 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // Play adds another bot on each call and runs no frames if the engine has already been
        // asked to quit, so every level needs the fixture started over.
        TearDown();
        SetUp();
        Play({c.level}, 200);
        ASSERT_TRUE(report->finished);
        ASSERT_EQ(report->levels.size(), 1u);
        const AutoPlayResult& r = report->levels[0];
        EXPECT_TRUE(r.won) << r.Line();
        EXPECT_EQ(r.zombies, c.zombies) << r.Line();
        EXPECT_EQ(r.creepers, c.creepers) << r.Line();
        EXPECT_EQ(r.skeletons, c.skeletons) << r.Line();
        EXPECT_EQ(r.pillagers, c.pillagers) << r.Line();
        EXPECT_LE(r.arrowsUsed, r.arrowsGiven);
        EXPECT_EQ(r.coins, c.coins);
    }
}

TEST_F(AutoPlayRun, ALevelNotWonWithinTheCapIsLost) {
    // The level may last 2 seconds, while the run gets 20, which leaves time for the menu before
    // it and for the bot to finish after it.
    Play({1}, 20, 2);
    ASSERT_TRUE(report->finished);
    ASSERT_EQ(report->levels.size(), 1u);
    const AutoPlayResult& r = report->levels[0];
    EXPECT_FALSE(r.won) << r.Line();
    // The tolerance is six frames' worth of time.
    EXPECT_NEAR(r.seconds, 2, 0.1);
    EXPECT_EQ(r.coins, 0);
    EXPECT_EQ(r.Line().rfind("level 1: lost, ", 0), 0u) << r.Line();
    EXPECT_NE(r.Line().find(", lost to the time cap"), std::string::npos) << r.Line();
}

TEST_F(AutoPlayRun, ALevelThatCannotBePlayedIsLostAndTheBotMovesOn) {
    // No scene for level 99; the level before it is still played to its end.
    Play({99, 1}, 200);
    ASSERT_TRUE(report->finished);
    // A level that could not be loaded still gets a result, in the order asked for: 99 at index 0,
    // 1 at index 1.
    ASSERT_EQ(report->levels.size(), 2u);
    EXPECT_FALSE(report->levels[0].won);
    EXPECT_NE(report->levels[0].Line().find("no scene 'GameScene 99'"), std::string::npos);
    EXPECT_TRUE(report->levels[1].won) << report->levels[1].Line();
    EXPECT_FALSE(report->AllWon());
}

// The shipped assets, wherever the test runs from.
RunResult RunShipped(const std::string& args) {
    return RunBlockbow(args + " --assets '" + BLOCKBOW_SOURCE_ASSETS + "'");
}

TEST_F(AutoPlayRun, ALoadoutIsWornFromTheLevelsStartWhateverTheStoreHeld) {
    // Indexed by best: 0 holds the Wood run's arrows, 1 the Best run's.
    int given[2] = {0, 0};
    for (bool best : {false, true}) {
        TearDown();
        SetUp();
        // The Gold bow and the Iron helmet belong to neither loadout tested here, so finding
        // either in use after the play would mean the stored choice had won over the plan. They
        // must be stored before Play, which starts the bot.
        Prefs::SetInt(Items::EquippedKey(Items::Bow, Items::Gold), 1);
        Prefs::SetInt(Items::EquippedKey(Items::Helmet, Items::Iron), 1);
        AutoPlayPlan plan;
        plan.loadout = best ? AutoPlayPlan::Loadout::Best : AutoPlayPlan::Loadout::Wood;
        Play({1}, 200, 0, plan);
        ASSERT_EQ(report->levels.size(), 1u);
        EXPECT_TRUE(report->levels[0].won) << report->levels[0].Line();
        given[best] = report->levels[0].arrowsGiven;
        EXPECT_EQ(Items::BowInUse(), best ? Items::Diamond : Items::Wood);
        EXPECT_EQ(Items::IsWorn(Items::Helmet, Items::Diamond), best);
        EXPECT_FALSE(Items::IsWorn(Items::Helmet, Items::Iron));
    }
    EXPECT_EQ(given[1] - given[0], 10) << "the Diamond bow's extra arrows";
}

// The three exit codes in turn: 0 when all levels are won, 1 when one is lost, 2 when the
// arguments are refused. Level 99 has no scene, so the loss does not depend on how well the bot
// shoots.
TEST(AutoPlayExecutable, PlaysTheFirstLevelAndExitsZeroOnlyWhenEveryLevelIsWon) {
    RunResult won = RunShipped("--headless --autoplay --levels 1 --seed 7");
    EXPECT_EQ(won.code, 0) << won.output;
    EXPECT_NE(won.output.find("level 1: won, arrows "), std::string::npos) << won.output;

    RunResult lost = RunShipped("--headless --autoplay --levels 99 --seed 7");
    EXPECT_EQ(lost.code, 1) << lost.output;
    EXPECT_NE(lost.output.find("level 99: lost"), std::string::npos) << lost.output;

    RunResult bad = RunShipped("--headless --autoplay --levels 3-1");
    EXPECT_EQ(bad.code, 2) << bad.output;  // bad use of the command line
    EXPECT_NE(bad.output.find("--levels needs level numbers"), std::string::npos) << bad.output;
}

}  // namespace
}  // namespace bb::test
