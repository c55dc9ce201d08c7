// Ray casts, sphere casts and overlaps: layer masks, triggers, casts from inside, compounds.
#include "platform/physics/PhysicsTestSupport.h"

namespace bb::test {

// Checks what ray casts, sphere casts and sphere overlaps report about small hand-placed scenes.
// Each test adds its colliders through the helpers of the base fixture and queries at once. No
// simulation step runs here, so colliders and later changes to them must be visible to queries
// immediately. Most expected distances follow from a box being centred on its position and given
// its full size.
class PhysicsQueries : public PhysicsTest {
  protected:
    /// Boxes in a row along +z: A (layer 0) at z 5, B (layer 3) at z 10, C (layer 4) at z 15.
    void Row() {
        // The near face of A is at 5 - 0.5 = 4.5, which is the distance the cases expect.
        StaticBox("A", {0, 0, 5}, {1, 1, 1});
        StaticBox("B", {0, 0, 10}, {1, 1, 1})->SetLayer(3);
        StaticBox("C", {0, 0, 15}, {1, 1, 1})->SetLayer(4);
    }
};

TEST_F(PhysicsQueries, RaycastFindsTheNearestColliderOnTheMaskedLayers) {
    Row();
    struct Case {
        int mask;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // Each mask selects layers by bit. With bits 3 and 4 set, A on layer 0 is passed through and B
    // answers at 10 - 0.5 = 9.5. Bit 7 matches no box, so nothing is hit.
    for (const Case& c : {Case{Physics::AllLayers, "A", 4.5f}, Case{(1 << 3) | (1 << 4), "B", 9.5f},
                          Case{1 << 4, "C", 14.5f}, Case{1 << 7, nullptr, 0}}) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must still come back in world units,
        // 4.5 for A and not 2.25.
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, hit, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found)
            continue;
        EXPECT_EQ(hit.gameObject->Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
    // The near face of A is at 4.5, beyond the limit of 4.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));  // stops short of A
}

TEST_F(PhysicsQueries, TriggersAreHitOnlyWhenAsked) {
    StaticBox("Zone", {0, 0, 3}, {1, 1, 1}, true);
    StaticBox("Wall", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    // The near face of the zone is at 2.5 and that of the wall at 4.5, so the trigger choice alone
    // decides which is nearest.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, Physics::AllLayers,
                                 QueryTriggers::Collide));
    EXPECT_EQ(hit.gameObject->Name(), "Zone");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, Physics::AllLayers,
                                 QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject->Name(), "Wall");

    // With no trigger choice given, triggers are included, and the hits are expected nearest
    // first.
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject->Name(), "Zone");
    EXPECT_EQ(all[1].gameObject->Name(), "Wall");
    EXPECT_EQ(
        Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, QueryTriggers::Ignore)
            .size(),
        1u);
}

TEST_F(PhysicsQueries, CastsPassOutOfWhatTheyStartIn) {
    // The shell reaches from -1 to 1 on each axis, so both casts start inside it, and its far side
    // at z 1 must not count as a hit.
    StaticBox("Shell", {0, 0, 0}, {2, 2, 2});
    StaticBox("Wall", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.gameObject->Name(), "Wall");
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject->Name(), "Wall");
    // The distance is how far the centre of the sphere travels, so the radius comes off: 4.5 - 0.3
    // = 4.2.
    EXPECT_NEAR(hit.distance, 4.5f - 0.3f, 0.02f);
}

TEST_F(PhysicsQueries, SphereCastHitsWhatARayWouldMiss) {
    Floor();
    // The pole covers x 0.4 to 0.5. A ray along x 0 misses it, while a sphere of radius 0.5
    // reaches it.
    StaticBox("Pole", {0.45f, 2, 3}, {0.1f, 4, 0.1f});
    RaycastHit hit;
    // The hit is read only when the cast succeeds, and hitting something other than the pole would
    // also pass.
    EXPECT_FALSE(Physics::Raycast({0, 2, 0}, {0, 0, 1}, 10, hit) &&
                 hit.gameObject->Name() == "Pole");
    ASSERT_TRUE(Physics::SphereCast({0, 2, 0}, 0.5f, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.gameObject->Name(), "Pole");
    EXPECT_LT(hit.distance, 3);

    ASSERT_TRUE(Physics::SphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.gameObject->Name(), "Floor");
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_NEAR(hit.point.y, 0, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, hit, 4.0f));
}

TEST_F(PhysicsQueries, OverlapSphereFindsCollidersByMaskAndTriggerChoice) {
    StaticBox("Near", {1, 0, 0}, {1, 1, 1});
    StaticBox("Zone", {-1, 0, 0}, {1, 1, 1}, true);
    StaticBox("Far", {4, 0, 0}, {1, 1, 1});
    StaticBox("Other", {0, 1, 0}, {1, 1, 1})->SetLayer(5);
    // The names are sorted so that the comparison does not depend on the order in which the query
    // finds colliders.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->GetGameObject().Name());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1)),
              (std::vector<std::string>{"Near", "Other", "Zone"}));
    // The mask clears only bit 5, which drops Other, and ignoring triggers drops Zone.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1, ~(1 << 5), QueryTriggers::Ignore)),
              (std::vector<std::string>{"Near"}));
}

TEST_F(PhysicsQueries, HitOnAPartOfABodyNamesThePartAndTheBody) {
    GameObject* body = Make("Body", {0, 0, 5});
    AddBody(body, 1, false)->isKinematic = true;
    GameObject* part = Make("Part", {0, 0, 5});
    part->GetTransform().SetParent(&body->GetTransform());
    AddBox(part, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, part->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.gameObject, part);
    // The transform of a hit is that of the body, while its gameObject is the part that holds the
    // collider, so the two differ for compounds.
    EXPECT_EQ(hit.transform, &body->GetTransform());

    // A body that detects no collisions is not hit either.
    body->GetComponent<Rigidbody>()->SetDetectCollisions(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100));
}

}  // namespace bb::test
