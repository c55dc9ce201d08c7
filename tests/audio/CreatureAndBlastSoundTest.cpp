// What the creatures and their blasts sound like: a creeper's blast is heard to its end, the
// creatures call while they live and walk audibly, and a won level chinks its coins.
#include "archery/ArcheryTestSupport.h"
#include "enemies/AICharacterControl.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/SceneVocabulary.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

// Lets shipped scenes run and counts what the recording audio output logged, by kind of event and
// clip name. One-shots are counted apart from the Play, Stop and End events of a longer sound.
// Each test clears the log once its scene is open, so sounds made while opening do not count, then
// lets time pass or acts, and counts.
class CreatureSound : public ArcheryTest {
  protected:
    RecordingOutput& Out() { return *AudioSystem::Of(*engine).Recorder(); }
    size_t Count(AudioEvent::Kind kind, const std::string& clip) {
        return Out().EventsOf(kind, clip).size();
    }
    /// One-shots of `clip` played since the events were last cleared.
    size_t Calls(const std::string& clip) { return Count(AudioEvent::Kind::OneShot, clip); }
};

TEST_F(CreatureSound, ACreepersBlastIsHeardToItsEndThoughItsTriggerIsSpent) {
    Open("GameScene 2");
    Out().ClearEvents();
    const GameObject* original = engine->Loader().Prefab("BigExplosion");
    ASSERT_NE(original, nullptr);
    const Vec3 at = GameObject::FindWithTag(Tags::TargetPlayer)->GetTransform().Position();
    // Placed right on the player so that the contact happens at once. The reference turns false
    // when the blast is destroyed, which the checks below rely on.
    Ref<GameObject> blast = Instantiate(*original, at, Quat(1, 0, 0, 0));
    Frames(3);
    ASSERT_TRUE(blast);
    EXPECT_FALSE(blast->GetTransform().Find("PlayerBlast")->GetGameObject().ActiveSelf())
        << "the contact with the player spends the trigger";
    Seconds(2.0);  // its flames are long out
    EXPECT_TRUE(blast) << "the rumble is cut off";
    EXPECT_TRUE(Count(AudioEvent::Kind::Stop, "explosion") == 0);
    // The blast must outlive the first 2 seconds and be gone by about 2.4, which leaves it a
    // narrow time to end in.
    Seconds(0.4);
    EXPECT_FALSE(blast) << "the spent blast stays in the scene";
    EXPECT_EQ(Count(AudioEvent::Kind::Play, "explosion"), 1u);
    // An End event shows that the clip ran out by itself.
    EXPECT_EQ(Count(AudioEvent::Kind::End, "explosion"), 1u);
}

TEST_F(CreatureSound, ZombiesCallNowAndThenWhileAliveAndOnceWhenTheyDie) {
    Open(Scenes::FirstLevel);
    Out().ClearEvents();
    Seconds(20);
    const size_t calls = Calls("zombie") + Calls("zombie_short") + Calls("zombie_moan");
    // Three zombies over 20 seconds make 60 zombie-seconds, so 4 to 18 calls mean one from each
    // every 3.3 to 15 seconds.
    EXPECT_GE(calls, 4u) << "three zombies over twenty seconds";
    EXPECT_LE(calls, 18u) << "a call every second or so is a din";
    for (GameObject* zombie : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
        auto* body = zombie->GetComponent<ThirdPersonCharacter>();
        // The flag marks the hit as a head hit and is lowered again afterwards, so it covers this
        // one hit.
        body->HitHead = true;
        body->Hitted();
        body->HitHead = false;
    }
    // Cleared after the hits, so calls made in life do not count and the death cries must come in
    // the frames that follow.
    Out().ClearEvents();
    Seconds(12);
    EXPECT_EQ(Calls("zombie_death"), 3u);
    EXPECT_EQ(Calls("zombie") + Calls("zombie_short") + Calls("zombie_moan"), 0u)
        << "the dead call on";
}

TEST_F(CreatureSound, ZombiesAndTheCreeperAreHeardWalking) {
    for (bool creeper : {false, true}) {
        SCOPED_TRACE(creeper ? "creeper" : "zombies");
        Open("GameScene 2");
        // Only one kind stays active in each pass, so one kind's steps cannot hide the other's
        // silence. Opening the scene again brings back those switched off.
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy)) {
            const bool isCreeper = enemy->GetComponent<AICharacterControl>()->Creeper;
            if (isCreeper != creeper)
                enemy->SetActive(false);
        }
        Out().ClearEvents();
        Seconds(8);
        size_t steps = 0;
        // Steps are told by the source that played them and not by clip, and each match adds one.
        for (const AudioEvent& e : Out().EventsOf(AudioEvent::Kind::OneShot))
            steps += e.source == "Feet";
        EXPECT_GE(steps, 4u);
    }
}

TEST_F(CreatureSound, TheWinScreenChinksItsCoins) {
    Open(Scenes::FirstLevel);
    Out().ClearEvents();
    // The screen is switched on directly, without winning, so its own activation has to start the
    // sound within a frame.
    GameObject::FindWithTag(Tags::GameManager)
        ->GetTransform()
        .Find(Paths::WinScreen)
        ->GetGameObject()
        .SetActive(true);
    Frames(1);
    EXPECT_EQ(Count(AudioEvent::Kind::Play, "coins"), 1u);
}

}  // namespace
}  // namespace bb::test
