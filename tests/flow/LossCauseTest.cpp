// The lose screen and the continue offer say what ended the level, for each kind of blow.
#include <functional>

#include "archery/ArcheryTestSupport.h"
#include "archery/Player.h"
#include "enemies/PlayerHit.h"
#include "flow/SceneVocabulary.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Graphic.h"

namespace bb::test {
namespace {

// Deals the player one kind of blow in a freshly opened level and follows the loss through its two
// screens, the continue offer and, once that is declined, the lose screen. Blows come either from
// switching on a trigger object of the player's rig or from placing a prefab copy on the hit
// target. Both screens must name the same cause, and a later blow must not replace it.
class LossCauseFlow : public ArcheryTest {
  public:  // the table's blows use these
    GameObject& Hub() { return *GameObject::FindWithTag(Tags::GameManager); }
    const std::string& Label(const char* path) {
        return Hub().GetTransform().Find(path)->GetGameObject().GetComponent<Text>()->text;
    }
    GameObject& Target() { return *GameObject::FindWithTag(Tags::TargetPlayer); }
    Player& Body() { return *GameObject::FindWithTag(Tags::Player)->GetComponent<Player>(); }
    /// A copy of a prefab right on the player's hit target.
    void Drop(const char* prefab) {
        const GameObject* original = engine->Loader().Prefab(prefab);
        ASSERT_NE(original, nullptr) << prefab;
        Instantiate(*original, Target().GetTransform().Position(), Quat(1, 0, 0, 0));
    }
    // Switching the trigger object on stands in for a creature reaching it, so no zombie or
    // enderman has to walk there first.
    void Show(const char* rigChild) {
        GameObject::Find(Names::PlayerRoot)
            ->GetTransform()
            .Find(rigChild)
            ->GetGameObject()
            .SetActive(true);
    }
};

// One row of the table. The blow receives the fixture as an argument, so its lambda captures
// nothing and can use just the fixture's public members.
struct Blow {
    const char* name;
    std::function<void(LossCauseFlow&)> deal;
    const char* cause;
    const char* offer;
};

TEST_F(LossCauseFlow, TheOfferAndTheLoseScreenSayWhatEndedTheLevel) {
    // Shared by the blows that strike the player down. The zombie at the gate has its own offer
    // text, which speaks of playing on instead of getting back up.
    const char* back = "Watch a video to get back up with 5 more arrows";
    const Blow blows[] = {
        {"zombie at the gate", [](LossCauseFlow& t) { t.Show(Paths::LooseTrigger); },
         "A zombie got out", "Watch a video to play on with 5 more arrows"},
        {"zombie at the player", [](LossCauseFlow& t) { t.Show(Paths::DieTrigger); },
         "A zombie got you", back},
        {"creeper", [](LossCauseFlow& t) { t.Drop("BigExplosion"); }, "The creeper blew up", back},
        {"archer",
         [](LossCauseFlow& t) {
             // Health is lowered first so that a single arrow is enough to end the level.
             t.Body().HP = 5;
             t.Target().GetComponent<PlayerHit>()->CanHited = true;
             t.Drop("ArrowEnemy");
         },
         "You were shot", back},
        {"enderman",
         [](LossCauseFlow& t) {
             t.Body().HP = 30;
             t.Show(Paths::EnderHitTrigger);
         },
         "The enderman struck you", back},
    };
    for (const Blow& blow : blows) {
        SCOPED_TRACE(blow.name);
        // Reopening the level for each blow brings back full health, closed panels and an unset
        // cause.
        Open(Scenes::FirstLevel);
        blow.deal(*this);
        Frames(2);
        // Stops here if the blow did not end the level, since the waits and screen checks below
        // would then fail for a misleading reason. The zombie at the gate also has to bring health
        // to zero.
        ASSERT_LE(Body().HP, 0);
        Seconds(3.1);
        ASSERT_TRUE(Hub().GetTransform().Find(Paths::ChanceContinue)->GetGameObject().ActiveSelf());
        EXPECT_EQ(Label("UI/ChanceContinue/Window/Cause"), blow.cause);
        EXPECT_EQ(Label("UI/ChanceContinue/Window/Offer"), blow.offer);
        Click("GameManager/UI/ChanceContinue/Window/NoThanks");
        Seconds(3.1);
        ASSERT_TRUE(Hub().GetTransform().Find(Paths::LoseScreen)->GetGameObject().ActiveSelf());
        EXPECT_EQ(Label("UI/LoseScreen/Window/Cause"), blow.cause);
        // The tip is checked for being there, not for its wording.
        EXPECT_FALSE(Label("UI/LoseScreen/Window/Tip").empty());
    }
}

// The first blow's cause is checked on the offer before the second blow lands, so a wrong text on
// the lose screen can come only from what happened after the offer was declined.
TEST_F(LossCauseFlow, ABlowAfterTheLevelIsLostLeavesWhatEndedIt) {
    Open(Scenes::FirstLevel);
    Show(Paths::LooseTrigger);
    Frames(2);
    Seconds(3.1);
    ASSERT_TRUE(Hub().GetTransform().Find(Paths::ChanceContinue)->GetGameObject().ActiveSelf());
    EXPECT_EQ(Label("UI/ChanceContinue/Window/Cause"), "A zombie got out");
    Click("GameManager/UI/ChanceContinue/Window/NoThanks");
    // The player was out aiming when the zombie got out, and the archers shoot on while the
    // declined offer's loss waits.
    auto* hit = Target().GetComponent<PlayerHit>();
    ASSERT_NE(hit, nullptr);
    hit->CanHited = true;
    Drop("ArrowEnemy");
    Frames(2);
    Seconds(3.1);
    ASSERT_TRUE(Hub().GetTransform().Find(Paths::LoseScreen)->GetGameObject().ActiveSelf());
    EXPECT_EQ(Label("UI/LoseScreen/Window/Cause"), "A zombie got out");
}

}  // namespace
}  // namespace bb::test
