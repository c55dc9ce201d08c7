// The shop tutorial's progress: what it hides and shows on each step, and the offer pop-up.
#include "economy/TutorShop.h"

#include <map>
#include <optional>
#include <string>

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

class TutorShopFlow : public FlowTest {
  protected:
    /// Opens `scene`, then adds the tutorial's objects; they start in the next frame.
    void OpenWithTutor(const std::string& scene) {
        Open(scene);
        auto roots = engine->Loader().BuildFromText(kTutor, "tutor.json");
        ASSERT_FALSE(roots.empty()) << engine->FatalError();
        engine->AddToScene(roots);
        objects_.clear();
        for (GameObject* root : roots)
            objects_[root->Name()] = root;
        Frames(1);
    }
    bool Shown(const std::string& name) {
        Ref<GameObject> object = objects_[name];
        EXPECT_TRUE(object) << name << " is missing";
        return object && object->ActiveSelf();
    }
    TutorShop& Tutor() { return *objects_["Tutor"]->GetComponent<TutorShop>(); }

  private:
    std::map<std::string, Ref<GameObject>> objects_;
};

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
    EXPECT_EQ(Tutor().TutorProgress, 2);
}

TEST_F(TutorShopFlow, TimedOfferIsGoneAfterItsTimerAndAButtonOfferWaits) {
    Open(Scenes::Menu);
    auto roots = engine->Loader().BuildFromText(
        R"({"objects": [
          {"name": "Timed", "components": [{"type": "ObjOffer", "fields": {"offByTimer": true}}]},
          {"name": "Button", "components": [{"type": "ObjOffer"}]}]})",
        "offers.json");
    engine->AddToScene(roots);
    Ref<GameObject> timed(roots[0]), button(roots[1]);
    Seconds(3.9);
    EXPECT_TRUE(timed);
    Seconds(0.2);
    EXPECT_FALSE(timed);
    ASSERT_TRUE(button);
    button->GetComponent<ObjOffer>()->EnableFalse();
    EXPECT_FALSE(button->ActiveSelf());
}

}  // namespace
}  // namespace bb::test
