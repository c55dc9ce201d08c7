// Shared set-up for the walking-player tests: shipped assets, scene text, real input frames.
#pragma once

#include <gtest/gtest.h>

#include "flow/FlowTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "archery/FirstPersonController.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Prefs.h"

namespace bb::test {

class FpsTest : public FlowTest {
  protected:
    /// Builds objects from scene text into the running scene; their creation steps run now.
    std::vector<GameObject*> Build(const std::string& json) {
        std::vector<GameObject*> roots;
        try {
            roots = engine->Loader().BuildFromText(json, "test.json");
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
            return {};
        }
        engine->AddToScene(roots);
        return roots;
    }
    /// A root canvas at the reference size of the headless screen, holding the prefab.
    GameObject* BuildOnCanvas(const std::string& prefab) {
        auto roots = Build(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [{"prefab": ")" +
                           prefab + R"("}]}]})");
        if (roots.empty())
            return nullptr;
        return &roots[0]->GetTransform().GetChild(0)->GetGameObject();
    }
    /// A 60 x 60 floor with its top at y = 0, and `extra` objects (scene text object entries).
    void Ground(const std::string& extra = "") {
        Build(R"({"objects": [{"name": "Floor", "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [60, 1, 60]}}]})" +
              (extra.empty() ? "" : ", " + extra) + "]}");
    }
    /// The walking player prefab standing at `at` (feet), with `fields` set on its controller,
    /// after half a second to settle on the ground.
    FirstPersonController* Player(const std::string& fields = "{}", Vec3 at = Vec3(0),
                                  float yaw = 0) {
        auto roots =
            Build(R"({"objects": [{"prefab": "FPSController", "position": [)" +
                  std::to_string(at.x) + ", " + std::to_string(at.y + 0.95f) + ", " +
                  std::to_string(at.z) + "], \"rotation\": [0, " + std::to_string(yaw) +
                  R"(, 0], "overrides": [{"component": "FirstPersonController", "fields": )" +
                  fields + "}]}]}");
        if (roots.empty())
            return nullptr;
        Frames(30);  // lands and the landing dip passes
        return roots[0]->GetComponent<FirstPersonController>();
    }
    /// Feet of a player built by Player().
    static Vec3 Feet(const FirstPersonController& p) {
        return p.GetTransform().Position() - Vec3(0, 0.9f, 0);
    }
    /// Angles in (-180, 180].
    static float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
    static float Yaw(const Transform& t) { return Signed(t.EulerAngles().y); }
    static float LocalPitch(const Transform& t) { return Signed(t.LocalEulerAngles().x); }
};

}  // namespace bb::test
