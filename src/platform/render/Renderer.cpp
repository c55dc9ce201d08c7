// The frame as drawn: gather the scene, draw each camera's view, then screen layers and captures.
#include "platform/render/Renderer.h"

#include <algorithm>
#include <chrono>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/Atlas.h"
#include "platform/render/BlockMap.h"
#include "platform/render/BoxModel.h"
#include "platform/render/Camera.h"
#include "platform/render/ChunkMesher.h"
#include "platform/render/Draw2D.h"
#include "platform/render/GlBoxes.h"
#include "platform/render/GlChunks.h"
#include "platform/render/GlSceneTarget.h"
#include "platform/render/GlSky.h"
#include "platform/render/GlUtil.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/RenderScale.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/UiDrawer.h"
#include "platform/render/Window.h"

namespace bb {

using Clock = std::chrono::steady_clock;

namespace {
constexpr int kAtlasLevels = 4;  // 16 down to 1 texel

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
Vec3 Rgb(const Color& c, float k = 1) {
    return Vec3(c.r, c.g, c.b) * k;
}
}  // namespace

// Holds the GL objects and the state of the frame in progress. Create starts the parts and the
// atlas; then each frame gathers the scene, syncs chunks, fills one box list, draws that list for
// each camera, and finishes with the screen layers and captures. The window is borrowed, not
// owned.
struct Renderer::Impl {
    Window* window = nullptr;
    GLuint atlas = 0;
    ChunkRenderer chunks;
    BoxRenderer boxes;
    SkyRenderer sky;
    Draw2D draw2d;
    TextRenderer text;
    TextRenderer mono;
    DebugOverlay overlay;
    FrameTimings timings;
    // Still being added to while the overlay draws, which is why the overlay is given `shown`
    // instead.
    RenderStats stats;
    RenderStats shown;  // the last whole frame's, for the overlay
    std::vector<ScreenLayer> layers;
    RenderScale scale;
    SceneTarget sceneTarget;
    // Means something only once hadFrame is set.
    Clock::time_point lastFrame{};
    bool hadFrame = false;

    // Needs the GL context to be current. The atlas is still 0 when start-up failed before
    // CreateAtlas.
    ~Impl() {
        if (atlas)
            glDeleteTextures(1, &atlas);
    }

    void CreateAtlas() {
        AtlasImage image = PaintAtlas();
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D_ARRAY, atlas);
        // Each tile is its own layer, so mipmaps never bleed one tile into another; texels stay
        // square up close (nearest) and calm far away. The levels are averaged here: a software
        // driver would compile a shader to make them, at every start.
        std::vector<uint8_t> level = std::move(image.rgba);
        for (int mip = 0, size = TileSize; mip <= kAtlasLevels; ++mip, size /= 2) {
            // HalveTiles is given the edge of the level it reads, not the one it makes: at mip 1
            // size is already 8, so it gets 16.
            if (mip > 0)
                level = HalveTiles(level, size * 2);
            glTexImage3D(GL_TEXTURE_2D_ARRAY, mip, GL_RGBA8, size, size, TileCount, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, level.data());
        }
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Must name the last level uploaded above. With a mipmapping filter, a level missing from
        // this range makes the texture incomplete, and it would sample as black.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, kAtlasLevels);
    }

    // Plain pointers into the engine's objects, gathered anew for each frame and not to be kept
    // past it.
    struct Scene {
        std::vector<BlockMap*> maps;
        std::vector<BoxModel*> models;
        std::vector<ParticleBurst*> bursts;
    };

    // Sorts the components of live, active objects into three lists. Models and bursts must also
    // be enabled; a map is judged by its width alone, as one of width 0 has no blocks to draw or
    // to cast shade.
    Scene Gather(Engine& engine) {
        Scene s;
        for (auto& o : engine.Objects()) {
            if (!o->IsLive() || !o->ActiveInHierarchy() || !o->Life()->alive)
                continue;
            for (auto& c : o->Components()) {
                Component* comp = c.get();
                if (auto* m = dynamic_cast<BlockMap*>(comp)) {
                    if (m->Width() > 0)
                        s.maps.push_back(m);
                } else if (auto* b = dynamic_cast<BoxModel*>(comp)) {
                    if (b->Enabled())
                        s.models.push_back(b);
                } else if (auto* p = dynamic_cast<ParticleBurst*>(comp)) {
                    if (p->Enabled())
                        s.bursts.push_back(p);
                }
            }
        }
        return s;
    }

    // Share of sunlight at a world point: 0 when a block map hides the sun from it.
    static float Sunlit(const std::vector<BlockMap*>& maps, const Vec3& world, const Vec3& toSun,
                        bool shadows) {
        if (!shadows)
            return 1;
        // Maps may be moved or turned, so both the point and the sun's direction go into each
        // map's own space before the grid is walked.
        for (BlockMap* m : maps) {
            const Transform& t = m->GetTransform();
            Vec3 local = t.InverseTransformPoint(world);
            Vec3 dir = Math::Normalized(t.InverseTransformDirection(toSun));
            // Skips maps whose footprint lies more than a block away, so shade reaches at most one
            // block past a map's sides. With a width of 32, a local x of 32.5 is still tested and
            // 33.5 is not. Height is not checked here.
            if (local.x < -1 || local.z < -1 || local.x > float(m->Width()) + 1 ||
                local.z > float(m->Depth()) + 1)
                continue;
            if (SunBlocked(m->Grid(), local, dir))
                return 0;
        }
        return 1;
    }

    // A dark square on the first solid block under the object, fading as the object rises.
    void AddContactShadow(const std::vector<BlockMap*>& maps, const Transform& t, float size,
                          int layer) {
        const float reach = 4;
        for (BlockMap* m : maps) {
            const Transform& mt = m->GetTransform();
            Vec3 local = mt.InverseTransformPoint(t.Position());
            glm::ivec3 b(glm::floor(local));
            // Tests the column only, with y as 0, so an object above the map's top still finds the
            // ground beneath it.
            if (!m->Grid().InBounds(b.x, 0, b.z))
                continue;
            // Walks down from the object's own cell, or from the map's top if that is lower. At
            // local y 6.5 it looks at cells 6, 5, 4 and 3; a solid cell 3 has its top at 4, so
            // above is 2.5 and alpha 0.32 * 0.375 = 0.12.
            for (int y = std::min(b.y, m->Height() - 1); y >= 0 && float(y) > local.y - reach;
                 --y) {
                if (!m->IsSolid(b.x, y, b.z))
                    continue;
                float above = local.y - float(y + 1);
                // The tolerance lets feet sink slightly: at local y 4.97 in a solid cell 4, above
                // is -0.03 and the shadow is still drawn. Deeper than that, this map is given up
                // and the next one tried.
                if (above < -0.05f)
                    break;  // the object is inside a block
                float alpha = 0.32f * (1 - Math::Clamp01(above / reach));
                // Only the heading is taken from the object, so the square stays flat when the
                // object tilts.
                Vec3 fwd = t.Forward();
                float yaw = std::atan2(fwd.x, fwd.z) * Math::Rad2Deg;
                ModelBox box;
                box.size = Vec3(size, 0.01f, size);
                box.color = Color(0, 0, 0, alpha);
                box.tile = TileRef(Tile::Plain);
                box.glow = true;
                // Lifted a little off the block's top, or the two surfaces would flicker as they
                // compete for the same depth.
                Vec3 at = mt.TransformPoint(Vec3(local.x, float(y + 1) + 0.012f, local.z));
                Mat4 pose = glm::translate(Mat4(1), at) * glm::mat4_cast(Math::Euler(0, yaw, 0));
                boxes.Add(pose, box, Color(0, 0, 0, 1), 1, layer);
                // One shadow per object, even where maps overlap.
                return;
            }
        }
    }

    // Rebuilds the box list from nothing, once per frame, before any camera draws. Sunlight is
    // tested once per model, at its origin, so all its boxes go in and out of shade together.
    void FillBoxes(const Scene& s, const Vec3& toSun, bool shadows) {
        boxes.Reset();
        for (BoxModel* model : s.models) {
            const Transform& t = model->GetTransform();
            Mat4 world = t.LocalToWorldMatrix();
            float sun = Sunlit(s.maps, t.Position(), toSun, shadows);
            Color emission = model->EmissionNow();
            int layer = model->GetGameObject().Layer();
            for (const ModelBox& box : model->boxes)
                boxes.Add(world, box, emission, sun, layer);
            if (model->shadowSize > 0)
                AddContactShadow(s.maps, t, model->shadowSize, layer);
        }
        stats.particles = 0;
        for (ParticleBurst* burst : s.bursts) {
            int layer = burst->GetGameObject().Layer();
            for (const auto& p : burst->Particles()) {
                float size = ParticleBurst::SizeNow(p);
                // Particles at the end of their fade are too small to see; they are neither drawn
                // nor counted.
                if (size <= 0.001f)
                    continue;
                // Particles take full sun without a test against the maps, which spares a grid
                // walk for each one.
                boxes.AddCube(p.position, ParticleBurst::RotationNow(p), size, p.color, burst->glow,
                              1.0f, layer);
                ++stats.particles;
            }
        }
    }

    // `size` is that of the picture being drawn, which may be smaller than the window. The max
    // keeps a height of 0 from dividing the aspect ratio by zero.
    RenderView MakeView(const Camera& cam, glm::ivec2 size, const Vec3& toSun, const Light* sun,
                        double time) {
        RenderView v;
        v.viewport = size;
        v.view = cam.ViewMatrix();
        v.projection = cam.ProjectionMatrix(float(size.x) / float(std::max(size.y, 1)));
        v.viewProjection = v.projection * v.view;
        v.eye = cam.GetTransform().Position();
        v.forward = cam.GetTransform().Forward();
        v.zNear = cam.nearClipPlane;
        v.zFar = cam.farClipPlane;
        v.toSun = toSun;
        if (sun) {
            // The factor 0.62 is also in the branch without a light, so a light of intensity 1 is
            // as strong as the default sun.
            v.sunColor = Rgb(sun->color, sun->intensity * 0.62f);
            v.ambient = Rgb(sun->ambientColor, sun->ambientIntensity);
        } else {
            v.sunColor = Vec3(1.0f, 0.96f, 0.86f) * 0.62f;
            v.ambient = Vec3(0.46f, 0.52f, 0.64f);
        }
        v.zenith = Rgb(cam.clearColor);
        v.horizon = Rgb(cam.horizonColor);
        // Fog fades to the horizon's colour, so far terrain melts into the sky behind it.
        v.fogColor = v.horizon;
        v.fog = cam.fog;
        v.fogStart = cam.fogStart;
        v.fogEnd = cam.fogEnd;
        v.clouds = cam.clouds;
        v.time = float(time);
        v.cullingMask = cam.cullingMask;
        // Reads viewProjection, so it has to come after that is set.
        ExtractFrustum(v);
        return v;
    }

    // Draws opaque things first, then the sky, then translucent things. Each needs the depth left
    // by those before it, so the order can't be changed freely.
    void DrawCamera(const Camera& cam, const RenderView& v) {
        glEnable(GL_DEPTH_TEST);
        // glClear obeys the depth mask: with writes off, the clears below would leave the old
        // depth in place.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        switch (cam.clearFlags) {
            case CameraClearFlags::Skybox:
                glClear(GL_DEPTH_BUFFER_BIT);  // the sky covers every pixel left empty
                break;
            case CameraClearFlags::SolidColor:
                glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            // Keeps the colours of the cameras drawn before, so this view is laid over theirs.
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Faces wind with cross(c1 - c0, c2 - c0) outward in the left-handed world, which is
        // clockwise on screen.
        glFrontFace(GL_CW);

        ChunkDrawStats cs;
        chunks.DrawOpaque(v, atlas, cs);
        BoxDrawStats bs;
        boxes.Draw(v, atlas, false, bs);
        // Drawn after the opaque things, so the depth test spares the pixels they cover. GL_LEQUAL
        // matters for a sky at the far plane: its depth of 1 equals the cleared depth and would
        // fail GL_LESS. The state is put back for the translucent pass.
        if (cam.clearFlags == CameraClearFlags::Skybox) {
            glDisable(GL_CULL_FACE);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            sky.Draw(v);
            glDepthFunc(GL_LESS);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
            ++stats.drawCalls;
        }

        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Translucent surfaces are tested against depth but don't write it, so opaque things hide
        // them while they don't cut out one another.
        glDepthMask(GL_FALSE);
        chunks.DrawTransparent(v, atlas, cs);
        boxes.Draw(v, atlas, true, bs);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);

        stats.chunksDrawn += cs.chunksDrawn;
        // The cameras share one set of chunks, so the total is a maximum and not a sum: two
        // cameras over 100 chunks report 100, while chunksDrawn adds up both.
        stats.chunksTotal = std::max(stats.chunksTotal, cs.chunksTotal);
        stats.facesDrawn += cs.quadsDrawn;
        stats.boxesDrawn += bs.boxesDrawn;
        stats.drawCalls += cs.drawCalls + bs.drawCalls;
    }

    // With the depth test off, the order of calls decides what covers what: the UI lies lowest,
    // then the layers in the order they were added, then the overlay.
    void DrawScreen(glm::ivec2 size) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        draw2d.Begin(size, atlas);
        DrawUi(Engine::Current(), draw2d, text);
        for (auto& layer : layers)
            layer(draw2d, text, size);
        if (overlay.visible)
            overlay.Draw(draw2d, mono, timings, shown, size, UiFootprint(Engine::Current()));
        draw2d.End();
        // Read after End, once everything queued since Begin has been handed over.
        stats.drawCalls += draw2d.DrawCalls();
        glDisable(GL_BLEND);
    }

    // Must run after DrawScreen for the picture to include the UI, and with the window's own
    // framebuffer bound. Without pixels, each request gets a warning rather than a file.
    void TakeCaptures(glm::ivec2 size) {
        for (const std::string& path : ScreenCapture::TakeRequests()) {
            if (size.x <= 0 || size.y <= 0) {
                Log::Warning("screenshot " + path + " not taken: the window has no pixels");
                continue;
            }
            std::vector<uint8_t> px(size_t(size.x) * size_t(size.y) * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            // GL returns the bottom row first, and the rows go on to WritePng in that order.
            glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            for (size_t i = 3; i < px.size(); i += 4)
                px[i] = 255;  // the frame is opaque, whatever blending left in alpha
            ScreenCapture::WritePng(path, size.x, size.y, px);
        }
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

// Returns null with `error` set on failure; whatever was already created is released along with
// `r`. The context is made current first because every Init below makes GL calls.
std::unique_ptr<Renderer> Renderer::Create(Window& window, std::string& error) {
    window.MakeCurrent();
    std::unique_ptr<Renderer> r(new Renderer());
    Impl& m = *r->impl_;
    m.window = &window;
    if (!m.chunks.Init(error) || !m.boxes.Init(error) || !m.sky.Init(error) ||
        !m.draw2d.Init(error)) {
        return nullptr;
    }
    if (!m.text.Load(error))
        return nullptr;
    // Kept apart from `error`, so a missing monospace font doesn't leave a message behind when
    // start-up succeeds.
    std::string monoError;
    if (!m.mono.Load(monoError, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                     "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf")) {
        m.mono.Load(monoError);  // the overlay reads well enough in the regular face
    }
    m.CreateAtlas();
    // Comes last, so that errors from the atlas upload are caught as well.
    if (!gl::CheckErrors("renderer start-up")) {
        error = "the GL driver reported errors while the renderer started (see the log)";
        return nullptr;
    }
    return r;
}

// Draws one frame. The scene is gathered and its meshes and boxes are brought up to date once,
// then every camera draws from them.
void Renderer::Render() {
    Impl& m = *impl_;
    auto start = Clock::now();
    // The first frame has no predecessor to measure from. The interval runs from start to start,
    // so it includes the game's own work and any wait for the display, not just the drawing.
    if (m.hadFrame) {
        const double interval = std::chrono::duration<double>(start - m.lastFrame).count();
        m.overlay.RecordFrame(interval);
        // Offscreen frames are not shown in real time: their scale stays as set.
        if (!m.window->Offscreen())
            m.scale.AfterFrame(interval);
    }
    m.lastFrame = start;
    m.hadFrame = true;
    // Copied before the reset, so the overlay gets the previous frame's finished numbers.
    m.shown = m.stats;
    m.stats = RenderStats{};

    Engine& engine = Engine::Current();
    m.stats.objects = int64_t(engine.LiveObjectCount());
    glm::ivec2 size = m.window->PixelSize();
    // Requests are still answered here, with a warning each, instead of waiting for the window to
    // return.
    if (size.x <= 0 || size.y <= 0) {
        m.TakeCaptures(size);
        return;  // minimised
    }
    Impl::Scene scene = m.Gather(engine);
    Light* sun = Light::Sun();
    Vec3 toSun =
        sun ? -Math::Normalized(sun->Direction()) : Math::Normalized(Vec3(-0.35f, 0.8f, -0.45f));
    // A light without a usable direction would leave nothing to shade by, so the sun stands
    // overhead.
    if (toSun == Vec3(0))
        toSun = Math::Up;
    bool shadows = !sun || sun->shadows;
    // Chunks and boxes get the same sun and shadow setting, so models and the ground under them
    // agree on shade.
    m.stats.meshMs = m.chunks.Sync(scene.maps, toSun, shadows);
    m.FillBoxes(scene, toSun, shadows);

    auto cameras = Camera::AllEnabled();
    m.stats.cameras = int(cameras.size());
    // The world may be drawn smaller and stretched over the window; the UI keeps every pixel.
    glm::ivec2 sceneSize = size;
    // At scale 0.7 a window of 1280 by 720 gets a scene of 896 by 504; the max keeps each side at
    // least 1. If Bind fails, sceneSize stays full and the scene is drawn straight to the window.
    if (m.scale.Current() < 0.999f && !cameras.empty()) {
        glm::ivec2 smaller = glm::max(glm::ivec2(glm::round(Vec2(size) * m.scale.Current())), 1);
        if (m.sceneTarget.Bind(smaller, size))
            sceneSize = smaller;
    }
    m.stats.sceneSize = sceneSize;
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    // No camera will clear the picture, so it is done here; otherwise old pixels would stay behind
    // the UI.
    if (cameras.empty()) {
        glClearColor(0.06f, 0.07f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* cam : cameras) {
        // Unscaled time keeps water and clouds moving at their own pace when game time is slowed
        // or stopped.
        RenderView v = m.MakeView(*cam, sceneSize, toSun, sun, engine.Time().unscaledTime);
        m.DrawCamera(*cam, v);
    }
    // The viewport was set to the smaller scene and has to cover the window again before the UI is
    // drawn.
    if (sceneSize != size) {
        m.sceneTarget.Present(size);
        glViewport(0, 0, size.x, size.y);
    }
    m.DrawScreen(size);
    // Taken before the captures, so reading back pixels and writing files doesn't count as frame
    // cost.
    m.stats.cpuMs = MsSince(start);
    m.TakeCaptures(size);
}

// Calling this again with the same values changes nothing, so an automatic scale keeps the level
// it has reached.
void Renderer::SetRenderScale(float largest, bool automatic) {
    impl_->scale.Configure(largest, automatic);
}

float Renderer::RenderScaleNow() const {
    return impl_->scale.Current();
}

// Drops what was built from the scene's maps and models before those go. The next Render builds it
// anew through Sync and FillBoxes.
void Renderer::BeforeSceneUnload() {
    impl_->chunks.Clear();
    impl_->boxes.Reset();
}

FrameTimings& Renderer::Timings() {
    return impl_->timings;
}
// The reference stays valid, but the next Render resets and refills the numbers behind it.
const RenderStats& Renderer::Stats() const {
    return impl_->stats;
}
DebugOverlay& Renderer::Overlay() {
    return impl_->overlay;
}
TextRenderer& Renderer::Text() {
    return impl_->text;
}
Window& Renderer::GetWindow() {
    return *impl_->window;
}
// A layer is called every frame from now on for as long as the renderer lives, so whatever it
// captures must last that long.
void Renderer::AddScreenLayer(ScreenLayer layer) {
    impl_->layers.push_back(std::move(layer));
}

// Reads the framebuffer bound at the time, bottom row first, with alpha left as blending made it.
// A window without pixels gives an empty result, with `size` still set.
std::vector<uint8_t> Renderer::ReadPixels(glm::ivec2& size) const {
    size = impl_->window->PixelSize();
    std::vector<uint8_t> px(size_t(std::max(size.x, 0)) * size_t(std::max(size.y, 0)) * 4);
    if (px.empty())
        return px;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Draws nothing but still takes the screenshot requests, and records each path in skipped_ so that
// none goes unanswered.
void NullRenderer::Render() {
    ++frames_;
    lastCamera_ = Camera::Main();
    for (const std::string& path : ScreenCapture::TakeRequests()) {
        Log::Info("screenshot " + path + " not taken: running without a window");
        skipped_.push_back(path);
    }
}

}  // namespace bb
