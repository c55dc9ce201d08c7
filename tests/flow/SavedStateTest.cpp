// Date-time stamps of the saved state: stamping, elapsed days and unreadable stored text.
#include <gtest/gtest.h>

#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace bb {

// Runs the saved-state helpers on an in-memory store and a clock that moves only when told to, so
// stamps and elapsed days come out exact. SetUp installs both as the current ones and TearDown
// removes them before the fixture's members are destroyed. The tests cover stamps, unreadable
// stamps and guarded reads.
class SavedStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = PrefsStore::OpenInMemory();
        Prefs::Install(store.get());
        Clock::SetCurrent(&clock);
    }
    void TearDown() override {
        Clock::SetCurrent(nullptr);
        Prefs::Install(nullptr);
    }
    std::unique_ptr<PrefsStore> store;
    ManualClock clock{DateTime{2026, 12, 23, 14, 5, 9}};
};

TEST_F(SavedStateTest, StampReadsBackAsElapsedDays) {
    EXPECT_FALSE(SavedState::DaysSinceStamp(Keys::GetCoinTime));  // absent: no window running
    SavedState::Stamp(Keys::GetCoinTime);
    EXPECT_EQ(Prefs::GetString(Keys::GetCoinTime), "2026-12-23T14:05:09");
    clock.AdvanceSeconds(23 * 3600);
    // 23 hours are 23/24, about 0.958 of a day; the further hour below makes it exactly one. Parts
    // of days count and are not rounded away.
    EXPECT_NEAR(*SavedState::DaysSinceStamp(Keys::GetCoinTime), 23.0 / 24, 1e-9);
    clock.AdvanceSeconds(3600);
    EXPECT_NEAR(*SavedState::DaysSinceStamp(Keys::GetCoinTime), 1.0, 1e-9);
}

TEST_F(SavedStateTest, UnreadableStampCountsAsAbsentAndIsStampedAnew) {
    Prefs::SetString(Keys::GetRewardTime, "12/23/2026 2:05:09 PM");  // another locale's text form
    LogCapture log;
    // The read itself has a side effect: it logs the key and replaces the bad text with the
    // current time.
    EXPECT_FALSE(SavedState::DaysSinceStamp(Keys::GetRewardTime));
    EXPECT_TRUE(log.ContainsPart("GetRewardTime"));
    EXPECT_EQ(Prefs::GetString(Keys::GetRewardTime), "2026-12-23T14:05:09");
}

TEST_F(SavedStateTest, GuardedReadKeepsTheFieldWhenAbsent) {
    int level = 1;
    SavedState::ReadGuarded(Keys::LevelIndex, level);
    EXPECT_EQ(level, 1);
    SavedState::SetIntAndSave(Keys::LevelIndex, 4);
    SavedState::ReadGuarded(Keys::LevelIndex, level);
    EXPECT_EQ(level, 4);
    EXPECT_FALSE(store->HasPendingChanges());  // the set was saved at once
}

}  // namespace bb
