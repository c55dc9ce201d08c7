// The shipped model prefabs: every look loads, creatures have the parts animation and hit
// detection name, and a bad tile name in a box is a load error naming the field.
#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "platform/core/Assets.h"
#include "platform/render/BoxModel.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

// Height of the model's highest box top above its root.
float TopOf(GameObject& root) {
    // A model without boxes returns this value, so it fails the height checks instead of passing
    // as zero.
    float top = -1e9f;
    for (BoxModel* m : root.GetComponentsInChildren<BoxModel>(true)) {
        // Going through world space and back into the root's cancels the root's own placement,
        // leaving heights measured from the root.
        Mat4 toRoot =
            root.GetTransform().WorldToLocalMatrix() * m->GetTransform().LocalToWorldMatrix();
        for (const ModelBox& b : m->boxes) {
            Mat4 box = toRoot * b.LocalMatrix();
            for (int i = 0; i < 8; ++i) {
                // The three low bits of i pick the sign on each axis, so 5 (binary 101) gives
                // (0.5, -0.5, 0.5). All eight corners are tried because a rotated box can have any
                // of them on top.
                Vec3 c((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
                top = std::max(top, Vec3(box * Vec4(c, 1)).y);
            }
        }
    }
    return top;
}

// Looks up each part by name under its prefab and stops at the first missing one, since the
// following checks dereference it.
TEST(ModelPrefabs, CreaturesHaveTheirPartsEachWithBoxes) {
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    Engine engine;
    struct Look {
        const char* name;
        std::vector<const char*> parts;
        // Whether an ArmL must exist; false demands that it is absent, which the parts list alone
        // could not express.
        bool arms;
    };
    const Look looks[] = {
        {"ZombieModel", {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}, true},
        {"SkeletonModel", {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}, true},
        {"PillagerModel", {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}, true},
        {"EndermanModel", {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}, true},
        {"PlayerBodyModel", {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}, true},
        {"CreeperModel", {"Body", "Head", "LegL", "LegR", "LegBackL", "LegBackR"}, false},
    };
    for (const Look& look : looks) {
        GameObject* prefab = engine.Loader().Prefab(look.name);
        ASSERT_NE(prefab, nullptr);
        for (const char* part : look.parts) {
            Transform* t = prefab->GetTransform().Find(part);
            ASSERT_NE(t, nullptr) << look.name << " has no " << part;
            EXPECT_EQ(t->Parent(), &prefab->GetTransform()) << "parts are direct children";
            auto* model = t->GetGameObject().GetComponent<BoxModel>();
            ASSERT_NE(model, nullptr) << look.name << "/" << part;
            EXPECT_FALSE(model->boxes.empty()) << look.name << "/" << part;
        }
        EXPECT_EQ(prefab->GetTransform().Find("ArmL") != nullptr, look.arms) << look.name;
    }
    // The zombie is the yardstick: at a height of 2.0, the enderman has to top 2.6 and the creeper
    // has to stay below 2.0.
    float zombie = TopOf(*engine.Loader().Prefab("ZombieModel"));
    EXPECT_NEAR(zombie, 2.0f, 0.05f);
    EXPECT_GT(TopOf(*engine.Loader().Prefab("EndermanModel")), zombie + 0.6f) << "endermen tower";
    EXPECT_LT(TopOf(*engine.Loader().Prefab("CreeperModel")), zombie);
    // These have no required part names; one box anywhere in the hierarchy is enough.
    for (const char* name : {"BowModel", "ArrowModel"}) {
        GameObject* prefab = engine.Loader().Prefab(name);
        EXPECT_FALSE(prefab->GetComponentsInChildren<BoxModel>(true).empty()) << name;
    }
}

// The message has to carry the source name passed to the loader, the field and the offending
// value, so each is searched for separately and the wording around them stays free.
TEST(ModelPrefabs, UnknownTileIsALoadErrorNamingTheField) {
    Engine engine;
    try {
        engine.Loader().BuildFromText(R"({"objects": [{"name": "Thing", "components": [
            {"type": "BoxModel", "fields": {"boxes": [{"tile": "marble"}]}}]}]})",
                                      "scenes/Test.json");
        // Reached only when the load succeeds, which would otherwise let the test pass without
        // checking anything.
        ADD_FAILURE() << "no error";
    } catch (const LoadError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("scenes/Test.json"), std::string::npos) << m;
        EXPECT_NE(m.find("boxes"), std::string::npos) << m;
        EXPECT_NE(m.find("unknown tile 'marble'"), std::string::npos) << m;
    }
}

}  // namespace
}  // namespace bb::test
