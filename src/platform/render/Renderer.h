// The renderer as an engine system: draws the active scene from its cameras at the Render hook,
// then the screen layers (UI, debug overlay), then takes the screenshots asked for. NullRenderer
// is the headless stand-in. No GL in this header.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/DebugOverlay.h"
#include "platform/render/FrameStats.h"
#include "platform/scene/Engine.h"

namespace bb {

class Draw2D;
class TextRenderer;
class Window;

/// OpenGL 3.3 core (GL ES 3.0 usage only) renderer of block maps, box models and particles.
/// Destroy the engine that holds it before the window: its GL objects need the context.
class Renderer : public EngineSystem {
  public:
    /// Needs the window's GL context current. nullptr and `error` when shaders or the font fail.
    static std::unique_ptr<Renderer> Create(Window& window, std::string& error);
    ~Renderer() override;

    void Render() override;
    void BeforeSceneUnload() override;

    /// The host writes the engine phase times here each frame; the overlay shows them.
    FrameTimings& Timings();
    const RenderStats& Stats() const;
    DebugOverlay& Overlay();
    TextRenderer& Text();
    Window& GetWindow();

    /// Something drawn in screen pixels after the world and before the overlay (the UI).
    using ScreenLayer = std::function<void(Draw2D&, TextRenderer&, glm::ivec2 size)>;
    void AddScreenLayer(ScreenLayer layer);

    /// The 3D scene's share of the window's width and height (0.5..1; the UI is always drawn at
    /// full size). Automatic: moved between 0.5 and `largest` to hold 60 frames a second in
    /// windowed runs. Calling it again with the same values changes nothing.
    void SetRenderScale(float largest, bool automatic);
    float RenderScaleNow() const;

    /// The frame drawn so far, bottom row first, RGBA.
    std::vector<uint8_t> ReadPixels(glm::ivec2& size) const;

  private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Draws nothing, for headless runs; cameras and lights still work as components. It records
/// what it was asked, so tests can check it.
class NullRenderer : public EngineSystem {
  public:
    void Render() override;
    int Frames() const { return frames_; }
    /// The main camera of the last frame (nullptr when there was none).
    Camera* LastCamera() const { return lastCamera_.Get(); }
    /// Screenshot paths asked for while headless: not written, only logged.
    const std::vector<std::string>& SkippedCaptures() const { return skipped_; }

  private:
    int frames_ = 0;
    Ref<Camera> lastCamera_;
    std::vector<std::string> skipped_;
};

}  // namespace bb
