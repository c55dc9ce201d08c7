// Screen drawing: UI images, radial fills, sharp text at any size, buttons that look pressed.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputEvents.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace bb::test {
namespace {

// Draws UI scenes and lines of text in the offscreen window and checks chosen pixels, or counts of
// lit ones, in the frame read back. The fixture adds the input system and a 320 x 240 screen to
// the base set-up; the canvases use the same reference resolution, so a position in the scene JSON
// is also a pixel position. Screen layers stay from frame to frame, which lets one test compare
// the same line before and after more text is added. The TextMeasure tests use a TextRenderer of
// their own and need no window.
class UiRenderTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        InputSystem::Of(*engine);
        Screen::SetSize(320, 240);
    }
    // Pixel at (x, y) counted from the bottom-left, as UI rectangles are.
    static Color Up(const Image& img, float x, float y) {
        // Turns a bottom-up y into the top-down row that At expects: with a height of 240, y = 40
        // becomes row 199. Fractions are cut off.
        return img.At(int(x), img.height - 1 - int(y));
    }
};

// Anchors and pivots are all at the lower left, so anchoredPosition is a rectangle's lower left
// corner. The panel covers x 10 to 110 and y 10 to 70, the radial image is centred on (232, 152),
// and the button covers x 150 to 270 and y 10 to 50. The pixel positions in the tests below depend
// on these numbers.
const char* const kHud = R"({"objects": [{"name": "Canvas",
  "components": [{"type": "Canvas", "fields": {"referenceResolution": [320, 240]}}],
  "children": [
    {"name": "Panel", "components": [
      {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                    "anchoredPosition": [10, 10], "sizeDelta": [100, 60]}},
      {"type": "Image", "fields": {"color": "#FF0000"}}]},
    {"name": "Cooldown", "components": [
      {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                    "anchoredPosition": [200, 120], "sizeDelta": [64, 64]}},
      {"type": "Image", "fields": {"color": "#00FF00", "fillMethod": "Radial360", "fillAmount": 0.25}}]},
    {"name": "Label", "components": [
      {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                    "anchoredPosition": [10, 190], "sizeDelta": [300, 40]}},
      {"type": "Text", "fields": {"text": "Hello", "fontSize": 24, "color": "#FFFFFF"}}]},
    {"name": "Button", "components": [
      {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                    "anchoredPosition": [150, 10], "sizeDelta": [120, 40]}},
      {"type": "Image", "fields": {"color": "#8080C0"}},
      {"type": "Button"}]}
  ]}]})";

TEST_F(UiRenderTest, ImagesFillsAndTextLandInTheirRectangles) {
    Build(kHud);
    Image img = Frame();
    Keep(img, "ui");
    EXPECT_LE(ColorGap(Up(img, 60, 40), Color(1, 0, 0)), 2) << "the panel";
    EXPECT_GT(ColorGap(Up(img, 5, 40), Color(1, 0, 0)), 100) << "outside the panel";
    // A quarter, clockwise from twelve o'clock: the upper right part only.
    EXPECT_LE(ColorGap(Up(img, 248, 168), Color(0, 1, 0)), 2);
    // The probes lie 16 pixels either side of the centre (232, 152). This one, upper left, would
    // be green if the fill ran anticlockwise; the next, lower right, if it started at three
    // o'clock.
    EXPECT_GT(ColorGap(Up(img, 216, 168), Color(0, 1, 0)), 100);
    EXPECT_GT(ColorGap(Up(img, 248, 136), Color(0, 1, 0)), 100);
    // Counts near-white pixels in the left 110 x 40 part of the label, where the word starts, so
    // the test does not depend on exact glyph shapes.
    int lit = 0;
    for (int y = 190; y < 230; ++y)
        for (int x = 10; x < 120; ++x)
            lit += Up(img, float(x), float(y)).r > 0.9f ? 1 : 0;
    EXPECT_GT(lit, 60) << "no text in the label's rectangle";
}

TEST_F(UiRenderTest, PressedButtonSinks) {
    Build(kHud);
    // Samples one row just inside the top edge and one just inside the bottom edge of the button,
    // which spans y 10 to 50, and compares both with its face colour #8080C0. The row further from
    // that colour holds the lip, so its place is judged and not its exact shade.
    auto lipAtTop = [&](const Image& img) {
        float top = ColorGap(Up(img, 210, 48), Color(0.5f, 0.5f, 0.75f));
        float bottom = ColorGap(Up(img, 210, 11), Color(0.5f, 0.5f, 0.75f));
        return top > bottom;
    };
    EXPECT_FALSE(lipAtTop(Frame()));
    // The pointer moves to the button's middle, (150 + 60, 10 + 20), before the press, so that the
    // press lands on the button. Both events come before BeginFrame and the frame that shows the
    // result.
    InputEvents::MouseMotion(Vec2(210, 30), Vec2(0));
    InputEvents::MouseButtonDown(0);
    Input::BeginFrame(1.0f / 60);
    Image pressed = Frame();
    Keep(pressed, "ui-pressed");
    EXPECT_TRUE(lipAtTop(pressed));
}

TEST_F(UiRenderTest, TextIsSharpAtEverySize) {
    TextRenderer& text = renderer->Text();
    std::vector<float> sizes = {11, 16, 23, 40};
    float y = 235;
    for (float s : sizes) {
        float size = s;
        // The layer runs later, inside Frame, so size and y are captured by value: by then y has
        // moved on and the loop's locals are gone.
        renderer->AddScreenLayer([&text, size, y](Draw2D& d, TextRenderer&, glm::ivec2) {
            TextStyle style;
            style.size = size;
            text.DrawLine(d, "Sharp text 0123", Vec2(4, y), style);
        });
        // The four lines start at 235, 219.6, 197.2 and 165. The checking loop takes the same
        // steps with top, so the two must change together.
        y -= s * 1.4f;
    }
    Image img = Frame();
    Keep(img, "text-sizes");
    // Glyphs baked at the drawn size land one texel on one pixel: the ink is as tall as the
    // size asks, and strokes have full-white cores where scaled, filtered text goes grey.
    float top = 235;
    for (float s : sizes) {
        // With no ink at all both marks stay -1 and the ink height comes out as 1, which fails the
        // lower bound for each of these sizes.
        int full = 0, partial = 0, inkTop = -1, inkBottom = -1;
        // The band reaches 1.3 sizes down while lines are 1.4 apart, so it stops short of the next
        // line: for size 23 it covers rows 167 to 196, and the next line starts at 165.
        for (int py = int(top - s * 1.3f); py < int(top); ++py)
            for (int px = 0; px < img.width; ++px) {
                float v = Up(img, float(px), float(py)).g;
                full += v > 0.92f ? 1 : 0;
                partial += (v > 0.15f && v <= 0.92f) ? 1 : 0;
                if (v > 0.15f) {
                    inkTop = std::max(inkTop, py);
                    inkBottom = inkBottom < 0 ? py : std::min(inkBottom, py);
                }
            }
        // The text has both tall letters and the tail of a p, so its ink spans nearly the whole
        // size. At size 40 it must be more than 32 and less than 48 rows high.
        float ink = float(inkTop - inkBottom + 1);
        EXPECT_GT(ink, s * 0.8f) << "size " << s;
        EXPECT_LT(ink, s * 1.2f) << "size " << s;
        EXPECT_GT(float(full) / float(full + partial), 0.15f) << "size " << s << " is blurred";
        top -= s * 1.4f;
    }
    // Each size drawn needs a bake of its own; further sizes do no harm, hence at least.
    EXPECT_GE(text.BakedSizes(), int(sizes.size()));
}

TEST_F(UiRenderTest, TextBakedInALaterFrameLeavesEarlierTextAsItWas) {
    TextRenderer& text = renderer->Text();
    // Builds a layer that keeps its own copies of size and y, since it is called in frames long
    // after line() has returned.
    auto line = [&text](float size, float y) {
        return [&text, size, y](Draw2D& d, TextRenderer&, glm::ivec2) {
            TextStyle style;
            style.size = size;
            text.DrawLine(d, "Sharp text 0123", Vec2(4, y), style);
        };
    };
    renderer->AddScreenLayer(line(16, 235));
    const Image before = Frame();
    // New sizes go to the atlas's texture in a later frame, beside the glyphs already there.
    renderer->AddScreenLayer(line(40, 200));
    renderer->AddScreenLayer(line(27, 140));
    const Image after = Frame();
    Keep(after, "text-later");
    int differ = 0, inkOld = 0;
    // The first line lies in these rows, as 235 - 1.3 * 16 is about 214. The new lines start at
    // 200 and 140, below the band, so they cannot cause a difference here themselves.
    for (int py = 214; py < 235; ++py)
        for (int px = 0; px < before.width; ++px) {
            differ +=
                ColorGap(Up(before, float(px), float(py)), Up(after, float(px), float(py))) > 2;
            inkOld += Up(before, float(px), float(py)).g > 0.5f;
        }
    // Without this, two blank frames would count as unchanged text.
    EXPECT_GT(inkOld, 100) << "the first line has no ink";
    EXPECT_EQ(differ, 0) << "the first line changed when other sizes were baked";
    // The later sizes must really have been drawn, or the unchanged first line would prove
    // nothing.
    for (float y : {200.0f, 140.0f}) {
        int ink = 0;
        for (int py = int(y) - 30; py < int(y); ++py)
            for (int px = 0; px < after.width; ++px)
                ink += Up(after, float(px), float(py)).g > 0.5f;
        EXPECT_GT(ink, 150) << "no text in the line at " << y;
    }
}

TEST(TextMeasure, EveryGlyphKeepsItsShapeAtTheLargestSize) {
    TextRenderer text;
    std::string error;
    if (!text.Load(error))
        GTEST_SKIP() << error;
    // A glyph that did not fit the atlas would measure as nothing (and draw other glyphs).
    for (const char* glyphs : {"AZaz09", "~", "\xc3\xbf", "\xe2\x82\xac", "\xe2\x9c\x93"}) {
        for (bool bold : {false, true}) {
            // Doubling the size must double the width to within a tenth of the half width: 60 at
            // size 100 allows 114 to 126 at size 200.
            float half = text.Measure(glyphs, 100, bold).x;
            EXPECT_GT(half, 0) << glyphs;
            EXPECT_NEAR(text.Measure(glyphs, 200, bold).x, 2 * half, 0.1f * half) << glyphs;
        }
    }
}

TEST(TextMeasure, WidthGrowsWithTextLinesWrapAndBoldIsWider) {
    TextRenderer text;
    std::string error;
    if (!text.Load(error))
        GTEST_SKIP() << error;
    Vec2 a = text.Measure("Arrow", 20), b = text.Measure("Arrows left", 20);
    EXPECT_GT(b.x, a.x);
    // Asks for 1.8 times and not 2, which leaves room for widths that do not scale exactly.
    EXPECT_GT(text.Measure("Arrow", 40).x, a.x * 1.8f);
    EXPECT_GT(text.Measure("Arrow", 20, true).x, a.x);
    EXPECT_FLOAT_EQ(text.Measure("one\ntwo", 20).y, 2 * text.LineHeight(20));
    // The limit is one unit wider than the first three words, so they fit and "fox" must wrap. The
    // space at the break belongs to neither line.
    auto lines = text.Lines("the quick brown fox jumps", 20, false,
                            text.Measure("the quick brown", 20).x + 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "the quick brown");
    EXPECT_EQ(lines[1], "fox jumps");
}

TEST_F(UiRenderTest, TheGamepadFocusRingsItsWidgetUnderWhatIsDrawnAboveIt) {
    const char* scene = R"({"objects": [{"name": "Canvas",
      "components": [{"type": "Canvas", "fields": {"referenceResolution": [320, 240]}}],
      "children": [
        {"name": "Button", "components": [
          {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                        "anchoredPosition": [150, 10], "sizeDelta": [120, 40]}},
          {"type": "Image", "fields": {"color": "#8080C0"}}, {"type": "Button"}]},
        {"name": "Badge", "components": [
          {"type": "UIRect", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                        "anchoredPosition": [250, 40], "sizeDelta": [40, 20]}},
          {"type": "Image", "fields": {"color": "#00FF00"}}]}]}]})";
    auto roots = Build(scene);
    auto* button = roots[0]->GetTransform().Find("Button")->GetGameObject().GetComponent<Button>();
    // Drawn before the focus is set, to show that the ring's colour is not at the probed place
    // anyway.
    Image before = Frame();
    EventSystem::Of(*engine).SetFocus(button);
    Image img = Frame();
    Keep(img, "focus");
    const Color ring(1, 0.86f, 0.3f);
    EXPECT_GT(ColorGap(Up(before, 148, 30), ring), 100) << "no ring without the focus";
    // The face covers x 150 to 270 and y 10 to 50, so the ring lies outside it: x = 148 and y = 52
    // are on the ring, while x = 143 is already beyond it.
    EXPECT_LE(ColorGap(Up(img, 148, 30), ring), 3) << "left of the face";
    EXPECT_LE(ColorGap(Up(img, 200, 52), ring), 3) << "above the face";
    // The badge covers x 250 to 290 and y 40 to 60, so this point is on both the ring's top edge
    // and the badge. The badge comes later in the canvas and must cover the ring.
    EXPECT_LE(ColorGap(Up(img, 265, 52), Color(0, 1, 0)), 2) << "the badge stays on top";
    EXPECT_GT(ColorGap(Up(img, 143, 30), ring), 100) << "the dark rim outside the ring";
}

}  // namespace
}  // namespace bb::test
