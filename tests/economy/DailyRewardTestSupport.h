// The shipped first-launch scene on a settable clock, with its reward screen's buttons.
#pragma once

#include <string>

#include "economy/BattlePass.h"
#include "flow/FlowTestSupport.h"
#include "flow/SavedKeys.h"
#include "platform/app/Application.h"
#include "platform/clock/Clock.h"

namespace bb::test {

class DailyRewardTest : public FlowTest {
  protected:
    static constexpr const char* kScreen = "Launch/UI/RewardScreen";

    void SetUp() override {
        FlowTest::SetUp();
        Clock::SetCurrent(&clock);
    }
    void TearDown() override {
        Clock::SetCurrent(nullptr);
        FlowTest::TearDown();
    }
    /// A launch after the first one, of the same version: the reward screen's turn.
    void KnownVersion() {
        Prefs::SetInt(Keys::VeryFirstLogin, 1);
        Prefs::SetString(Keys::LastVersion, Application::Version());
        Prefs::Save();
    }
    /// Opens the game's first scene and runs its first frame.
    void Launch() {
        Open(engine->BuildList().front());
        Frames(1);
    }
    void Hours(double hours) { clock.AdvanceSeconds(hours * 3600); }
    GameObject* At(const std::string& path) {
        GameObject* root = engine->FindByName("Launch");
        Transform* t = root ? root->GetTransform().Find(path) : nullptr;
        return t ? &t->GetGameObject() : nullptr;
    }
    bool Shown(const std::string& path) {
        GameObject* object = At(path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->ActiveInHierarchy();
    }
    BattlePass& Pass() { return *At("UI/RewardScreen")->GetComponent<BattlePass>(); }
    void Press(const std::string& button) { Click(std::string(kScreen) + "/" + button); }
    /// Claims today's card when `claim`, takes the coins and leaves.
    void Visit(bool claim) {
        if (claim)
            Press("Claim");
        Press("GetCoins");
        Press("Ok");
        Frames(1);
    }

    ManualClock clock{DateTime{2026, 3, 2, 9, 0, 0}};
};

}  // namespace bb::test
