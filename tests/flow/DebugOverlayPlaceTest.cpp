// The F3 overlay finds a corner of the shipped screens where it covers none of the game's UI.
#include "flow/FlowTestSupport.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/UiDrawer.h"

namespace bb::test {
namespace {

// Measures the overlay panel at its widest, lets Place choose a spot for it on three shipped
// scenes, and checks that spot against every rectangle of the game's UI.
class OverlayPlace : public FlowTest {};

TEST_F(OverlayPlace, TheFrameTimingsCoverNoGameUiOnTheShippedScreens) {
    TextRenderer mono;
    std::string error;
    ASSERT_TRUE(mono.Load(error, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")) << error;
    RenderStats busy;  // wide figures make the widest panel
    busy.objects = 12345;
    busy.drawCalls = 999;
    busy.chunksDrawn = busy.chunksTotal = 999;
    busy.facesDrawn = 9999999;
    busy.boxesDrawn = busy.particles = 9999;
    const Vec2 panel = DebugOverlay::PanelSize(mono, DebugOverlay().Text({}, busy, {1280, 720}));
    for (const char* scene : {"Menu", "GameScene 1", "GameScene 3"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        Frames(2);
        const std::vector<Rect> ui = UiFootprint(*engine);
        // An empty footprint would let the loop below pass without comparing anything.
        ASSERT_FALSE(ui.empty());
        const Rect place = DebugOverlay::Place(panel, Screen::Size(), ui, 8);
        for (const Rect& r : ui) {
            // Two rectangles are apart when one lies wholly to one side of the other. Shared edges
            // are allowed: a panel from x 0 to 100 is clear of UI that starts at 100.
            const bool apart = r.x >= place.x + place.width || place.x >= r.x + r.width ||
                               r.y >= place.y + place.height || place.y >= r.y + r.height;
            EXPECT_TRUE(apart) << "covers UI at " << r.x << ", " << r.y;
        }
    }
}

}  // namespace
}  // namespace bb::test
