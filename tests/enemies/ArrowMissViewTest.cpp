// The puff of an enemy arrow striking cover: small on screen beside the eye, unchanged farther off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BuildPaths.h"
#include "enemies/ArrowEnemy.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Assets.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {
namespace {

// An enemy arrow is fired sideways into a post in front of a camera, and the puff it leaves is
// measured. Strike builds that scene for a chosen distance and owns the engine; the tests step the
// frames themselves and look for the "ArrowMiss" object. Close to the eye the measure is the share
// of the screen covered, with its peak held to a limit. Farther off it is the particles' own
// sizes, compared with the burst's settings.
constexpr int kWidth = 1280, kHeight = 720;

struct Strike {
    // An arrow flies across the view from the right and strikes a post `distance` ahead.
    explicit Strike(float distance) {
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
        engine = std::make_unique<Engine>();
        Screen::SetSize(kWidth, kHeight);
        GameObject* eye = engine->CreateObject("Eye");
        eye->SetTag(Tags::MainCamera);
        camera = eye->AddComponent<Camera>();
        engine->CreateObject("Player")->SetTag(Tags::TargetPlayer);
        GameObject* post = engine->CreateObject("Post");
        // The post is 0.2 m wide and centred at x = -0.25, so its near face is at -0.15. An arrow
        // coming from x = 3 crosses the middle of the view and strikes just left of it.
        post->GetTransform().SetPosition(Vec3(-0.25f, 0, distance));
        post->AddComponent<BoxCollider>()->size = Vec3(0.2f, 2, 0.2f);
        GameObject* arrow =
            engine->Instantiate(*engine->Loader().Prefab("ArrowEnemy"), Vec3(3, 0, distance),
                                Math::LookRotation(Vec3(-1, 0, 0)));
        auto* homing = arrow->GetComponent<ArrowEnemy>();
        // Changed before the component is enabled, so the arrow's first active frame already has
        // the setting off.
        homing->rotate = false;
        homing->SetEnabled(true);
    }

    // Share of the screen covered by the puff's cubes, each drawn as its projected square.
    float Covered() const {
        GameObject* puff = GameObject::Find("ArrowMiss");
        if (!puff)
            return 0;
        // A grid of 256 by 144 divides the 1280 by 720 screen into square cells of 5 pixels.
        constexpr int cols = 256, rows = 144;
        std::vector<bool> cell(cols * rows, false);
        // Focal length in pixels, which turns size over depth into a size on screen. A 60 degree
        // field of view would give 720 / (2 * 0.577), about 624.
        const float focal =
            float(kHeight) / (2 * std::tan(camera->fieldOfView * 0.5f * Math::Deg2Rad));
        for (const auto& p : puff->GetComponent<ParticleBurst>()->Particles()) {
            const Vec3 at = camera->WorldToScreenPoint(p.position);
            // A point behind the eye would otherwise project to a mirrored place on the screen and
            // be counted.
            if (at.z <= 0)
                continue;
            // Depth is held at the near plane or beyond, so a cube almost touching the eye does
            // not divide by nearly zero. At a focal length of 624, a cube of 0.1 m at 1 m has a
            // half-width of about 31 pixels.
            const float half =
                0.5f * ParticleBurst::SizeNow(p) * focal / std::max(at.z, camera->nearClipPlane);
            // The square is cut to the grid. One well past the right edge gets x0 above x1, so the
            // loops below mark nothing for it.
            const int x0 = std::max(0, int((at.x - half) * cols / kWidth));
            const int x1 = std::min(cols - 1, int((at.x + half) * cols / kWidth));
            const int y0 = std::max(0, int((at.y - half) * rows / kHeight));
            const int y1 = std::min(rows - 1, int((at.y + half) * rows / kHeight));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    cell[y * cols + x] = true;
        }
        // Counting marked cells means that overlapping cubes cover the screen once and do not add
        // up to more than it holds.
        return float(std::count(cell.begin(), cell.end(), true)) / float(cols * rows);
    }

    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
};

TEST(ArrowMissView, APuffBesideTheEyeCoversLittleOfTheScreen) {
    for (float distance : {0.3f, 0.4f, 0.5f}) {
        SCOPED_TRACE(testing::Message() << "post at " << distance << " m");
        Strike strike(distance);
        float most = 0;
        bool puffed = false;
        // The puff grows, spreads and fades over time, so the limit applies to the worst of 90
        // frames and not to one chosen moment.
        for (int i = 0; i < 90; ++i) {
            strike.engine->RunOneFrame(1.0 / 60);
            puffed = puffed || GameObject::Find("ArrowMiss");
            most = std::max(most, strike.Covered());
        }
        // Covered() gives 0 when there is no puff, so an arrow that missed would pass the size
        // limit. This check rules that out.
        EXPECT_TRUE(puffed) << "the arrow never struck the post";
        EXPECT_LT(most, 0.04f);
    }
}

TEST(ArrowMissView, APuffFartherOffKeepsItsSize) {
    Strike strike(8);
    GameObject* puff = nullptr;
    // Stops in the first frame the puff is found, while the burst's particles are still there to
    // read.
    for (int i = 0; i < 60 && !puff; ++i) {
        strike.engine->RunOneFrame(1.0 / 60);
        puff = GameObject::Find("ArrowMiss");
    }
    ASSERT_NE(puff, nullptr);
    const auto* burst = puff->GetComponent<ParticleBurst>();
    float smallest = 1e9f, largest = 0;
    // Reads the size stored in each particle, not SizeNow(), so its age does not enter the
    // comparison.
    for (const auto& p : burst->Particles()) {
        smallest = std::min(smallest, p.size);
        largest = std::max(largest, p.size);
    }
    // Jitter may shrink a particle to size * (1 - sizeJitter): 0.2 with a jitter of 0.5 allows
    // 0.1. A smaller one would mean the puff had been scaled down at this distance too.
    EXPECT_GE(smallest, burst->size * (1 - burst->sizeJitter) - 1e-4f);
    // At least one particle above the nominal size shows that the upper half of the jitter range
    // has not been cut off.
    EXPECT_GT(largest, burst->size);
}

}  // namespace
}  // namespace bb::test
