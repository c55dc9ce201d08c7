// The playing bot on small levels built around cover: what it can see decides what it shoots.
#include "bot/BotLevelSupport.h"

namespace bb::test {
namespace {

class AutoPlaySight : public BotLevel {};

TEST_F(AutoPlaySight, ACreatureHiddenOnlyFromTheLastAimsHeadingIsStillShot) {
    // After the right one falls, the left one is behind the wall's corner as seen from the eye
    // turned right, and in clear sight once the view turns left: the eye swings with the view.
    const AutoPlayResult r = Play(Level(
        json::array(),
        json::array({Pillager("Right", {5, 0, 16}, 185), Pillager("Left", {-8, 0, 18}, 160)})));
    EXPECT_TRUE(r.won) << r.Line();
    EXPECT_EQ(r.pillagers, 2) << r.Line();
}

TEST_F(AutoPlaySight, ACreatureWhoseHeadAndBodyAreCoveredIsShotInTheLegs) {
    // A rail across the line of sight leaves only the legs open; one hit anywhere kills.
    const json weak = {{{"component", "ThirdPersonCharacter"}, {"fields", {{"HP", 10}}}}};
    const AutoPlayResult r =
        Play(Level(json::array({Box("Rail", {2, 2.0f, 15}, {6, 2.2f, 0.4f})}),
                   json::array({Pillager("Behind rail", {2, 0, 16}, 180, weak)})));
    EXPECT_TRUE(r.won) << r.Line();
    EXPECT_EQ(r.pillagers, 1) << r.Line();
}

TEST_F(AutoPlaySight, TheBotWaitsInCoverUntilACreatureWalksOutFromBehindAWall) {
    const json ring = {
        {{"component", "AICharacterControl"},
         {"fields", {{"Waypoints", {"Patrol/Open"}}, {"WaitTimeMin", 3}, {"WaitTimeMax", 3}}}}};
    const AutoPlayResult r =
        Play(Level(json::array({Box("Hedge", {-7, 1.5f, 15}, {6, 3, 1})}),
                   json::array({Pillager("Walker", {-7, 0, 17}, 90, ring)}),
                   json::array({Box("Open", {3, 1, 17}, {1, 2, 1}, true, Tags::Waypoint)})));
    EXPECT_TRUE(r.won) << r.Line();
    EXPECT_EQ(r.pillagers, 1) << r.Line();
    EXPECT_GT(r.seconds, 3) << "it was shot before it left the hedge: " << r.Line();
}

TEST_F(AutoPlaySight, ARunnerCrossingTheViewIsLedAndShotOnTheRunNearOrFar) {
    // Far out the arrow flies most of a second; near by the view must sweep fast to keep up.
    // Either way the walker crosses the view all the while; any hit kills. Standing still at
    // its far end it would be an easy shot.
    for (float depth : {35.0f, 15.0f}) {
        SCOPED_TRACE("at " + std::to_string(static_cast<int>(depth)) + " blocks");
        TearDown();
        SetUp();
        const json crossing = {
            {{"component", "AICharacterControl"},
             {"fields",
              {{"Waypoints", {"Patrol/Far end"}}, {"WaitTimeMin", 0}, {"WaitTimeMax", 0}}}},
            {{"component", "ThirdPersonCharacter"}, {"fields", {{"HP", 10}}}}};
        const float half = depth * 0.4f;
        const AutoPlayResult r = Play(Level(
            json::array(), json::array({Pillager("Runner", {2 - half, 0, depth}, 90, crossing)}),
            json::array({Box("Far end", {2 + half, 1, depth}, {1, 2, 1}, true, Tags::Waypoint)})));
        EXPECT_TRUE(r.won) << r.Line();
        EXPECT_EQ(r.pillagers, 1) << r.Line();
        EXPECT_LT(r.seconds, 2 * half / 1.5f) << "not shot until it stopped: " << r.Line();
    }
}

}  // namespace
}  // namespace bb::test
