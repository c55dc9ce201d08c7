// The ad orchestrator on the shipped scenes with scripted networks: every load is answered by
// the test.
#pragma once

#include <string>

#include "ads/AdsController.h"
#include "flow/FlowTestSupport.h"
#include "flow/SceneVocabulary.h"
#include "platform/app/Settings.h"

namespace bb::test {

/// An AppLovin key of the length the network expects.
inline const std::string kTestSdkKey(86, 'k');

class AdsTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        Settings settings;
        settings.Set("ads.applovin.sdk_key", kTestSdkKey);
        Settings::SetCurrent(settings);
    }
    /// Opens the scene; the orchestrator starts the networks before the first frame.
    void Start(const std::string& scene = Scenes::Menu) {
        Open(scene);
        Frames(1);
    }
    AdsController& Controller() { return *AdsController::This(); }
    /// Kavra and AppLovin answer their start-up; each then asks for its two ads.
    void InitNetworks() {
        ASSERT_TRUE(Ads().Fill(AdNetwork::Kavra, AdKind::Initialization));
        ASSERT_TRUE(Ads().Fill(AdNetwork::AppLovin, AdKind::Initialization));
        Frames(2);  // AppLovin's start-up routine looks once a frame
    }
    void Load(AdNetwork network, AdKind kind) {
        ASSERT_TRUE(Ads().Fill(network, kind)) << NetworkName(network) << " " << KindName(kind);
    }
    bool PanelUp() { return Controller().go_PanelPause->ActiveSelf(); }
    void PressContinue() { Click("AdsController/PanelPause/Window/Continue"); }
};

}  // namespace bb::test
