// Reading clip and controller files: shared data, and errors that point at the bad spot.
#include "platform/anim/AnimReaders.h"
#include "platform/anim/AnimTestSupport.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {

using AnimLoad = AnimTest;

// Loads broken animation files and names on purpose and checks that the errors lead to the exact
// spot, then checks how animators behave with missing data. Errors are met at three levels: from
// the library or clip reader directly, from the scene loader, and as the engine's fatal error once
// frames run. The last tests use good controllers on objects without an arm, where playback must
// go on and only the warning differs.
TEST_F(AnimLoad, BadFilesNameTheFileThePlaceAndTheField) {
    const struct {
        const char* controller;
        // Each part is searched for on its own, so the wording between parts may change freely,
        // but file, place and field must all appear in the message.
        std::vector<std::string> parts;
    } cases[] = {
        {"BadUnknownClip",
         {"BadUnknownClip.json", "state 'Idle'", "'clip'", "unknown clip 'Nope'"}},
        {"BadUnknownParameter",
         {"BadUnknownParameter.json", "state 'Idle'", "transition 0", "condition 0", "'parameter'",
          "unknown parameter 'Speed'"}},
        {"BadUnknownState",
         {"BadUnknownState.json", "state 'Idle'", "transition 0", "'to'", "unknown state 'Rnu'"}},
        {"BadAnyState", {"BadAnyState.json", "any state", "transition 1", "'to'", "'Gone'"}},
        {"BadInitial", {"BadInitial.json", "'initial'", "unknown state 'Start'"}},
        {"BadConditionKind",
         {"BadConditionKind.json", "condition 0", "'parameter'", "'Aim' is a bool"}},
        {"BadField", {"BadField.json", "transition 0", "unknown field 'duraton'"}},
        {"BadNoCondition", {"BadNoCondition.json", "transition 0", "needs 'conditions'"}},
        {"BadParameterType", {"BadParameterType.json", "parameter 'Forward'", "'type'", "double"}},
        {"BadBlend", {"BadBlend.json", "state 'Move'", "'blend'", "motion 1", "'threshold'"}},
        {"BadSyntax", {"BadSyntax.json:3:"}},
        {"BadClipTrack",
         {"BadClipTrack.json", "BadTrack.json", "track 'Arm'", "'rotation'", "key 1", "rising"}},
        {"BadClipEvent", {"BadEvent.json", "event 0", "'time'", "outside the clip"}},
        {"Absent", {"unknown animation controller 'Absent'", "anim/controllers/Absent.json"}},
        {"../controllers/Test", {"bad controller name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controller);
        // A new library for each case keeps anything loaded or refused earlier from affecting the
        // result.
        AnimationLibrary library;
        try {
            library.Controller(c.controller);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test by itself.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            for (const std::string& part : c.parts)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimLoad, AControllerNameThatLeavesItsFolderIsRefusedWithTheSceneFileAndObject) {
    // A step to the parent folder, an absolute path and an empty path segment. The first would
    // lead back to the controller "Test", which exists, so it must be refused for its form and not
    // for a missing file.
    for (const char* name : {"../controllers/Test", "/etc/passwd", "Sub//Walker"}) {
        SCOPED_TRACE(name);
        // The name is pasted in between two raw strings without escaping, which works because none
        // of these names holds a quote or a backslash.
        const std::string text =
            std::string(R"({"objects": [{"name": "Dummy", "components": [{"type": "Animator", )") +
            R"("fields": {"controller": ")" + name + R"("}}]}]})";
        try {
            engine->Loader().BuildFromText(text, "dummy.json");
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            // The message is checked as one piece, so the order file, object, component, field,
            // reason is fixed here, unlike in the table test above.
            EXPECT_NE(std::string(e.what()).find("dummy.json: object 'Dummy': component 'Animator"
                                                 "': field 'controller': bad controller name"),
                      std::string::npos)
                << e.what();
        }
    }
}

// Both numbers fit a double, so parsing succeeds and the refusal has to come from ReadClip. A
// float ends near 3.4e38, which 1e39 and 1e300 exceed.
TEST_F(AnimLoad, ClipNumbersBeyondTheirKindAreRefusedNotWrapped) {
    const struct {
        const char* json;
        const char* part;
    } cases[] = {
        {R"({"length": 1e39})", "'length': expected a number, got number 1e+39"},
        {R"({"length": 1, "events": [{"time": 0.5, "op": "PingWith", "arg": 1e300}]})",
         "event 0: 'arg': expected a number within a float's range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ReadClip(Json::parse(c.json), "Clip");
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimLoad, AnimatorWithBadControllerFailsTheRunAndStaysStill) {
    // Setting the controller name in code does not go through the scene loader, so nothing is
    // thrown here and the error shows up in FatalError once frames run.
    Animator* a = MakeDummy("BadInitial");
    const Quat rest = Arm(a).LocalRotation();
    Frames(2, 0.1);
    EXPECT_NE(engine->FatalError().find("BadInitial.json"), std::string::npos);
    EXPECT_EQ(a->Controller(), nullptr);
    // Exact equality holds only if the arm was not written to at all.
    EXPECT_EQ(Arm(a).LocalRotation(), rest);
}

TEST_F(AnimLoad, AnimatorsShareLoadedDataAndSkipMissingPartsWithOneWarning) {
    LogCapture log;
    std::vector<Animator*> animators;
    for (int i = 0; i < 3; ++i) {
        GameObject* armless = engine->CreateObject("Armless");
        auto* a = armless->AddComponent<Animator>();
        a->controller = "Swinger";
        animators.push_back(a);
    }
    Frames(3, 0.1);
    // Compares addresses: the animators must hold the same loaded controller, not equal copies.
    EXPECT_EQ(animators[0]->Controller(), animators[2]->Controller());
    EXPECT_NEAR(animators[1]->NormalizedTime(), 0.3f, 1e-4);  // plays on without the part
    // Three objects with the same name lack the same part, yet the line may appear only once for
    // all of them.
    EXPECT_EQ(log.Count("animator on 'Armless': no part 'Arm' for controller 'Swinger'; its "
                        "tracks are skipped"),
              1);
    EXPECT_EQ(AnimationSystem::Of(*engine).AnimatorCount(), 3u);
}

TEST_F(AnimLoad, APartTheModelLacksOnPurposeIsSkippedSilently) {
    LogCapture log;
    GameObject* armless = engine->CreateObject("Legged");
    auto* a = armless->AddComponent<Animator>();
    a->controller = "Swinger";
    // Has to be set before the first frames run, because the parts are looked up by then and the
    // warning would already be logged.
    a->absentParts = {"Arm"};
    Frames(3, 0.1);
    EXPECT_NEAR(a->NormalizedTime(), 0.3f, 1e-4);
    EXPECT_FALSE(log.ContainsPart("no part 'Arm'"));
}

}  // namespace bb::test
