// Shared set-up of the archery tests: shipped assets, in-memory store, real input frames.
#pragma once

#include <gtest/gtest.h>

#include "flow/FlowTestSupport.h"

#include <memory>
#include <string>

#include "archery/RotatingBtn.h"
#include "platform/core/Assets.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Engine.h"
#include "platform/store/Prefs.h"

namespace bb::test {

class ArcheryTest : public FlowTest {
  protected:
    void SetUp() override;

    /// Loads the scene and runs its first frame.
    void Open(const std::string& scene);

    RotatingBtn& Button();
    GameObject& Find(const std::string& name);
    /// Screen centre of the aim button.
    Vec2 AimButtonCentre();
    /// A finger goes down on the aim button (takes effect in the next frame).
    void PressAim(int finger = 0);
    void ReleaseAim(int finger = 0);
    /// Holds the aim button until the bow is fully drawn; false if that never came.
    bool PressUntilDrawn(int finger = 0, double limitSeconds = 5);
    /// The left mouse button held at `at` (away from the controls) until the bow is drawn.
    bool MouseHoldUntilDrawn(Vec2 at);
    /// Number of arrows flying now (copies of the arrow template in the scene).
    int ArrowsInFlight();
    /// The text of the "TextArrows" label.
    std::string ArrowsText();
};

}  // namespace bb::test
