// Looking at things in reach, the action prompt, and carrying, throwing and putting down, in the
// shipped first episode with desktop and with touch controls.
#include "flow/EpisodeTestSupport.h"
#include "platform/physics/Collider.h"

namespace bb::test {

// Follows a toy through the shipped first episode as it is picked up, carried, thrown and put down
// by key, touch button or timer. A test fetches the toy while it still lies in its place, stands
// the player near it so the view ray meets it, acts, and then asks Carried or Loose. Those two
// read the physics body, the collider and the parent together and are not exact opposites, so a
// change done by halves satisfies neither. After a throw the landing spot is read from the scene
// before the next pick-up, because physics decides it.
class ViewRay : public EpisodeTest {
  protected:
    const Vec3 toy = Vec3(12.5f, 0.25f, 15.5f);  // "Things/Toy 2", on the hall floor
    /// Taken before it is first picked up: once carried it is no longer under "Things".
    GameObject& Toy() {
        if (!toy_)
            toy_ = &At("Things/Toy 2");
        return *toy_;
    }
    // The view's own state must agree with the thing's: held by the grab point, moved by no force
    // and with its collider off. The thing needs a Rigidbody and a Collider, as neither is checked
    // for null.
    bool Carried(GameObject& thing) {
        auto* body = thing.GetComponent<Rigidbody>();
        const Transform* grab = Player().GetTransform().Find("FirstPersonCharacter/GrabPoint");
        return View().Grabed && View().Throwing == &thing && body->IsKinematic() &&
               !thing.GetComponent<Collider>()->Enabled() && thing.GetTransform().Parent() == grab;
    }
    // Asks only that the parent is not the grab point, so it also holds for a thing never picked
    // up.
    bool Loose(GameObject& thing) {
        auto* body = thing.GetComponent<Rigidbody>();
        const Transform* grab = Player().GetTransform().Find("FirstPersonCharacter/GrabPoint");
        return !body->IsKinematic() && body->useGravity &&
               thing.GetComponent<Collider>()->Enabled() && thing.GetTransform().Parent() != grab;
    }
    void LookAway() {
        // The small z offset keeps the direction from being straight up, where no heading is
        // defined.
        LookAt(Player().GetTransform().Position() + Vec3(0, 3, 0.2f));  // at the ceiling, far
        Frames(1);
    }
    Ref<GameObject> toy_;
};

TEST_F(ViewRay, DesktopPromptFollowsTheRayAndEPicksUpThrowsAndQPutsDown) {
    OpenEpisode();
    // Called for its side effect: it stores the toy while its path still leads to it.
    Toy();
    StandAndLook(12.8f, 13.8f, toy);
    EXPECT_TRUE(Shown("HintE")) << "a throwable in reach";
    EXPECT_TRUE(View().throwing);
    LookAway();
    EXPECT_FALSE(Shown("HintE"));
    EXPECT_FALSE(View().throwing);

    LookAt(toy);
    Frames(1);
    Tap(KeyCode::E);
    ASSERT_TRUE(Carried(Toy()));
    const Vec3 before = Toy().GetTransform().Position();
    // The player steps back by about 1.8 units, so a toy that is really carried moves by more than
    // 1.
    StandAndLook(13.0f, 12.0f, toy);  // it moves with the view
    EXPECT_GT(Math::Distance(Toy().GetTransform().Position(), before), 1.0f);

    // E at nothing throws.
    LookAt(Vec3(13.5f, 2.5f, 19.0f));
    Frames(1);
    // E picks up when a throwable is in reach, so the throw needs a view with no prompt.
    ASSERT_FALSE(Shown("HintE"));
    const Transform& from = *Player().GetTransform().Find("FirstPersonCharacter/ThrowPoint");
    const Vec3 start = from.Position();
    const Vec3 forward = from.Forward();
    // Pressed by hand for a single frame, so the toy is measured before it has flown far from the
    // throw point.
    Script().PressKey(KeyCode::E);
    Frames(1);
    Script().ReleaseKey(KeyCode::E);
    EXPECT_TRUE(Loose(Toy()));
    EXPECT_FALSE(View().Grabed);
    EXPECT_LT(Math::Distance(Toy().GetTransform().Position(), start), 0.3f)
        << "a throw leaves from the throw point";
    Frames(2);
    auto* body = Toy().GetComponent<Rigidbody>();
    // Only the speed along the view counts here; falling or drifting sideways adds nothing.
    EXPECT_GT(glm::dot(body->Velocity(), forward), 3.0f) << "flies along the view";
    EXPECT_GT(Math::Magnitude(body->AngularVelocity()), 0.5f) << "spins";
    EXPECT_LE(Math::Magnitude(body->AngularVelocity()), 7.01f) << "at a toy's spin, not a drill's";

    // Pick it up where it landed and put it down: it lands in front of the player.
    Seconds(2);
    const Vec3 landed = Toy().GetTransform().Position();
    // Standing 1.6 units short of the toy brings it within reach again.
    StandAndLook(landed.x, landed.z - 1.6f, landed);
    Tap(KeyCode::E);
    ASSERT_TRUE(Carried(Toy()));
    // Read before the key is pressed, as the place the toy should appear at.
    const Vec3 drop = Player().GetTransform().Find("DropPoint")->Position();
    Tap(KeyCode::Q);
    EXPECT_TRUE(Loose(Toy()));
    EXPECT_LT(Math::Distance(Toy().GetTransform().Position(), drop), 0.3f);
    Seconds(1);
    EXPECT_LT(Toy().GetTransform().Position().y, 0.3f) << "falls to the floor";
}

TEST_F(ViewRay, ASecondPickUpIsRefusedWhileCarrying) {
    OpenEpisode();
    Toy();
    StandAndLook(12.8f, 13.8f, toy);
    Tap(KeyCode::E);
    ASSERT_TRUE(Carried(Toy()));
    GameObject& teddy = At("Things/Toy 1");  // in the living room
    const Vec3 other = teddy.GetTransform().Position();
    // 1.2 units off on both axes puts the player about 1.7 from the second toy, near enough for
    // its prompt.
    StandAndLook(other.x + 1.2f, other.z + 1.2f, other);
    EXPECT_TRUE(Shown("HintE")) << "the prompt still shows while carrying";
    Tap(KeyCode::E);
    // Both are checked: the first toy must not be swapped away and the second must stay untouched.
    EXPECT_TRUE(Carried(Toy()));
    EXPECT_TRUE(Loose(teddy));
}

TEST_F(ViewRay, DelayedThrowWaitsHalfASecondAndAClickInBetweenThrowsOnceAtOnce) {
    OpenEpisode();
    Toy();
    StandAndLook(12.8f, 13.8f, toy);
    Tap(KeyCode::E);
    ASSERT_TRUE(Carried(Toy()));
    View().ThrowTimerStart();
    // At 0.4 s the timer still runs; the next 0.2 s carry it past the half second.
    Seconds(0.4);
    EXPECT_TRUE(Carried(Toy()));
    Seconds(0.2);
    EXPECT_TRUE(Loose(Toy()));

    Seconds(2);
    const Vec3 landed = Toy().GetTransform().Position();
    StandAndLook(landed.x, landed.z - 1.6f, landed);
    Tap(KeyCode::E);
    ASSERT_TRUE(Carried(Toy()));
    View().ThrowTimerStart();
    // About a tenth of a second, so the timer is still pending when the click comes.
    Frames(6);
    View().ThrowClick();
    EXPECT_TRUE(Loose(Toy()));
    // The cancelled timer throws nothing later: pick it up again and wait past the half second.
    Seconds(2);
    const Vec3 again = Toy().GetTransform().Position();
    StandAndLook(again.x, again.z - 1.6f, again);
    Tap(KeyCode::E);
    Seconds(1);
    EXPECT_TRUE(Carried(Toy()));
}

TEST_F(ViewRay, TouchControlsShowTheActionButtonInReachAndThePutButtonWhileCarrying) {
    Open("GameScene");
    // Switched after the scene is open, so the frames below let the screen adapt before anything
    // is checked.
    Walker().PcControls = false;
    Toy();
    Frames(2);
    EXPECT_FALSE(Shown("Controls/ActionButton"));
    EXPECT_FALSE(Shown("Controls/Put"));
    StandAndLook(12.8f, 13.8f, toy);
    EXPECT_TRUE(Shown("Controls/ActionButton"));
    // The ray finds the same toy as on the desktop, but only one of the two prompts may show.
    EXPECT_FALSE(Shown("HintE"));
    Click("GameManager/Controls/ActionButton");
    ASSERT_TRUE(Carried(Toy()));
    EXPECT_TRUE(Shown("Controls/Put"));
    Click("GameManager/Controls/Put/PutButton");
    EXPECT_TRUE(Loose(Toy()));
    EXPECT_FALSE(Shown("Controls/Put"));

    // Gives the toy time to settle before its place is read.
    Seconds(1);
    const Vec3 down = Toy().GetTransform().Position();
    StandAndLook(down.x, down.z - 1.6f, down);
    Click("GameManager/Controls/ActionButton");
    ASSERT_TRUE(Carried(Toy()));
    Click("GameManager/Controls/Put/ThrowButton");  // a tap throws at once
    EXPECT_TRUE(Loose(Toy()));
    EXPECT_FALSE(Shown("Controls/Put"));
}

}  // namespace bb::test
