// The renderer draws what a scene holds: sky above, blocks where the map puts them, fog with
// distance, overlay cameras, emission, and screenshots of the window's size, top row first.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>

#include "platform/render/BoxModel.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/ScreenCapture.h"
#include "support/TempDir.h"

namespace bb::test {
namespace {

class YardTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        Build(kYardScene);
        camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
    }
    Color Centre(const Image& img) const { return img.At(img.width / 2, img.height / 2); }
    Camera* camera = nullptr;
};

TEST_F(YardTest, SkyAboveBrickColumnInTheMiddle) {
    Image img = Frame();
    Keep(img, "yard");
    EXPECT_GT(img.Variety(), 0.5f) << "the frame is nearly one colour";
    // Looking level, the top row is 30 degrees up: the sky there is the camera's clear colour.
    EXPECT_LE(ColorGap(img.At(img.width / 2, 0), camera->clearColor), 6)
        << "top pixel is not the sky colour";
    // The brick column stands straight ahead of the eye.
    Color c = Centre(img);
    EXPECT_GT(c.r, c.g + 0.12f) << "centre is not brick-red";
    EXPECT_GT(c.r, c.b + 0.12f) << "centre is not brick-red";
    // The bottom of the view is the grass in front.
    Color ground = img.At(img.width / 2, img.height - 2);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);
}

TEST_F(YardTest, FogPullsDistantBlocksTowardTheHorizonColour) {
    camera->fog = false;
    Image clear = Frame();
    camera->fog = true;
    camera->fogStart = 2;
    camera->fogEnd = 12;
    Image foggy = Frame();
    Keep(foggy, "yard-fog");
    const Color fog = camera->horizonColor;
    // The column is 7.5 units away, the grass at the bottom edge about 3.
    Color farClear = Centre(clear), farFoggy = Centre(foggy);
    EXPECT_LT(ColorGap(farFoggy, fog), ColorGap(farClear, fog) - 40) << "no fog on the column";
    int x = clear.width / 2, y = clear.height - 2;
    float nearChange = ColorGap(foggy.At(x, y), clear.At(x, y));
    float farChange = ColorGap(farFoggy, farClear);
    EXPECT_LT(nearChange, farChange * 0.6f) << "fog does not grow with distance";
}

TEST_F(YardTest, OverlayCameraDrawsItsLayerOverTheWorld) {
    // A marker on layer 8 behind the column, which the main camera does not draw.
    auto marker = Build(R"({"objects": [{"name": "Marker", "layer": 8, "position": [8, 3.5, 11],
        "components": [{"type": "BoxModel", "fields": {"boxes": [
          {"size": [3, 3, 0.2], "color": "#FFE000", "tile": "plain", "glow": true}]}}]}]})");
    camera->cullingMask = ~(1 << 8);
    Color hidden = Centre(Frame());
    EXPECT_GT(hidden.r, hidden.g + 0.12f) << "the main camera should still see brick";

    GameObject* overlay = engine->CreateObject("OverlayCamera");
    overlay->GetTransform().SetPosition(camera->GetTransform().Position());
    auto* cam = overlay->AddComponent<Camera>();
    cam->depth = 1;
    cam->clearFlags = CameraClearFlags::Depth;
    cam->cullingMask = 1 << 8;
    Image img = Frame();
    Keep(img, "yard-overlay");
    EXPECT_LE(ColorGap(Centre(img), Color(1, 0.88f, 0)), 12) << "the overlay camera's marker";
    EXPECT_LE(ColorGap(img.At(img.width / 2, 0), camera->clearColor), 6)
        << "a depth-only camera must keep the sky drawn before it";
}

TEST_F(YardTest, EmissionBrightensAModel) {
    GameObject* go = engine->CreateObject("Glowing");
    go->GetTransform().SetPosition(Vec3(8, 3.5f, 4));
    auto* model = go->AddComponent<BoxModel>();
    ModelBox b;
    b.size = Vec3(1.5f);
    b.color = Color(0.3f, 0.5f, 0.3f);
    model->boxes.push_back(b);
    Color plain = Centre(Frame());
    model->SetEmission(Color(0.6f, 0.6f, 0.6f));
    Color lit = Centre(Frame());
    EXPECT_GT(lit.r, plain.r + 0.4f);
    model->DisableEmission();
    EXPECT_LE(ColorGap(Centre(Frame()), plain), 2) << "emission off restores the look";
}

TEST_F(YardTest, ASceneDrawnSmallerIsStretchedOverTheWholeWindow) {
    const Image full = Frame();
    // Points spread to the window's edges: a picture stretched from the wrong corner or by the
    // wrong share of its storage puts other parts of the yard there.
    auto gapAt = [&](const Image& scaled, int i, int j) {
        const int x = std::min(full.width - 2, 1 + i * (full.width - 3) / 6);
        const int y = std::min(full.height - 2, 1 + j * (full.height - 3) / 6);
        return ColorGap(scaled.At(x, y), full.At(x, y));
    };
    for (float scale : {0.5f, 0.7f}) {
        renderer->SetRenderScale(scale, false);
        const Image scaled = Frame();
        Keep(scaled, "yard-scaled");
        EXPECT_EQ(renderer->Stats().sceneSize.x, int(std::lround(float(full.width) * scale)));
        float total = 0;
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j)
                total += gapAt(scaled, i, j);
        EXPECT_LT(total / 49, 24) << "at scale " << scale;
        EXPECT_LE(gapAt(scaled, 3, 0), 6) << "the sky's top row at scale " << scale;
    }
}

class CaptureOnUpdate : public Behaviour {
  public:
    std::string path;
    void Update() override {
        if (!path.empty())
            ScreenCapture::CaptureToPng(path);
        path.clear();
    }
};

TEST_F(YardTest, ScreenshotIsTheWindowsPixelsTopRowFirst) {
    TempDir scratch("yard-shot");
    const std::string path = (scratch / "yard-shot.png").string();
    engine->CreateObject("Shooter")->AddComponent<CaptureOnUpdate>()->path = path;
    Frame();
    ASSERT_TRUE(std::filesystem::exists(path)) << "no file after the frame that asked";
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    glm::ivec2 size = window->PixelSize();
    EXPECT_EQ(w, size.x);
    EXPECT_EQ(h, size.y);
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 4;
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
    };
    EXPECT_LE(ColorGap(at(w / 2, 0), camera->clearColor), 6) << "the file's first row is the sky";
    Color ground = at(w / 2, h - 2);
    EXPECT_GT(ground.g, ground.b) << "the file's last row is the grass";
    stbi_image_free(px);
    Frame();
    EXPECT_TRUE(ScreenCapture::TakeRequests().empty());
}

// The sun's square and glow come from a quad of their own around it; where the camera's clip
// planes leave it no room, from the sky drawn over the whole view. Both must give the same sky,
// with the sun ahead, near the edge of the view (its quad cut by the edge) and far above the view
// (its quad passing behind the eye).
TEST_F(RenderTest, SunLooksTheSameFromItsOwnQuadAsOverTheWholeSky) {
    Build(R"({"objects": [
      {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
      {"name": "Camera", "tag": "MainCamera",
       "components": [{"type": "Camera", "fields": {"clouds": false}}]}]})");
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    struct Case {
        const char* name;
        float pitch, yaw;  // the camera's turn from facing the sun
        bool sunShows;
    };
    for (const Case& c :
         {Case{"ahead", 0, 0, true}, Case{"edge", 12, 30, true}, Case{"below", 60, 0, false}}) {
        SCOPED_TRACE(c.name);
        camera->GetTransform().SetEulerAngles(Vec3(-50 + c.pitch, 150 + c.yaw, 0));
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 200;
        Image quad = Frame();
        Keep(quad, std::string("sun-") + c.name);
        camera->farClipPlane = 0.3f;  // no room between the planes for the sun's quad
        Image whole = Frame();
        ASSERT_EQ(quad.bottomUp.size(), whole.bottomUp.size());
        float worst = 0;
        int bright = 0;
        for (int y = 0; y < quad.height; ++y) {
            for (int x = 0; x < quad.width; ++x) {
                worst = std::max(worst, ColorGap(quad.At(x, y), whole.At(x, y)));
                bright += ColorGap(quad.At(x, y), Color(1, 1, 0.95f)) < 8 ? 1 : 0;
            }
        }
        EXPECT_LE(worst, 2) << "the sun's quad changes the sky";
        if (c.pitch == 0 && c.yaw == 0) {
            EXPECT_LE(ColorGap(quad.At(quad.width / 2, quad.height / 2), Color(1, 1, 0.95f)), 8)
                << "no sun ahead";
        }
        EXPECT_EQ(bright > 0, c.sunShows) << bright << " sun pixels";
    }
}

}  // namespace
}  // namespace bb::test
