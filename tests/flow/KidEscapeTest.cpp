// The kid's runs for it in the first episode: out of the window, turned back by a thing in its
// way or thrown at it, and sent back to its room by the alarm bell.
#include "flow/EpisodeTestSupport.h"
#include "platform/audio/AudioSystem.h"

namespace bb::test {

class KidRuns : public EpisodeTest {
  protected:
    /// Moves a thing out of the kid's way, as a player who took it would.
    void Clear(const std::string& thing) {
        GameObject& t = At(thing);
        t.GetTransform().SetPosition(Vec3(13.5f, 0.3f, 10.0f));
        Frames(2);
    }
    bool BackToItsRoom() { return KidAi().target && KidAi().target->CompareTag("Waypoint"); }
};

TEST_F(KidRuns, AfterAWhileTheKidMakesARunForItAndTheHintSaysSo) {
    OpenEpisode();
    const float latest = KidAi().TimeToExitMax;
    EXPECT_FLOAT_EQ(latest, 24) << "day 1's tuning";
    bool ran = false;
    for (int i = 0; i < static_cast<int>(latest * 10) + 10 && !ran; ++i) {
        Seconds(0.1);
        ran = Shown("UI/Hints/KidRuns");
    }
    EXPECT_TRUE(ran);
    GameObject* target = KidAi().target.Get();
    ASSERT_TRUE(target);
    EXPECT_TRUE(target == &At("KidPoints/WindowSpot") || target == &At("KidPoints/BackDoorSpot"))
        << target->Name();
}

TEST_F(KidRuns, ThroughAnOpenWindowTheKidClimbsOutFallsAndTheDayIsLost) {
    OpenEpisode();
    Clear("Things/Box");
    KidRunsTo("KidPoints/WindowSpot");
    Seconds(4);
    const Vec3 p = Kid().GetTransform().Position();
    EXPECT_GT(p.z, 21.0f) << "outside, behind the house";
    EXPECT_LT(p.y, 0.9f) << "down from the sill";
    EXPECT_FALSE(Kid().GetComponent<Rigidbody>()->IsKinematic()) << "it fell";
    EXPECT_EQ(Prefs::GetInt(Keys::KidEscaped), 1);
    EXPECT_TRUE(Shown("UI/Hints/Escaped"));
    Seconds(5);
    EXPECT_EQ(SceneName(), "GameScene");
    Frames(1);
    EXPECT_FALSE(GameObject::FindWithTag("DayAnnounce")) << "the same day, not announced again";
}

TEST_F(KidRuns, AThingInItsWayOrThrownAtItTurnsTheKidBack) {
    // The box stands in front of the window, whichever side the kid comes from.
    for (Vec3 from : {Vec3(8.5f, 0, 16.5f), Vec3(6.6f, 0, 19.4f), Vec3(9.3f, 0, 18.7f)}) {
        OpenEpisode();
        WarpKid(from);
        KidRunsTo("KidPoints/WindowSpot");
        Seconds(4);
        EXPECT_TRUE(Kid().GetComponent<Rigidbody>()->IsKinematic()) << from.x << ": never climbed";
        EXPECT_TRUE(BackToItsRoom()) << from.x;
    }

    // Running down the hall for the back door, it meets a toy thrown at it.
    WarpKid(Vec3(13.5f, 0, 17.5f));
    KidRunsTo("KidPoints/BackDoorSpot");
    GameObject& toy = At("Things/Toy 2");
    StandAndLook(13.0f, 14.0f, toy.GetTransform().Position());
    Tap(KeyCode::E);
    ASSERT_TRUE(View().Grabed);
    LookAt(Kid().GetTransform().Position() + Vec3(0, 0.5f, 0));
    Frames(1);
    Tap(KeyCode::E);
    Seconds(1);
    EXPECT_TRUE(BackToItsRoom());
    EXPECT_FALSE(Prefs::HasKey(Keys::KidEscaped));
}

TEST_F(KidRuns, TheAlarmBellSendsTheKidRunningBackOnceADay) {
    Prefs::SetInt(Keys::Day, 3);  // the bell is there from day 3
    OpenEpisode();
    GameObject& bell = At("Things/AlarmBell");
    ASSERT_TRUE(bell.ActiveSelf());
    bell.GetTransform().SetPosition(Vec3(14.5f, 0.3f, 16.5f));  // in the hall, on its way
    Frames(2);
    RecordingOutput& out = *AudioSystem::Of(*engine).Recorder();
    WarpKid(Vec3(13.5f, 0, 18.5f));
    KidRunsTo("KidPoints/BackDoorSpot");
    Seconds(1.5);
    EXPECT_TRUE(KidAi().Alarmed);
    EXPECT_FLOAT_EQ(KidAi().agent()->speed, 3);
    EXPECT_TRUE(BackToItsRoom());
    EXPECT_EQ(out.EventsOf(AudioEvent::Kind::Play, "head_ding").size(), 1u) << "it rang";
    EXPECT_TRUE(Shown("UI/Hints/AlarmRang"));

    Seconds(4);  // back in its room; a second run past the bell is not stopped by it
    KidRunsTo("KidPoints/BackDoorSpot");
    Seconds(3);
    EXPECT_EQ(out.EventsOf(AudioEvent::Kind::Play, "head_ding").size(), 1u);
    EXPECT_EQ(KidAi().target, &At("KidPoints/BackDoorSpot"));

    // Before day 3 there is no bell.
    Prefs::SetInt(Keys::Day, 2);
    OpenEpisode();
    EXPECT_FALSE(At("Things/AlarmBell").ActiveSelf());
}

}  // namespace bb::test
