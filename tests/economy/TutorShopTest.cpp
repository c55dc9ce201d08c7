// The shop tutorial's progress: what it hides and shows on each step, and the offer pop-up.
#include "economy/TutorShop.h"

#include <map>
#include <optional>
#include <string>

#include "economy/ItemKeys.h"
#include "economy/MenuEquipment.h"
#include "enemies/ThirdPersonCharacter.h"
#include "flow/FlowTestSupport.h"
#include "flow/SavedKeys.h"
#include "flow/SceneVocabulary.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

// The tutorial's wiring as a scene gives it: two swapped objects and two overlays.
const char* kTutor = R"({"objects": [
  {"name": "Tutor", "components": [{"type": "TutorShop", "fields": {
     "NeedReplace": ["Old"], "Replace": ["New"],
     "TutorFirstScreen": "First", "ShopTutorScreen": "ShopTutor"}}]},
  {"name": "Old"},
  {"name": "New", "active": false},
  {"name": "First", "active": false},
  {"name": "ShopTutor", "active": false}]})";

// Puts the small hand-written tutorial into a real scene and keeps its root objects by name. The
// saved progress has to be set before OpenWithTutor, because the tutorial acts on it when its
// objects start, within the one frame run there.
class TutorShopFlow : public FlowTest {
  protected:
    /// Opens `scene`, then adds the tutorial's objects; they start in the next frame.
    void OpenWithTutor(const std::string& scene) {
        Open(scene);
        auto roots = engine->Loader().BuildFromText(kTutor, "tutor.json");
        ASSERT_FALSE(roots.empty()) << engine->FatalError();
        engine->AddToScene(roots);
        // A test may open several scenes in turn; clearing the map keeps a name from leading to an
        // object of the scene before.
        objects_.clear();
        for (GameObject* root : roots)
            objects_[root->Name()] = root;
        Frames(1);
    }
    bool Shown(const std::string& name) {
        // Indexing the map with an unknown name gives an empty Ref, so a misspelled name fails
        // with a message instead of being dereferenced.
        Ref<GameObject> object = objects_[name];
        EXPECT_TRUE(object) << name << " is missing";
        return object && object->ActiveSelf();
    }
    TutorShop& Tutor() { return *objects_["Tutor"]->GetComponent<TutorShop>(); }

  private:
    std::map<std::string, Ref<GameObject>> objects_;
};

// Swapping depends on there being no stored progress, while the overlays need both progress 1 and
// the menu. The third case keeps progress 1 and changes only the scene, which shows that the scene
// matters too.
TEST_F(TutorShopFlow, EachProgressStepShowsItsObjects) {
    struct Case {
        std::optional<int> stored;
        const char* scene;
        bool swapped, overlays;
    } cases[] = {
        {std::nullopt, Scenes::Menu, true, false},  // fresh store: swapped, no overlay yet
        {1, Scenes::Menu, false, true},             // the tutorial level was won
        {1, "GameScene 2", false, false},           // overlays open in the menu only
        {2, Scenes::Menu, false, false},            // done: never again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " progress " + std::to_string(c.stored.value_or(-1)));
        // A missing key is a case of its own, so it is deleted rather than set to some number; the
        // -1 in the trace is only a label for it.
        if (c.stored)
            Prefs::SetInt(Keys::TutorProgress, *c.stored);
        else
            Prefs::DeleteKey(Keys::TutorProgress);
        OpenWithTutor(c.scene);
        EXPECT_EQ(Shown("Old"), !c.swapped);
        EXPECT_EQ(Shown("New"), c.swapped);
        EXPECT_EQ(Shown("First"), c.overlays);
        EXPECT_EQ(Shown("ShopTutor"), c.overlays);
    }
}

TEST_F(TutorShopFlow, DoneClosesTheOverlaysAndTheMenuNeverOpensThemAgain) {
    Prefs::SetInt(Keys::TutorProgress, 1);
    OpenWithTutor(Scenes::Menu);
    ASSERT_TRUE(Shown("First"));
    Tutor().TutorDone();
    EXPECT_FALSE(Shown("First"));
    EXPECT_FALSE(Shown("ShopTutor"));
    EXPECT_EQ(Prefs::GetInt(Keys::TutorProgress), 2);
    OpenWithTutor(Scenes::Menu);
    EXPECT_FALSE(Shown("First"));
    // This is a newly built component, so its 2 was read from the store and not carried over from
    // the one that TutorDone was called on.
    EXPECT_EQ(Tutor().TutorProgress, 2);
}

// Tells two ways of going away apart: the timed offer is destroyed, which empties its Ref, while
// EnableFalse only deactivates the other, whose Ref stays valid.
TEST_F(TutorShopFlow, TimedOfferIsGoneAfterItsTimerAndAButtonOfferWaits) {
    Open(Scenes::Menu);
    auto roots = engine->Loader().BuildFromText(
        R"({"objects": [
          {"name": "Timed", "components": [{"type": "ObjOffer", "fields": {"offByTimer": true}}]},
          {"name": "Button", "components": [{"type": "ObjOffer"}]}]})",
        "offers.json");
    engine->AddToScene(roots);
    Ref<GameObject> timed(roots[0]), button(roots[1]);
    // The two waits bracket the timer: the offer is still there at 3.9 seconds and gone by 3.9 +
    // 0.2 = 4.1.
    Seconds(3.9);
    EXPECT_TRUE(timed);
    Seconds(0.2);
    EXPECT_FALSE(timed);
    // With no offByTimer field set, this offer has lived through the same 4.1 seconds.
    ASSERT_TRUE(button);
    button->GetComponent<ObjOffer>()->EnableFalse();
    EXPECT_FALSE(button->ActiveSelf());
}

// The shipped menu's tutorial, as a player meets it after winning the tutorial level.
class ShopTutorialMenu : public FlowTest {
  protected:
    // Inside this class the name means a scene path and hides the JSON text of the same name
    // above.
    static constexpr const char* kTutor = "GameManager/UI/ShopTutorial";
    // Takes a path below the GameManager object, unlike Click, which wants the full one. An object
    // counts as shown only if its parents are active as well, so closing an overlay hides
    // everything in it.
    bool Shown(const std::string& path) {
        GameObject* hub = GameObject::FindWithTag(Tags::GameManager);
        Transform* t = hub ? hub->GetTransform().Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t && t->GetGameObject().ActiveInHierarchy();
    }
    bool TutorShown(const std::string& path) { return Shown("UI/ShopTutorial/" + path); }
    void Press(const std::string& path) { Click(std::string(kTutor) + "/" + path); }
    void WinTheTutorialLevelAndGoToTheMenu() {
        Open(Scenes::FirstLevel);
        Frames(1);
        // Killing each enemy wins the level without shooting; the wait after it gives the win
        // screen time to appear before its Menu button is pressed.
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag(Tags::Enemy))
            enemy->GetComponent<ThirdPersonCharacter>()->Die();
        Seconds(3.1);
        Click("GameManager/UI/WinScreen/Window/Menu");
        Frames(2);
        // A failed ASSERT leaves only this helper, and the calling test carries on after it.
        ASSERT_EQ(SceneName(), Scenes::Menu);
    }
};

TEST_F(ShopTutorialMenu, BeforeTheTutorialIsWonThePlayButtonSaysSo) {
    Open(Scenes::Menu);
    Frames(1);
    EXPECT_TRUE(Shown("UI/PlayerMenu/TutorLabel"));
    EXPECT_TRUE(Shown("UI/PlayerMenu/TutorBadge"));
    EXPECT_FALSE(Shown("UI/PlayerMenu/StartButton/Label"));
    EXPECT_FALSE(TutorShown("TutorFirst"));
    EXPECT_FALSE(TutorShown("ShopTutor"));
    Click("GameManager/UI/PlayerMenu/StartButton");  // the label lets the press through
    Seconds(0.6);
    EXPECT_EQ(SceneName(), Scenes::FirstLevel);
}

// Follows one purchase through all that shows it: the saved keys, the balance, the shop row, the
// menu character and the tour's own signs. The menu is then opened again to check that the
// finished tour stays closed.
TEST_F(ShopTutorialMenu, TheFirstWinOpensATourThatBuysAndWearsTheStoneBowOnce) {
    WinTheTutorialLevelAndGoToTheMenu();
    const int coins = Prefs::GetInt(Keys::GlobalMoney);
    // The tour's bow costs 300, so the win must have paid enough for it; 420 coins would leave
    // 120.
    ASSERT_GE(coins, 420);
    EXPECT_TRUE(TutorShown("TutorFirst"));
    EXPECT_TRUE(Shown("UI/PlayerMenu/StartButton/Label")) << "the PLAY label is back";
    EXPECT_FALSE(Shown("UI/PlayerMenu/TutorLabel"));
    Press("TutorFirst/Frame/ToShop");
    EXPECT_TRUE(Manager().Shop->ActiveInHierarchy()) << "the shop opened";
    EXPECT_FALSE(TutorShown("TutorFirst"));
    ASSERT_TRUE(TutorShown("ShopTutor/StartTutor"));
    EXPECT_TRUE(TutorShown("ShopTutor/StartTutor/Frame/CostSign"));
    EXPECT_FALSE(TutorShown("ShopTutor/StartTutor/GotIt"));
    Press("ShopTutor/StartTutor/Frame/Buy");
    EXPECT_EQ(Prefs::GetInt(Items::OwnedKey("BowStone")), 1);
    EXPECT_EQ(Items::BowInUse(), Items::Stone);
    EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), coins - 300);
    EXPECT_TRUE(Shown("UI/ShopScreen/Shop/Rows/Bow/Centre/BowStone")) << "the shop shows it";
    const MenuEquipment& character = *GameObject::Find("Equipment")->GetComponent<MenuEquipment>();
    EXPECT_TRUE(character.Bow[Items::Stone]->ActiveSelf()) << "the menu character holds it";
    EXPECT_FALSE(character.Bow[Items::Wood]->ActiveSelf());
    EXPECT_TRUE(TutorShown("ShopTutor/StartTutor/Frame/EquipSign"));
    EXPECT_FALSE(TutorShown("ShopTutor/StartTutor/Frame/CostSign"));
    EXPECT_FALSE(TutorShown("ShopTutor/StartTutor/Frame/Buy")) << "it buys once";
    EXPECT_TRUE(TutorShown("ShopTutor/StartTutor/Frame/Done"));
    Press("ShopTutor/StartTutor/GotIt");
    EXPECT_FALSE(TutorShown("ShopTutor"));
    // Leaving by this button stores the same final progress as TutorDone, which is what keeps the
    // overlays closed when the menu opens again below.
    EXPECT_EQ(Prefs::GetInt(Keys::TutorProgress), 2);
    EXPECT_TRUE(Manager().Shop->ActiveInHierarchy()) << "the player stays in the shop";
    Open(Scenes::Menu);
    Frames(1);
    EXPECT_FALSE(TutorShown("TutorFirst"));
}

// The cases sit on either side of the price: 299 coins buy nothing and stay 299, and 300 buy the
// bow and leave 0. A bow already worn costs nothing, so 50 stays 50 although the button is
// pressed.
TEST_F(ShopTutorialMenu, TheTourSaysBoughtOnlyWhenTheBowIsWorn) {
    struct Case {
        const char* name;
        int coins;
        bool alreadyWorn;
        bool worn;
        int coinsAfter;
    } cases[] = {
        {"too few coins", 299, false, false, 299},
        {"exactly the price", 300, false, true, 0},
        {"worn before the tour", 50, true, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case leaves the bow owned and worn; without a clean store those keys would
        // carry over into whatever case follows it.
        Prefs::DeleteAll();
        Prefs::SetInt(Keys::TutorProgress, 1);
        Prefs::SetInt(Keys::GlobalMoney, c.coins);
        if (c.alreadyWorn) {
            // Both keys are set, as a purchase would leave them: one marks the bow as owned, the
            // other as worn.
            Prefs::SetInt(Items::OwnedKey("BowStone"), 1);
            Prefs::SetInt(Items::EquippedKey("BowStone"), 1);
        }
        Open(Scenes::Menu);
        Frames(1);
        Press("TutorFirst/Frame/ToShop");
        Press("ShopTutor/StartTutor/Frame/Buy");
        // With no better bow's worn key stored, BowInUse falls back to Wood, so that is the answer
        // when the purchase fell short.
        EXPECT_EQ(Items::BowInUse(), c.worn ? Items::Stone : Items::Wood);
        EXPECT_EQ(Prefs::GetInt(Keys::GlobalMoney), c.coinsAfter);
        EXPECT_EQ(TutorShown("ShopTutor/StartTutor/Frame/EquipSign"), c.worn);
        EXPECT_TRUE(TutorShown("ShopTutor/StartTutor/GotIt")) << "the player can always go on";
        Press("ShopTutor/StartTutor/GotIt");
        EXPECT_EQ(Shown("UI/ShopScreen/Shop/NotEnoughMoney"), !c.worn)
            << "the shop's own panel explains a purchase that fell short";
    }
}

// Skipping jumps straight from progress 1 to the final 2 without opening the shop or passing
// through the second overlay.
TEST_F(ShopTutorialMenu, SkipEndsTheTourForGood) {
    WinTheTutorialLevelAndGoToTheMenu();
    Press("TutorFirst/Skip");
    EXPECT_FALSE(TutorShown("TutorFirst"));
    EXPECT_FALSE(Manager().Shop->ActiveInHierarchy());
    EXPECT_EQ(Prefs::GetInt(Keys::TutorProgress), 2);
}

}  // namespace
}  // namespace bb::test
