// Rectangle layout: anchors, pivots and sizes under the canvas's reference-resolution scaling.
#include "platform/input/InputTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"

namespace bb::test {
namespace {

using Layout = InputTest;

// Comparing as text gives readable failures and takes equality to six decimals, the precision of
// std::to_string: 532.5 becomes "532.500000".
std::string Show(const Rect& r) {
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
}

TEST_F(Layout, AnchorsPivotAndSizeScaleWithTheCanvas) {
    Screen::SetSize(1920, 1080);  // 1.5 × the 1280 × 720 reference
    auto roots =
        Build(R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Centred", "components": [{"type": "UIRect", "fields": {"anchoredPosition": [10, 20], "sizeDelta": [100, 50]}}]},
      {"name": "Stretched", "components": [{"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -20]}}]},
      {"name": "Corner", "components": [{"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [10, 10], "sizeDelta": [200, 100]}}],
       "children": [{"name": "Group", "children": [
         {"name": "Fill", "components": [{"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]},
         {"name": "Right", "components": [{"type": "UIRect", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5], "sizeDelta": [20, 20]}}]}]}]},
      {"name": "TopRight", "components": [{"type": "UIRect", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [100, 100]}}]}]}]})");
    struct Case {
        const char* path;
        // In screen pixels, with y growing upwards. For Centred, the middle (960, 540) plus (10,
        // 20) × 1.5 is (975, 570); less half of 150 × 75, its corner is (900, 532.5).
        Rect pixels;
        // In canvas units, before scaling. Where the anchors are apart, sizeDelta adds to the span
        // between them: 1280 - 40 = 1240 for Stretched.
        Vec2 size;
    } cases[] = {
        {"Centred", {900, 532.5f, 150, 75}, {100, 50}},
        {"Stretched", {30, 15, 1860, 1050}, {1240, 700}},
        {"Corner", {15, 15, 300, 150}, {200, 100}},
        {"Corner/Group/Fill", {15, 15, 300, 150}, {200, 100}},  // Group has no rect: passes through
        {"Corner/Group/Right", {285, 75, 30, 30}, {20, 20}},
        {"TopRight", {1755, 915, 150, 150}, {100, 100}},
    };
    for (const Case& c : cases) {
        auto* r = At(roots[0], c.path).GetComponent<UIRect>();
        EXPECT_EQ(Show(r->ScreenRect()), Show(c.pixels)) << c.path;
        EXPECT_NEAR(r->Size().x, c.size.x, 1e-3) << c.path;
        EXPECT_NEAR(r->Size().y, c.size.y, 1e-3) << c.path;
    }

    auto* corner = At(roots[0], "Corner").GetComponent<UIRect>();
    corner->SetScreenPosition({300, 600});  // moves the pivot there, children follow
    EXPECT_EQ(corner->ScreenPosition(), Vec2(300, 600));
    // Back in canvas units, counted from the anchor in the screen's corner: 300 / 1.5 and 600 /
    // 1.5.
    EXPECT_EQ(corner->AnchoredPosition(), Vec2(200, 400));
    EXPECT_EQ(At(roots[0], "Corner/Group/Fill").GetComponent<UIRect>()->ScreenRect().Min(),
              Vec2(300, 600));
    auto* stretched = At(roots[0], "Stretched").GetComponent<UIRect>();
    // The anchors stay a full 1280 units apart, so the new width has to come from sizeDelta: 1000
    // - 1280 = -280. On screen it is 1000 × 1.5 = 1500.
    stretched->SetSize({1000, 600});
    EXPECT_NEAR(stretched->ScreenRect().width, 1500, 1e-3);
    EXPECT_EQ(stretched->anchorMax, Vec2(1, 1));  // anchors are kept
}

// The width asks for 2560 / 1280 = 2 and the height for 720 / 720 = 1. Blending the logarithms
// gives 2 to the power (1 - match): 0.5 yields about 1.414, where a plain average would yield 1.5.
TEST_F(Layout, MatchWidthOrHeightBlendsTheScaleInLogSpace) {
    Screen::SetSize(2560, 720);  // twice as wide as the reference, as high
    auto* canvas = engine.CreateObject("UI")->AddComponent<Canvas>();
    struct Case {
        float match, scale;
    } cases[] = {{0, 2}, {1, 1}, {0.5f, std::sqrt(2.0f)}, {0.25f, std::pow(2.0f, 0.75f)}};
    for (const Case& c : cases) {
        // No frame runs before the check, so ScaleFactor has to follow the field at once.
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5) << c.match;
    }
    GameObject* child = engine.CreateObject("Box");
    child->GetTransform().SetParent(&canvas->GetTransform());
    auto* nested = child->AddComponent<Canvas>();  // a nested canvas takes the root's scale
    // The loop left the match at 0.25; 0 brings the root's scale to 2, which the nested canvas
    // must report.
    canvas->matchWidthOrHeight = 0;
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_FLOAT_EQ(nested->ScaleFactor(), 2);
}

}  // namespace
}  // namespace bb::test
