// Shared setup for scene runtime tests: an engine on the fixture assets, with a clean journal.
#pragma once

#include <gtest/gtest.h>

#include "BuildPaths.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/scene/Probe.h"
#include "platform/scene/SceneLoader.h"

namespace bb::test {

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Journal().clear();
        Assets::SetRoot(std::string(BLOCKBOW_TEST_FIXTURES) + "/assets");
        engine = std::make_unique<Engine>();
        engine->LoadBuildList();
        ASSERT_TRUE(engine->FatalError().empty()) << engine->FatalError();
    }
    void TearDown() override {
        engine.reset();
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
    }
    void Frames(int n, double dt = 1.0 / 60) { RunFrames(*engine, n, dt); }
    /// Builds objects from scene JSON text and runs their creation steps, as a scene load does.
    std::vector<GameObject*> Build(const std::string& json);

    std::unique_ptr<Engine> engine;
};

}  // namespace bb::test
