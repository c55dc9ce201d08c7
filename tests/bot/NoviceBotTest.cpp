// The novice bot: a person's reaction and hand, only what is on screen, repeatable by seed.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "archery/ForCamRotate.h"
#include "archery/Player.h"
#include "archery/RotatingBtn.h"
#include "bot/BotLevelSupport.h"
#include "enemies/ThirdPersonCharacter.h"
#include "support/BlockbowRun.h"

namespace bb::test {
namespace {

/// What the bot's hand did during one play, read from the aim button and the camera rig.
struct Hand {
    double firstPress = -1;  // seconds from the level's start
    float fastestTurn = 0;   // degrees a second, over one frame
    Ref<GameObject> button;
    double start = 0;
    Vec2 lastTurn{0};

    void Watch() {
        GameObject* holder = GameObject::FindWithTag(Tags::ActionButton);
        GameObject* rigObject = GameObject::FindWithTag(Tags::CameraTP);
        if (!holder || !rigObject)
            return;
        const auto* rig = rigObject->GetComponent<ForCamRotate>();
        const Vec2 turn(rig->_RotatingX, rig->_RotatingY);
        if (button.Get() != holder) {  // the bot's own load of the level
            button = holder;
            start = Time::Seconds();
            lastTurn = turn;
            return;
        }
        fastestTurn = std::max(fastestTurn, glm::length(turn - lastTurn) / Time::DeltaTime());
        lastTurn = turn;
        const auto* aim = holder->GetComponent<RotatingBtn>();
        if (firstPress < 0 && aim->PressPointer() != RotatingBtn::NoPointer)
            firstPress = Time::Seconds() - start;
    }
};

AutoPlayPlan Novice(uint64_t seed) {
    return {.skill = &BotSkill::Novice(), .seeds = {seed}, .summary = false};
}

class NoviceBot : public BotLevel {};

TEST_F(NoviceBot, PressesAReactionTimeAfterATargetShowsAndTurnsNoFasterThanAHand) {
    const BotSkill& skill = BotSkill::Novice();
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TearDown();
        SetUp();
        Hand hand;
        // A zombie with nowhere to run stands in the open, to the right of the cover.
        const AutoPlayResult r =
            Play(Level(json::array(), json::array({Creature("Zombie", "Still", {3, 0, 12}, 180)})),
                 Novice(seed), [&] { hand.Watch(); });
        EXPECT_GE(hand.firstPress, skill.reactionMin);
        EXPECT_LE(hand.firstPress, skill.reactionMax + 2.0 / 60);
        EXPECT_GT(hand.fastestTurn, skill.turnRate / 4) << "the view never turned";
        EXPECT_LE(hand.fastestTurn, skill.turnRate * 1.01f);
        EXPECT_GE(r.arrowsUsed, 1) << r.Line();
    }
}

TEST_F(NoviceBot, StepsOutAndLooksAroundForWhatTheCoverViewDoesNotShow) {
    // Behind the cover wall as the cover view sees it, in the open from the step-out spot, where
    // the expert shoots at once. One hit anywhere kills it.
    const json weak = {{{"component", "ThirdPersonCharacter"}, {"fields", {{"HP", 10}}}}};
    const json level =
        Level(json::array(), json::array({Creature("Zombie", "Hidden", {-3, 0, 12}, 180, weak)}));
    Hand hand;
    const AutoPlayResult r = Play(level, Novice(4), [&] { hand.Watch(); });
    EXPECT_GE(hand.firstPress, BotSkill::Novice().lookAfter) << "it knew of the zombie unseen";
    EXPECT_TRUE(r.won) << r.Line();
}

TEST_F(NoviceBot, AimsAtTheHeadWhereTheAimPointShowsCoverInFrontOfTheBody) {
    // A wall just short of the body's middle: the eye sees over it, the arrow from the bow
    // below the eye does not clear it. One hit anywhere kills.
    const json weak = {{{"component", "ThirdPersonCharacter"}, {"fields", {{"HP", 10}}}}};
    const AutoPlayResult r =
        Play(Level(json::array({Box("Wall", {3, 0.71f, 4}, {4, 1.42f, 0.4f})}),
                   json::array({Creature("Zombie", "Walled", {3, 0, 12}, 180, weak)})),
             Novice(7));
    EXPECT_TRUE(r.won) << r.Line();
}

TEST_F(NoviceBot, ShootsTheRunnerBeforeANearerCreatureThatStays) {
    // Both in view from the cover and one hit kills either: the nearer one has nowhere to run,
    // the farther one runs for its gate from the first second.
    const json weak = {{{"component", "ThirdPersonCharacter"}, {"fields", {{"HP", 10}}}}};
    json runner = weak;
    runner.push_back(
        {{"component", "AICharacterControl"}, {"fields", {{"EscapePoints", {"Colliders/Gate"}}}}});
    const json level =
        Level(json::array({Box("Gate", {12, 1, 40}, {1.5f, 2, 1.5f}, true),
                           {{"name", "AgrEnemies"}, {"components", {{{"type", "AgrEnemies"}}}}}}),
              json::array({Creature("Zombie", "Stays", {3, 0, 10}, 180, weak),
                           Creature("Zombie", "Runs", {6, 0, 18}, 180, runner)}));
    std::string firstDown;
    std::map<std::string, Ref<GameObject>> zombies;
    const AutoPlayResult r = Play(level, Novice(2), [&] {
        for (const char* name : {"Stays", "Runs"}) {
            Ref<GameObject>& zombie = zombies[name];
            if (!zombie)
                zombie = GameObject::Find(name);
            const auto* body = zombie ? zombie->GetComponent<ThirdPersonCharacter>() : nullptr;
            if (firstDown.empty() && body && body->IsDead())
                firstDown = name;
        }
    });
    EXPECT_EQ(firstDown, "Runs") << r.Line();
    EXPECT_TRUE(r.won) << r.Line();
}

TEST_F(NoviceBot, PutsTheBowDownUnshotWhenStruckLowOutOfCover) {
    // An archer that never misses: once a strike leaves the novice at or under its mark (60 of
    // 100 here), a strike while it is out puts the bow down unshot, alive, back in cover.
    const json sure = {
        {{"component", "EnemyShoot"},
         {"fields",
          {{"Accuracy", 100}, {"Damage", 25}, {"DelayShootMin", 1.5}, {"DelayShootMax", 2}}}}};
    const json level =
        Level(json::array({{{"name", "AgrEnemies"}, {"components", {{{"type", "AgrEnemies"}}}}}}),
              json::array({Pillager("Sure", {3, 0, 16}, 180, sure)}));
    struct Press {
        int hpAtStart;
        int arrowsAtStart;
        int hpAtEnd = 0;
        int arrowsAtEnd = 0;
    };
    std::vector<Press> presses;
    bool held = false;
    Play(level, Novice(3), [&] {
        GameObject* holder = GameObject::FindWithTag(Tags::ActionButton);
        GameObject* player = GameObject::FindWithTag(Tags::Player);
        const auto* aim = holder ? holder->GetComponent<RotatingBtn>() : nullptr;
        const auto* body = player ? player->GetComponent<Player>() : nullptr;
        if (!aim || !body)
            return;
        const bool down = aim->PressPointer() != RotatingBtn::NoPointer;
        if (down && !held)
            presses.push_back({body->HP, aim->Arrows});
        if (!down && held) {
            presses.back().hpAtEnd = body->HP;
            presses.back().arrowsAtEnd = aim->Arrows;
        }
        held = down;
    });
    int ducks = 0;
    for (const Press& p : presses) {
        const bool unshot = p.arrowsAtEnd == p.arrowsAtStart;
        const bool struckLow =
            p.hpAtEnd < p.hpAtStart && p.hpAtEnd > 0 && p.hpAtEnd <= BotSkill::Novice().hurtBelow;
        if (unshot && struckLow)
            ++ducks;
    }
    EXPECT_GE(ducks, 1) << presses.size() << " presses";
}

TEST_F(NoviceBot, ALevelPlayedAgainWithTheSameSeedGoesTheSameWay) {
    Install(Level(json::array(), json::array({Creature("Zombie", "Still", {3, 0, 14}, 180),
                                              Creature("Zombie", "Far", {-4, 0, 22}, 180)})));
    auto* bot = static_cast<AutoPlay*>(engine->AddSystem(std::make_unique<AutoPlay>(
        std::vector<int>{1, 1}, report,
        AutoPlayPlan{.skill = &BotSkill::Novice(), .seeds = {5, 6}, .summary = false})));
    bot->LevelCap = 60;
    ASSERT_TRUE(engine->LoadSceneNow(Scenes::FirstLevel)) << engine->FatalError();
    for (int frame = 0; frame < 5 * 65 * 60 && !engine->QuitRequested(); ++frame)
        Input::RunFrame(*engine, 1.0 / 60);
    // Each level once per seed: 1 with 5, 1 with 6, then again from the start.
    ASSERT_TRUE(report->finished);
    ASSERT_EQ(report->levels.size(), 4u);
    EXPECT_EQ(report->levels[0].Line(), report->levels[2].Line());
    EXPECT_EQ(report->levels[1].Line(), report->levels[3].Line());
    EXPECT_NE(report->levels[0].seconds, report->levels[1].seconds)
        << "two seeds, one play: " << report->levels[0].Line();
}

TEST(AutoPlaySummary, CountsWinsAndAveragesArrowsAndTimeOverEveryPlayOfALevel) {
    AutoPlayReport report;
    auto add = [&](int level, bool won, int arrows, double seconds) {
        AutoPlayResult r;
        r.level = level;
        r.won = won;
        r.arrowsUsed = arrows;
        r.seconds = seconds;
        report.levels.push_back(r);
    };
    add(1, true, 4, 30);
    add(2, false, 9, 12);
    add(1, true, 5, 34);
    add(1, false, 3, 20);
    EXPECT_EQ(report.Summary(1), "level 1: 2 of 3 won, arrows used 4.0, mean time 28 s");
    EXPECT_EQ(report.Summary(2), "level 2: 0 of 1 won, arrows used 9.0, mean time 12 s");
    EXPECT_EQ(report.Summary(3), "level 3: 0 of 0 won, arrows used 0.0, mean time 0 s");
}

TEST(NoviceExecutable, PrintsOneLineOfWinsPerLevelAndRefusesAnUnknownSkill) {
    BlockbowRun run("novice-run");
    const std::string assets = std::string(" --assets '") + BLOCKBOW_SOURCE_ASSETS + "'";
    RunResult seeds = run.Run("--headless --autoplay --skill novice --levels 1 --seeds 2" + assets);
    EXPECT_TRUE(seeds.code == 0 || seeds.code == 1) << seeds.output;
    EXPECT_NE(seeds.output.find("seed 2, level 1: "), std::string::npos) << seeds.output;
    const size_t line = seeds.output.find("level 1: ");
    ASSERT_NE(line, std::string::npos) << seeds.output;
    EXPECT_NE(seeds.output.find(" of 2 won, arrows used ", line), std::string::npos)
        << seeds.output;

    RunResult bad = run.Run("--headless --autoplay --skill master" + assets);
    EXPECT_EQ(bad.code, 2) << bad.output;  // bad use of the command line
    EXPECT_NE(bad.output.find("--skill needs one of expert, novice, got 'master'"),
              std::string::npos)
        << bad.output;
}

}  // namespace
}  // namespace bb::test
