// Offscreen window and renderer set-up for the drawing tests.
#include "platform/render/RenderTestSupport.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>

#include "BuildPaths.h"
#include "platform/core/Assets.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {

// Gives the drawing tests an offscreen window, an engine with the GL renderer in it, and helpers
// that turn a frame into an image and measure it. SetUp makes the window first, since the renderer
// is created on it; Build then adds objects to the running scene, and Frame runs one engine step
// and reads the pixels back for At, Variety and ColorGap. TearDown goes in the reverse order.
const char* const kYardScene = R"({"objects": [
  {"name": "Map", "components": [{"type": "BlockMap", "fields": {"map": "yard.map"}}]},
  {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
  {"name": "Camera", "tag": "MainCamera", "position": [8, 3.5, 0.5],
   "components": [{"type": "Camera", "fields": {"clouds": false}}]},
  {"name": "Crate", "position": [4, 2, 7], "rotation": [0, 30, 0],
   "components": [{"type": "BoxModel", "fields": {"boxes": [
     {"size": [1, 1, 1], "offset": [0, 0.5, 0], "color": "#3060E0"}]}}]}
]})";

Color Image::At(int x, int y) const {
    // Row 0 of the storage is the bottom of the picture, so y is flipped: in a 320 x 240 image
    // At(0, 0) starts at byte 239 * 320 * 4 = 305920. Callers must keep x and y inside the image.
    size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
    return Color(bottomUp[i] / 255.0f, bottomUp[i + 1] / 255.0f, bottomUp[i + 2] / 255.0f,
                 bottomUp[i + 3] / 255.0f);
}

float Image::Variety() const {
    if (width == 0)
        return 0;
    Color first = At(0, 0);
    int differ = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differ += ColorGap(At(x, y), first) > 8 ? 1 : 0;
    return float(differ) / float(width * height);
}

float ColorGap(const Color& a, const Color& b) {
    // Alpha is left out. (1, 0.5, 0) against (0.9, 0.5, 0) gives 25.5.
    return 255.0f * std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

std::string RenderFixtures() {
    return std::string(BLOCKBOW_TEST_FIXTURES) + "/render";
}

void RenderTest::SetUp() {
    Assets::SetRoot(RenderFixtures());
    // The result is dropped on purpose: this empties the queue, so a capture asked for by an
    // earlier test is not carried into this one.
    ScreenCapture::TakeRequests();
    WindowOptions options;
    options.offscreen = true;
    options.vsync = false;
    options.width = WindowSize().x;
    options.height = WindowSize().y;
    std::string error;
    window = Window::Create(options, error);
    // The skip returns from this function only. A derived SetUp must check IsSkipped() before it
    // uses the engine or renderer, which are still null.
    if (!window)
        GTEST_SKIP() << "no GL context can be made here: " << error;
    engine = std::make_unique<Engine>();
    auto r = Renderer::Create(*window, error);
    ASSERT_TRUE(r) << error;
    // The engine takes the renderer over, so this pointer is good only until TearDown resets the
    // engine.
    renderer = static_cast<Renderer*>(engine->AddSystem(std::move(r)));
}

void RenderTest::TearDown() {
    engine.reset();  // GL objects go while the context still exists
    window.reset();
    Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
}

std::vector<GameObject*> RenderTest::Build(const std::string& json) {
    auto roots = engine->Loader().BuildFromText(json, "test scene");
    engine->AddToScene(roots);
    return roots;
}

Image RenderTest::Frame(double dt) {
    engine->RunOneFrame(dt);
    Image img;
    glm::ivec2 size;
    img.bottomUp = renderer->ReadPixels(size);
    img.width = size.x;
    img.height = size.y;
    // Asked after ReadPixels, so an error from the read-back counts as well as one from drawing.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the frame left a GL error";
    return img;
}

void RenderTest::Keep(const Image& image, const std::string& name) const {
    const char* dir = std::getenv("BLOCKBOW_RENDER_SHOTS");
    if (!dir || !*dir)
        return;
    std::filesystem::create_directories(dir);
    ScreenCapture::WritePng(std::string(dir) + "/" + name + ".png", image.width, image.height,
                            image.bottomUp);
}

}  // namespace bb::test
