// The floor probe reads the floors of the episode scenes by their tags.
#include "enemies/FloorScanner.h"
#include "flow/FlowTestSupport.h"

namespace bb::test {

// Moves one probe through the first episode's scene and, after two frames at each spot, compares
// the scanner's four floor flags with the kind expected there. The same scanner serves all the
// spots, so a flag left over from the last floor would show up as a second true one.
class FloorKinds : public FlowTest {};

TEST_F(FloorKinds, EachFloorOfTheFirstEpisodeReadsAsItsKindAndAirKeepsTheLast) {
    Open("GameScene");
    Frames(2);
    GameObject* probe = engine->CreateObject("Probe");
    auto* scanner = probe->AddComponent<FloorScanner>();
    struct Case {
        const char* where;
        Vec3 at;
        bool wood, grass, stone, ground;
    };
    // The order matters: the last case hangs 6 above the street and expects the street's flag,
    // which the case before it has just set.
    for (Case c :
         {Case{"standing on the nursery's floor", {8.5f, 0.0f, 17.5f}, true, false, false, false},
          Case{"nursery", {8.5f, 0.1f, 17.5f}, true, false, false, false},
          Case{"garden", {12.5f, 0.1f, 25.5f}, false, true, false, false},
          Case{"kitchen", {20.5f, 0.1f, 18.5f}, false, false, true, false},
          Case{"street", {13.5f, 0.1f, 0.5f}, false, false, false, true},
          Case{"in the air over the street", {13.5f, 6.0f, 0.5f}, false, false, false, true}}) {
        probe->GetTransform().SetPosition(c.at);
        Frames(2);
        EXPECT_EQ(scanner->WoodFloor, c.wood) << c.where;
        EXPECT_EQ(scanner->GrassFloor, c.grass) << c.where;
        EXPECT_EQ(scanner->StoneFloor, c.stone) << c.where;
        EXPECT_EQ(scanner->GroundFloor, c.ground) << c.where;
    }
}

}  // namespace bb::test
