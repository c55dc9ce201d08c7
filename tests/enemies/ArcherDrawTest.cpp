// Archers in a level: the draw is heard and seen before each arrow leaves, and ends at its release.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "archery/ArcheryTestSupport.h"
#include "enemies/EnemyShoot.h"
#include "flow/SceneVocabulary.h"
#include "platform/audio/AudioSource.h"

namespace bb::test {
namespace {

using ArcherDraw = ArcheryTest;

// Follows one archer of each kind frame by frame through two shots, noting when the charge sound
// starts and stops and when a new arrow appears. Every arrow must have had a draw before it.
TEST_F(ArcherDraw, TheChargeSoundPlaysBeforeEachArrowAndStopsAtItsRelease) {
    struct Case {
        const char* scene;
        const char* archer;
    } cases[] = {{"GameScene 5", "Skeleton 1"}, {"GameScene 11", "Pillager 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archer);
        Open(c.scene);
        GameObject& archer = Find(c.archer);
        auto* shooter = archer.GetComponent<EnemyShoot>();
        auto* charge = archer.GetComponent<AudioSource>();
        ASSERT_NE(shooter, nullptr);
        ASSERT_NE(charge, nullptr);
        EXPECT_GT(charge->spatialBlend, 0.5f) << "heard from the archer";
        shooter->StartAtack();
        // Two shots: the second draw starts while the first shot's reload still plays.
        shooter->DelayShootMin = shooter->DelayShootMax = 1.2f;
        shooter->currentTime = 2.0f;
        int shots = 0;
        // Both are frame numbers for the current draw, with -1 for "not yet". They are cleared
        // after each arrow.
        int playingFrom = -1;
        int stoppedAt = -1;
        std::vector<GameObject*> arrows;
        for (int frame = 0; frame < 60 * 5 && shots < 2; ++frame) {
            Frames(1);
            const bool playing = charge->Enabled() && charge->IsPlaying();
            // A start after a stop replaces the earlier one, so the time is measured from the
            // latest draw before the arrow.
            if (playing && (playingFrom < 0 || stoppedAt >= 0)) {
                playingFrom = frame;
                stoppedAt = -1;
            }
            if (!playing && playingFrom >= 0 && stoppedAt < 0)
                stoppedAt = frame;
            std::vector<GameObject*> now = GameObject::FindGameObjectsWithTag(Tags::ArrowEnemy);
            // New arrows are found by comparing with the previous frame's list and not by
            // counting, since one arrow may vanish in the frame another appears. The old pointers
            // are compared but never followed.
            const bool spawned = std::any_of(now.begin(), now.end(), [&](GameObject* a) {
                return std::find(arrows.begin(), arrows.end(), a) == arrows.end();
            });
            arrows = now;
            if (!spawned)
                continue;
            SCOPED_TRACE(testing::Message() << "shot " << shots + 1 << " at frame " << frame);
            ASSERT_GE(playingFrom, 0) << "no charge sound before the arrow";
            // A person needs a moment to react to the draw.
            EXPECT_GE(frame - playingFrom, 30);
            // The sound may stop in the arrow's own frame but not earlier. With an arrow at frame
            // 80, a stop noted at 80 passes and one at 78 fails.
            EXPECT_TRUE(stoppedAt < 0 || stoppedAt >= frame) << "stopped at " << stoppedAt;
            ++shots;
            // If the sound lingers past the release, the next frame records it as a start. Its
            // stop then lets the real second draw replace it.
            playingFrom = stoppedAt = -1;
        }
        EXPECT_EQ(shots, 2);
        Frames(20);
        EXPECT_FALSE(charge->Enabled() && charge->IsPlaying())
            << "still creaking after the release";
    }
}

}  // namespace
}  // namespace bb::test
