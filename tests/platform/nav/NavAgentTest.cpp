// Agents on a real Detour crowd: paths round walls, arrival, unreachable goals, stops and
// teleports.
#include <algorithm>

#include "platform/nav/NavTestSupport.h"

namespace bb::test {

using NavAgent = NavTest;

// The wall covers z -4 to 4 on a floor that runs from -10 to 10, so there is a way round either
// end. The agent's walk is checked against a path asked of the mesh directly.
TEST_F(NavAgent, WalksRoundAWallToItsTarget) {
    Floor(-10, -10, 10, 10);
    Box(Vec3(-0.5f, 0, -4), Vec3(0.5f, 2, 4), "Wall");
    NavMeshAgent* agent = Agent(Vec3(-4, 0, 0));
    agent->stoppingDistance = 0.5f;
    const Vec3 goal(4, 0, 0);
    ASSERT_TRUE(agent->SetDestination(goal));
    // The destination was accepted before any frame had run. One frame must be enough to put the
    // agent on the mesh with a path.
    Frames(1);
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->HasPath());

    std::vector<Vec3> corners;
    ASSERT_EQ(Nav().Mesh().CalculatePath(Vec3(-4, 0, 0), goal, corners), NavPathStatus::Complete);
    const float planned = PathLength(corners);
    const float first = agent->RemainingDistance();
    // The straight line is 8 long, so the bound is 10.4. Even a path touching the wall's corners
    // needs about 5.3 + 1 + 5.3 = 11.6, so only a way round passes.
    EXPECT_GT(planned, 8 * 1.3f);  // round the wall's end, not through it
    EXPECT_NEAR(first, planned, 0.15f * planned);

    Transform& t = agent->GetTransform();
    float walked = 0, last = first;
    Vec3 prev = t.Position();
    for (int i = 0; i < 60 * 8; ++i) {
        // Setting an unchanged goal again must not disturb the walk. If it did, the remaining
        // distance checked below could jump or stop shrinking.
        agent->SetDestination(goal);  // as a steering script does, every frame
        Frames(1);
        Vec3 p = t.Position();
        walked += Flat(p, prev);
        prev = p;
        // This tests the agent's centre against the wall's own footprint, with no allowance for
        // its radius.
        ASSERT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 4) << "in the wall at frame " << i;
        float rest = agent->RemainingDistance();
        EXPECT_LE(rest, last + 0.05f) << "remaining distance grew at frame " << i;
        last = rest;
    }
    EXPECT_LE(Flat(t.Position(), goal), 0.5f + 0.05f);
    // The ground covered must match the distance first reported. Wavering would make it longer and
    // a short cut would make it shorter; the 15% also takes in the half unit left at the stop.
    EXPECT_NEAR(walked, first, 0.15f * first);
    EXPECT_LE(agent->RemainingDistance(), 0.5f + 0.05f);
    // The wanted velocity is exactly zero after arrival, while the actual velocity may keep a
    // small remainder.
    EXPECT_EQ(agent->DesiredVelocity(), Vec3(0));
    EXPECT_LT(glm::length(agent->Velocity()), 0.05f);
    EXPECT_NEAR(t.Position().y, 0, 0.01f);  // kept on the floor's surface
}

TEST_F(NavAgent, FollowsADestinationThatMovesEveryFrame) {
    Floor(-10, -10, 10, 10);
    Box(Vec3(-0.5f, 0, -4), Vec3(0.5f, 2, 4), "Wall");
    NavMeshAgent* agent = Agent(Vec3(-4, 0, 0));
    agent->stoppingDistance = 0.5f;
    Vec3 goal(4, 0, -3);
    for (int i = 0; i < 60 * 8; ++i) {
        // The goal goes from z -3 to 3 at 1.5 units a second, which takes about 4 of the 8
        // seconds. It then stands still, leaving the agent time to catch up. The shorter way round
        // the wall can change ends as the goal moves.
        if (goal.z < 3)
            goal.z += 1.5f / 60;  // walks off behind the wall's far side
        agent->SetDestination(goal);
        Frames(1);
        Vec3 p = agent->GetTransform().Position();
        ASSERT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 4) << "in the wall at frame " << i;
    }
    EXPECT_LE(Flat(agent->GetTransform().Position(), goal), 0.5f + 0.05f);
    EXPECT_EQ(agent->DesiredVelocity(), Vec3(0));
}

TEST_F(NavAgent, StopsAtItsStoppingDistanceWithOrWithoutBraking) {
    struct Case {
        bool autoBraking;
        float stop;
    };
    for (Case c : {Case{true, 0}, Case{true, 1.5f}, Case{false, 0}, Case{false, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << "autoBraking " << c.autoBraking << ", stop " << c.stop);
        Fresh();
        Floor(-10, -3, 10, 3);
        NavMeshAgent* agent = Agent(Vec3(-6, 0, 0));
        agent->autoBraking = c.autoBraking;
        agent->stoppingDistance = c.stop;
        const Vec3 goal(6, 0, 0);
        agent->SetDestination(goal);
        float slowest = 1e9f;  // speed over the last metre before the stop
        for (int i = 0; i < 60 * 6; ++i) {
            Frames(1);
            float room = Flat(agent->NextPosition(), goal) - c.stop;
            // Speed is sampled only between 0.3 and 0.8 units short of the stopping distance. With
            // a stop of 1.5 that is 1.8 to 2.3 from the goal, which leaves out the halt itself.
            if (room > 0.3f && room < 0.8f) {
                slowest = std::min(slowest, glm::length(agent->Velocity()));
            }
        }
        float end = Flat(agent->NextPosition(), goal);
        // A stop of 0 still allows 0.05 + 0.02 = 0.07 units, and a stop of 1.5 allows 1.52.
        EXPECT_LE(end, std::max(c.stop, 0.05f) + 0.02f);
        // With a stop of 1.5 a braking agent may halt as early as 1.2 from the goal, and one
        // without braking at 1.4. With a stop of 0 the bound is negative and asks nothing.
        EXPECT_GE(end, c.stop - (c.autoBraking ? 0.3f : 0.1f));
        if (c.autoBraking) {
            EXPECT_LT(slowest, 0.9f * agent->speed);
        } else {
            EXPECT_GE(slowest, 0.9f * agent->speed);
        }
        EXPECT_LT(glm::length(agent->Velocity()), 0.05f);
    }
}

TEST_F(NavAgent, UnreachableDestinationLeadsToTheNearestPointAndAStop) {
    struct Case {
        const char* name;
        Vec3 nearest;  // the closest reachable point to the goal at (6, 0, 0)
    };
    // Both points lie 0.4 inside an edge, because the mesh is cut back by the agent radius: the
    // room's west wall begins at x 4, giving 3.6, and the near floor ends at x 0, giving -0.4.
    for (Case c : {Case{"closed box", Vec3(3.6f, 0, 0)}, Case{"island", Vec3(-0.4f, 0, 0)}}) {
        SCOPED_TRACE(c.name);
        Fresh();
        if (std::string(c.name) == "island") {
            Floor(-10, -5, 0, 5);
            Floor(2, -5, 10, 5);
        } else {
            Floor(-10, -5, 10, 5);
            // A room with 0.5-thick walls round x 4.5..7.5, z -2.5..2.5: the west wall is nearest.
            Box(Vec3(4, 0, -3), Vec3(4.5f, 2, 3));
            Box(Vec3(7.5f, 0, -3), Vec3(8, 2, 3));
            Box(Vec3(4, 0, -3), Vec3(8, 2, -2.5f));
            Box(Vec3(4, 0, 2.5f), Vec3(8, 2, 3));
        }
        NavMeshAgent* agent = Agent(Vec3(-6, 0, 0));
        // An unreachable goal is still accepted. That it cannot be reached shows in the partial
        // path, not in this result.
        EXPECT_TRUE(agent->SetDestination(Vec3(6, 0, 0)));
        Seconds(6);
        Vec3 settled = agent->NextPosition();
        Seconds(1);
        EXPECT_LT(Flat(agent->NextPosition(), settled), 0.02f);  // stopped, not pacing
        EXPECT_LT(Flat(agent->NextPosition(), c.nearest), 0.35f);
        EXPECT_EQ(agent->DesiredVelocity(), Vec3(0));
        // The agent keeps the goal it was given and does not replace it with the nearest point.
        EXPECT_EQ(agent->Destination(), Vec3(6, 0, 0));
        std::vector<Vec3> corners;
        EXPECT_EQ(Nav().Mesh().CalculatePath(Vec3(-6, 0, 0), Vec3(6, 0, 0), corners),
                  NavPathStatus::Partial);
        EXPECT_LT(Flat(corners.back(), c.nearest), 0.05f);
    }
}

TEST_F(NavAgent, SpeedZeroStandsWithItsPath) {
    Floor(-10, -10, 10, 10);
    NavMeshAgent* agent = Agent(Vec3(-4, 0, 0));
    // Speed is set to zero before the destination, so the path is found while the agent cannot
    // move. The remaining distance stays at the full 8 units from x -4 to 4.
    agent->speed = 0;
    agent->SetDestination(Vec3(4, 0, 0));
    Seconds(2);
    EXPECT_LT(Flat(agent->GetTransform().Position(), Vec3(-4, 0, 0)), 1e-3f);
    EXPECT_TRUE(agent->HasPath());
    EXPECT_NEAR(agent->RemainingDistance(), 8, 0.1f);
    EXPECT_LT(glm::length(agent->DesiredVelocity()), 1e-4f);
    agent->speed = 3.5f;  // the same agent walks once given a speed
    Seconds(1);
    // At 3.5 a full second would reach x -0.5. Asking only for -2 leaves room for speeding up.
    EXPECT_GT(agent->GetTransform().Position().x, -2);
}

TEST_F(NavAgent, MovesAndTurnsItsObjectOnlyWhenAskedTo) {
    Floor(-10, -10, 10, 10);
    // This heading is a quarter turn away from +z, the way all three will walk, so an agent that
    // turns its object has to change the rotation visibly.
    const Quat facingLeft = Math::Euler(0, 270, 0);
    NavMeshAgent* both = Agent(Vec3(-6, 0, -6));
    NavMeshAgent* noTurn = Agent(Vec3(0, 0, -6));
    noTurn->updateRotation = false;
    NavMeshAgent* noMove = Agent(Vec3(6, 0, -6));
    noMove->updatePosition = false;
    for (NavMeshAgent* a : {both, noTurn, noMove}) {
        a->GetTransform().SetRotation(facingLeft);
        // Each goal is 12 units straight ahead of its own agent, and the lanes are 6 apart, so the
        // three do not get in each other's way.
        a->SetDestination(a->GetTransform().Position() + Vec3(0, 0, 12));
    }
    const Quat before = noTurn->GetTransform().Rotation();
    Seconds(2);
    EXPECT_GT(both->GetTransform().Position().z, -2);
    // A dot product above 0.95 means facing within about 18 degrees of +z.
    EXPECT_GT(glm::dot(both->GetTransform().Forward(), Vec3(0, 0, 1)), 0.95f);
    EXPECT_GT(noTurn->GetTransform().Position().z, -2);
    EXPECT_EQ(noTurn->GetTransform().Rotation(), before);
    // Exact equality is right here, since the agent must not write to this transform at all. Its
    // own progress shows only in NextPosition.
    EXPECT_EQ(noMove->GetTransform().Position(), Vec3(6, 0, -6));
    EXPECT_GT(noMove->NextPosition().z, -2);  // it walks on the mesh all the same
}

TEST_F(NavAgent, DisabledAgentStandsAndRejoinsWhereItWasPut) {
    Floor(-10, -10, 10, 10);
    NavMeshAgent* agent = Agent(Vec3(-6, 0, 0));
    agent->SetDestination(Vec3(6, 0, 0));
    // The agent is disabled in mid-walk, so there is a path and a speed to lose.
    Seconds(0.5f);
    agent->SetEnabled(false);
    Vec3 held = agent->GetTransform().Position();
    Seconds(1);
    EXPECT_EQ(agent->GetTransform().Position(), held);
    EXPECT_EQ(agent->DesiredVelocity(), Vec3(0));
    EXPECT_FALSE(agent->IsOnNavMesh());

    // Moved while disabled (a teleporting creature does this), then enabled: it starts there.
    agent->GetTransform().SetPosition(Vec3(0, 0, 6));
    agent->SetEnabled(true);
    // No frame runs after enabling, so the agent must rejoin the mesh within SetEnabled itself, at
    // its object's present position and not where it left.
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_LT(Flat(agent->NextPosition(), Vec3(0, 0, 6)), 0.01f);
    EXPECT_FALSE(agent->HasPath());  // disabling dropped the path
    ASSERT_TRUE(agent->SetDestination(Vec3(0, 0, -6)));
    Seconds(5);
    EXPECT_LT(Flat(agent->GetTransform().Position(), Vec3(0, 0, -6)), 0.1f);
}

TEST_F(NavAgent, WarpTeleportsOntoTheMeshAndDropsThePath) {
    Floor(-10, -10, 10, 10);
    NavMeshAgent* agent = Agent(Vec3(-6, 0, 0));
    agent->SetDestination(Vec3(6, 0, 0));
    Seconds(0.5f);
    // The point is 0.6 above the floor. The full distance below, height included, shows that the
    // agent was brought down to the surface.
    ASSERT_TRUE(agent->Warp(Vec3(5, 0.6f, 5)));
    EXPECT_LT(glm::distance(agent->GetTransform().Position(), Vec3(5, 0, 5)), 0.15f);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->Velocity(), Vec3(0));
    // More frames are run to show that the old walk toward x 6 does not resume.
    Seconds(0.5f);
    EXPECT_LT(Flat(agent->GetTransform().Position(), Vec3(5, 0, 5)), 0.01f);  // stays put

    // The floor ends at 10, so there is no mesh to land on. A failed warp returns false and leaves
    // the agent where it stood.
    EXPECT_FALSE(agent->Warp(Vec3(40, 0, 40)));  // nowhere near the mesh
    EXPECT_LT(Flat(agent->GetTransform().Position(), Vec3(5, 0, 5)), 0.01f);
}

TEST_F(NavAgent, TenAgentsReachASharedTargetWithoutPilingUp) {
    Floor(-12, -8, 12, 8);
    const Vec3 goal(6, 0, 0);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        // The agents start in a line from z -4.5 to 4.5, one unit apart, so neighbours are just
        // touching before they close in on the goal.
        agents.push_back(Agent(Vec3(-8, 0, -4.5f + static_cast<float>(i))));
        agents.back()->stoppingDistance = 1;
        agents.back()->SetDestination(goal);
    }
    float closest = 1e9f;
    for (int f = 0; f < 60 * 10; ++f) {
        Frames(1);
        for (size_t i = 0; i < agents.size(); ++i) {
            // Starting j after i visits each of the 45 pairs once a frame, so the closest approach
            // covers the whole walk and not only the final places.
            for (size_t j = i + 1; j < agents.size(); ++j) {
                closest =
                    std::min(closest, Flat(agents[i]->NextPosition(), agents[j]->NextPosition()));
            }
        }
    }
    // Ten bodies a unit wide, each stopping a unit short: they settle in rings round the goal.
    for (NavMeshAgent* a : agents)
        EXPECT_LT(Flat(a->NextPosition(), goal), 3.5f);
    EXPECT_GT(closest, 0.6f);  // two radii is 1.0: brushing is fine, standing in each other is not
}

TEST_F(NavAgent, TimeScaleZeroFreezesAgents) {
    Floor(-10, -10, 10, 10);
    NavMeshAgent* agent = Agent(Vec3(-6, 0, 0));
    // The goal lies off to one side, so an agent that was not frozen would show it in its position
    // and possibly in its heading too.
    agent->SetDestination(Vec3(6, 0, 6));
    Seconds(0.5f);
    engine->Time().timeScale = 0;
    Vec3 pos = agent->GetTransform().Position();
    Quat rot = agent->GetTransform().Rotation();
    Seconds(1);
    EXPECT_EQ(agent->GetTransform().Position(), pos);
    EXPECT_EQ(agent->GetTransform().Rotation(), rot);
    engine->Time().timeScale = 1;
    Seconds(0.5f);
    // No destination is set again, so moving on proves that the path lasted through the pause.
    EXPECT_GT(Flat(agent->GetTransform().Position(), pos), 0.5f);
}

}  // namespace bb::test
