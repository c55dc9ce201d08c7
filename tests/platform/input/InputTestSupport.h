// An engine with its input registry and scripted source, run frame by frame as the host does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {

class InputTest : public ::testing::Test {
  protected:
    /// Input::BeginFrame, then the engine frame, `n` times.
    void Frames(int n = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i)
            Input::RunFrame(engine, dt);
    }
    /// Builds objects from scene text and runs their creation steps, as a scene load does.
    std::vector<GameObject*> Build(const std::string& json) {
        auto roots = engine.Loader().BuildFromText(json, "ui.json");
        engine.AddToScene(roots);
        return roots;
    }
    GameObject& At(GameObject* root, const std::string& path) {
        Transform* t = root->GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->GetGameObject();
    }

    Engine engine;
    InputSystem& registry = InputSystem::Of(engine);
    ScriptedInput& input = ScriptedInput::Of(engine);
};

}  // namespace bb::test
