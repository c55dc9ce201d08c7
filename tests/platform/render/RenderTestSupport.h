// Shared setup of the drawing tests: an offscreen window, an engine with the GL renderer, the
// render fixtures as asset root, and frames read back as images.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"

namespace bb::test {

/// A frame read back from GL, addressed from the top-left corner like the PNG files.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> bottomUp;  // RGBA rows, bottom row first
    Color At(int x, int y) const;   // y = 0 is the top row
    /// Share of pixels that differ from the top-left one.
    float Variety() const;
};

/// Distance between two colours in 0..255 units (largest channel difference).
float ColorGap(const Color& a, const Color& b);

std::string RenderFixtures();

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    /// Builds scene JSON text into the running scene.
    std::vector<GameObject*> Build(const std::string& json);
    /// Runs one frame and reads it back.
    Image Frame(double dt = 1.0 / 60);
    /// Writes the image under $BLOCKBOW_RENDER_SHOTS (when set), for looking at it.
    void Keep(const Image& image, const std::string& name) const;

    virtual glm::ivec2 WindowSize() const { return {320, 240}; }

    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

/// The yard fixture: block map, sun behind the eye, the main camera looking +Z at a brick
/// column in the middle of the view.
extern const char* const kYardScene;

}  // namespace bb::test
