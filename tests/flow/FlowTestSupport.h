// An engine on the shipped assets with an in-memory store that records its operations,
// driven through the real input path.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BuildPaths.h"
#include "flow/GameManager.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/app/Settings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"

namespace bb::test {

class FlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Assets::SetRoot(BLOCKBOW_SOURCE_ASSETS);
        store = PrefsStore::OpenInMemory();
        store->RecordOperations(true);
        Prefs::Install(store.get());
        SetDevKeys(false);
        engine = std::make_unique<Engine>();
        // Systems exist before any object, as the host makes them.
        InputSystem::Of(*engine);
        PhysicsWorld::Of(*engine);
        AudioSystem::Of(*engine);
        SimulatedAdNetworks::Install(*engine, AdsConfig());
        engine->LoadBuildList();
        ASSERT_TRUE(engine->FatalError().empty()) << engine->FatalError();
    }
    /// Ads load only when a test answers for the network, unless a fixture says otherwise.
    virtual SimulatedAdsConfig AdsConfig() const { return SimulatedAdsConfig::Scripted(); }
    void TearDown() override {
        engine.reset();
        Prefs::Install(nullptr);
        Settings::SetCurrent(Settings());
    }
    static void SetDevKeys(bool on) {
        Settings s;
        s.Set("dev.keys", on);
        Settings::SetCurrent(s);
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(engine->LoadSceneNow(scene)) << engine->FatalError();
    }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i)
            Input::RunFrame(*engine, dt);
    }
    /// Seconds of frames at 60 per second.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    ScriptedInput& Script() { return ScriptedInput::Of(*engine); }
    SimulatedAdNetworks& Ads() { return *SimulatedAdNetworks::Current(); }
    void Click(const std::string& target) {
        std::string error;
        ASSERT_TRUE(Script().Click(target, error)) << error;
        Frames(2);
    }
    void Tap(KeyCode key) {
        Script().PressKey(key);
        Frames(1);
        Script().ReleaseKey(key);
        Frames(1);
    }
    GameManager& Manager() {
        GameObject* hub = GameObject::FindWithTag("GameManager");
        EXPECT_NE(hub, nullptr);
        return *hub->GetComponent<GameManager>();
    }
    const std::string& SceneName() { return SceneManager::GetActiveScene().name; }

    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<Engine> engine;
};

}  // namespace bb::test
