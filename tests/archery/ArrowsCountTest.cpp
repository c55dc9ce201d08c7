// The level's arrow supply from the creatures present and the equipped bow.
#include "archery/ArcheryTestSupport.h"
#include "archery/ArrowsCount.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

class ArrowSupply : public ArcheryTest {
  protected:
    /// Four zombies, two skeletons, a creeper, an enderman, a hidden zombie and the aim button.
    int SupplyOf(const std::string& buttonFields) {
        std::string objects;
        for (const char* tag : {"Zombie", "Zombie", "Zombie", "Zombie", "Skeleton", "Skeleton",
                                "Creeper", "Enderman"}) {
            objects += std::string(R"({"name": "Creature", "tag": ")") + tag + R"("},)";
        }
        objects += R"({"name": "Away", "tag": "Zombie", "active": false},)";
        objects += R"({"name": "AimBtn", "components": [{"type": "RotatingBtn"},
                      {"type": "ArrowsCount", "fields": )" +
                   buttonFields + "}]}";
        auto roots = engine->Loader().BuildFromText(R"({"objects": [)" + objects + "]}", "test");
        engine->AddToScene(roots);  // creation steps only: the supply is set before any start
        int arrows = roots.back()->GetComponent<RotatingBtn>()->Arrows;
        for (GameObject* root : roots)
            Destroy(root);
        engine->RunOneFrame(0.02);
        return arrows;
    }
};

TEST_F(ArrowSupply, CreaturesPresentAndTheBowSetTheSupplyAndATunedCountStands) {
    struct Case {
        const char* bowKey;  // nullptr: a Wood bow
        const char* fields;
        int arrows;
    };
    for (Case c :
         {Case{nullptr, "{}", 19}, Case{"BowIronEqd", "{}", 22}, Case{"BowDiamondEqd", "{}", 29},
          Case{"BowStoneEqd", R"({"AddByBowStone": 5})", 24},
          Case{"BowDiamondEqd", R"({"Arrows": 7})", 7}}) {
        SCOPED_TRACE(std::string(c.bowKey ? c.bowKey : "Wood") + " " + c.fields);
        Prefs::DeleteAll();
        if (c.bowKey)
            Prefs::SetInt(c.bowKey, 1);
        EXPECT_EQ(SupplyOf(c.fields), c.arrows);
    }
}

TEST_F(ArrowSupply, TheFirstLevelShowsItsSupplyFromTheFirstFrame) {
    Open("GameScene 1");
    const int zombies = static_cast<int>(GameObject::FindGameObjectsWithTag("Zombie").size());
    ASSERT_GT(zombies, 0);
    // The tutorial gives five arrows a zombie.
    EXPECT_EQ(Button().Arrows, 5 * zombies);
    EXPECT_EQ(ArrowsText(), std::to_string(5 * zombies));
}

}  // namespace
}  // namespace bb::test
