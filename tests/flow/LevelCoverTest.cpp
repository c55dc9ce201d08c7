// Every shipped level leaves a player who stays in cover alive and in play for twenty seconds.
#include <gtest/gtest.h>

#include "archery/ArcheryTestSupport.h"
#include "archery/Player.h"
#include "flow/LevelTestSupport.h"
#include "flow/WinChecker.h"
#include "platform/core/Random.h"

namespace bb::test {
namespace {

// Runs each shipped level with no input under three fixed random seeds and checks after every
// frame that the player has full HP and the level is not lost.
class CoverAtStart : public ArcheryTest, public ::testing::WithParamInterface<int> {};

TEST_P(CoverAtStart, NothingEndsTheLevelForAPlayerInCoverWithinTwentySeconds) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The seed is set before the level opens, so random choices made while it loads are
        // repeatable too.
        Random::Seed(seed);
        Open(Scenes::LevelScene(GetParam()));
        auto* player = GameObject::FindWithTag(Tags::Player)->GetComponent<Player>();
        auto* checker = GameObject::FindWithTag(Tags::GameManager)->GetComponent<WinChecker>();
        for (int frame = 0; frame < 20 * 60; ++frame) {
            Frames(1);
            // A fatal check stops at the first bad frame, so the message gives the moment of the
            // first hit: frame 90 reads as 1.5 s.
            ASSERT_EQ(player->HP, 100) << "hurt after " << frame / 60.0 << " s";
            ASSERT_FALSE(checker->loose || player->Died) << "lost after " << frame / 60.0 << " s";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, CoverAtStart, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace bb::test
