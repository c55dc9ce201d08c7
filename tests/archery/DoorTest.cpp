// Doors open and close with E, a shut door turns the kid back, and the front door stays locked
// until the day's tidying is done.
#include "archery/ActionObject.h"
#include "flow/EpisodeTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"

namespace bb::test {

class Doors : public EpisodeTest {
  protected:
    GameObject& Door(const std::string& name) { return At("Doors/" + name); }
    bool IsOpen(const std::string& name) {
        return Door(name)
            .GetTransform()
            .Find("Way")
            ->GetGameObject()
            .GetComponent<ActionObject>()
            ->open;
    }
    /// The kid-stopping trigger in the doorway is live only while the door is shut.
    bool WayBlocked(const std::string& name) {
        return Door(name)
            .GetTransform()
            .Find("Way")
            ->GetGameObject()
            .GetComponent<Collider>()
            ->Enabled();
    }
    float Yaw(const std::string& name) {
        return Door(name).GetTransform().Find("Leaf")->LocalEulerAngles().y;
    }
    /// Looks at the middle of the door's leaf from a step in front of it and presses E.
    void UseDoor(const std::string& name, const Vec3& standAt) {
        const Transform& t = *Door(name).GetTransform().Find("Leaf");
        const Vec3 leaf = t.Position() + t.Rotation() * Vec3(0.5f, 1.2f, 0);
        StandAndLook(standAt.x, standAt.z, leaf);
        ASSERT_TRUE(View().actionObject) << name << " is in reach";
        Tap(KeyCode::E);
        Seconds(0.6);  // the swing
    }
};

TEST_F(Doors, EOpensAndClosesADoorAndTheLeafSwingsWithIt) {
    OpenEpisode();
    const Vec3 inHall(15.6f, 0, 17.5f);
    ASSERT_TRUE(IsOpen("KitchenDoor"));
    const float openYaw = Yaw("KitchenDoor");
    UseDoor("KitchenDoor", inHall);
    EXPECT_FALSE(IsOpen("KitchenDoor"));
    EXPECT_TRUE(WayBlocked("KitchenDoor"));
    EXPECT_FALSE(At("Doors/KitchenDoor/Leaf").GetComponent<Animator>()->GetBool("Open"));
    EXPECT_GT(std::abs(Math::DeltaAngle(Yaw("KitchenDoor"), openYaw)), 80.0f);

    UseDoor("KitchenDoor", inHall);
    EXPECT_TRUE(IsOpen("KitchenDoor"));
    EXPECT_FALSE(WayBlocked("KitchenDoor"));
    EXPECT_LT(std::abs(Math::DeltaAngle(Yaw("KitchenDoor"), openYaw)), 2.0f);
}

TEST_F(Doors, EAtADoorUsesItEvenWhileCarryingAndKeepsTheThing) {
    OpenEpisode();
    GameObject& toy = At("Things/Toy 2");
    StandAndLook(13.0f, 13.8f, toy.GetTransform().Position());
    Tap(KeyCode::E);
    ASSERT_TRUE(View().Grabed);
    UseDoor("KitchenDoor", Vec3(15.6f, 0, 17.5f));
    EXPECT_FALSE(IsOpen("KitchenDoor"));
    EXPECT_TRUE(View().Grabed) << "no throw while the prompt shows the door";
    EXPECT_EQ(View().Throwing, &toy);
}

TEST_F(Doors, AShutDoorTurnsTheKidBackAndAnOpenOneLetsItThrough) {
    OpenEpisode();
    UseDoor("BackDoor", Vec3(19.5f, 0, 18.3f));
    ASSERT_FALSE(IsOpen("BackDoor"));
    WarpKid(Vec3(20.5f, 0, 18.6f));  // in the kitchen, by the back door
    KidRunsTo("KidPoints/BackDoorSpot");
    float nearest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(5);
        nearest = std::max(nearest, Kid().GetTransform().Position().z);
    }
    EXPECT_GT(nearest, 19.3f) << "it walked up to the door";
    EXPECT_LT(Kid().GetTransform().Position().z, 20.0f) << "and stayed inside";
    EXPECT_TRUE(KidAi().target && KidAi().target->CompareTag("Waypoint")) << "back to its room";

    UseDoor("BackDoor", Vec3(19.5f, 0, 18.3f));
    ASSERT_TRUE(IsOpen("BackDoor"));
    WarpKid(Vec3(20.5f, 0, 18.6f));
    LogCapture log;
    KidRunsTo("KidPoints/BackDoorSpot");
    Seconds(6);
    EXPECT_GT(Kid().GetTransform().Position().z, 21.0f) << "out in the garden";
    EXPECT_TRUE(log.Contains("Escape")) << "the garden sends it home";
    EXPECT_EQ(KidAi().target, &At("KidPoints/Home"));
}

TEST_F(Doors, TheExitRefusesWhileTheBordersAreUpAndOpensOnceTheToysAreTidied) {
    OpenEpisode();
    const Vec3 hall(13.5f, 0, 10.2f);
    UseDoor("FrontDoor", hall);
    EXPECT_FALSE(IsOpen("FrontDoor"));
    EXPECT_TRUE(Shown("UI/Hints/ExitClose"));
    Seconds(3.5);
    EXPECT_FALSE(Shown("UI/Hints/ExitClose")) << "the hint goes away by itself";

    // Tidy the day's two things: carry each to the chest and drop it in.
    const Vec3 chest = At("Furniture/ToyChest").GetTransform().Position();
    // Each from a side where the kid at play does not stand in the way.
    for (auto [name, from] :
         {std::pair{"Things/Teddy", Vec2(0.8f, 0)}, std::pair{"Things/Toy 2", Vec2(0, 1.4f)}}) {
        GameObject& thing = At(name);
        const Vec3 p = thing.GetTransform().Position();
        StandAndLook(p.x + from.x, p.z + from.y, p);
        Tap(KeyCode::E);
        ASSERT_EQ(View().Throwing, &thing) << name;
        StandAndLook(chest.x, chest.z + 1.3f, chest);
        Tap(KeyCode::Q);
        Seconds(1);
    }
    EXPECT_EQ(Goal().InChest(), 2);
    EXPECT_TRUE(Goal().Done());
    EXPECT_FALSE(At("House/Borders").ActiveSelf());
    EXPECT_TRUE(Shown("UI/Hints/AllTidy"));

    UseDoor("FrontDoor", hall);
    EXPECT_TRUE(IsOpen("FrontDoor"));
    // Out through the door: the day is over and the next one loads after the fade.
    Player().GetTransform().SetPosition(Vec3(13.5f, 0.95f, 6.6f));
    Frames(3);
    EXPECT_EQ(Prefs::GetInt(Keys::Day), 2);
    Seconds(5.5);
    EXPECT_EQ(SceneName(), "GameScene");
    EXPECT_EQ(Days().Day, 2);
}

}  // namespace bb::test
