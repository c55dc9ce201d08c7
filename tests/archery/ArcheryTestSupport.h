// Shared set-up of the archery tests: shipped assets, in-memory store, real input frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "archery/RotatingBtn.h"
#include "platform/core/Assets.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"

namespace bb::test {

class ArcheryTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    void Open(const std::string& scene);
    /// Frames of 1/60 s through the host's input path.
    void Frames(int n);
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    ScriptedInput& Script() { return ScriptedInput::Of(*engine); }

    RotatingBtn& Button();
    GameObject& Find(const std::string& name);
    /// Screen centre of the aim button.
    Vec2 AimButtonCentre();
    /// A finger goes down on the aim button (takes effect in the next frame).
    void PressAim(int finger = 0);
    void ReleaseAim(int finger = 0);
    /// Holds the aim button until the bow is fully drawn; false if that never came.
    bool PressUntilDrawn(int finger = 0, double limitSeconds = 5);
    /// Number of arrows flying now (copies of the arrow template in the scene).
    int ArrowsInFlight();
    /// The text of the "TextArrows" label.
    std::string ArrowsText();

    std::unique_ptr<PrefsStore> store;
    std::unique_ptr<Engine> engine;
};

}  // namespace bb::test
