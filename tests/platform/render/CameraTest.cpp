// Cameras as components: the left-handed projection, screen mapping, which camera is main, and
// the headless renderer that draws nothing but still finds it.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/Engine.h"

namespace bb::test {
namespace {

// Pins down where cameras put points, which camera gets picked, and what a renderer without a
// picture still records. Each test builds its own engine and cameras. The first two follow points
// from world to clip space, then to pixels and back. The third changes tag, enabled state and
// depth step by step, so its checks depend on their order. The last runs whole frames and then
// reads the renderer's records.
TEST(CameraMath, ProjectionSeesForwardAndMapsNearAndFarToTheDepthRange) {
    Engine engine;
    auto* cam = engine.CreateObject("Eye")->AddComponent<Camera>();
    Mat4 p = cam->ProjectionMatrix(16.0f / 9.0f);
    auto ndc = [&](Vec3 v) {
        Vec4 c = p * Vec4(v, 1);
        return Vec3(c) / c.w;
    };
    EXPECT_NEAR(ndc(Vec3(0, 0, cam->nearClipPlane)).z, -1, 1e-4);
    EXPECT_NEAR(ndc(Vec3(0, 0, cam->farClipPlane)).z, 1, 1e-3);
    // Checks the raw w, since dividing by a negative w would mirror the point and could make it
    // look visible.
    EXPECT_LT((p * Vec4(0, 0, -5, 1)).w, 0) << "a point behind the eye must be clipped";
    // +X right and +Y up stay right and up on screen.
    EXPECT_GT(ndc(Vec3(1, 0, 5)).x, 0);
    EXPECT_GT(ndc(Vec3(0, 1, 5)).y, 0);
    // The vertical field of view: a point 30 degrees up lands on the top edge.
    EXPECT_NEAR(ndc(Vec3(0, std::tan(30 * Math::Deg2Rad) * 5, 5)).y, 1, 1e-4);
}

TEST(CameraMath, ScreenPointsFollowTheCamerasPose) {
    Engine engine;
    Screen::SetSize(800, 600);
    GameObject* go = engine.CreateObject("Eye");
    go->GetTransform().SetPosition(Vec3(2, 3, 4));
    go->GetTransform().SetEulerAngles(Vec3(0, 90, 0));  // turned right: looking along +X
    auto* cam = go->AddComponent<Camera>();
    // The eye stands at (2, 3, 4), so this point lies 10 units along +X: it lands mid-screen, and
    // z is that distance in world units, not a 0 to 1 depth.
    Vec3 ahead = cam->WorldToScreenPoint(Vec3(12, 3, 4));
    EXPECT_NEAR(ahead.x, 400, 0.01);
    EXPECT_NEAR(ahead.y, 300, 0.01);
    EXPECT_NEAR(ahead.z, 10, 1e-4);
    // Its right is world -Z now.
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(12, 3, 2)).x, 400);
    Vec3 dir = cam->ScreenPointToDirection(Vec2(400, 300));
    EXPECT_NEAR(glm::distance(dir, Vec3(1, 0, 0)), 0, 1e-5);
    Vec3 corner = cam->ScreenPointToDirection(Vec2(800, 600));
    // Round trip through the corner pixel; any positive length would do in place of 7, as all
    // points on the ray share one pixel.
    Vec3 back = cam->WorldToScreenPoint(cam->GetTransform().Position() + corner * 7.0f);
    EXPECT_NEAR(back.x, 800, 0.05);
    EXPECT_NEAR(back.y, 600, 0.05);
}

TEST(CameraChoice, TaggedCameraIsMainElseTheFirstEnabled) {
    Engine engine;
    auto* first = engine.CreateObject("A")->AddComponent<Camera>();
    auto* second = engine.CreateObject("B")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    second->GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), second);
    // A disabled camera loses its claim even while it keeps the tag.
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    // The second camera keeps its default depth, which has to be below 5 for it to come first.
    first->depth = 5;
    second->SetEnabled(true);
    auto all = Camera::AllEnabled();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], second) << "lower depth draws first";
}

TEST(NullRendererTest, DrawsNothingButFindsTheCameraAndLogsScreenshots) {
    Engine engine;
    auto* null = static_cast<NullRenderer*>(engine.AddSystem(std::make_unique<NullRenderer>()));
    GameObject* go = engine.CreateObject("Main");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    LogCapture log;
    // Requested once before two frames, so exactly one skipped entry shows the request is used up
    // rather than repeated.
    ScreenCapture::CaptureToPng("shot.png");
    engine.RunOneFrame(1.0 / 60);
    engine.RunOneFrame(1.0 / 60);
    EXPECT_EQ(null->Frames(), 2);
    EXPECT_EQ(null->LastCamera(), cam);
    ASSERT_EQ(null->SkippedCaptures().size(), 1u);
    EXPECT_EQ(null->SkippedCaptures()[0], "shot.png");
    EXPECT_TRUE(log.ContainsPart("shot.png not taken"));
    // Two frames pass before the check, leaving the renderer a full frame without the object; cam
    // must not be dereferenced from here on.
    engine.Destroy(go);
    engine.RunOneFrame(1.0 / 60);
    engine.RunOneFrame(1.0 / 60);
    EXPECT_EQ(null->LastCamera(), nullptr);
}

}  // namespace
}  // namespace bb::test
