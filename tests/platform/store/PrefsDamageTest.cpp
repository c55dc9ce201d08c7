// A damaged or unopenable preferences file: moved aside intact, one error line, the game goes on.
#include <gtest/gtest.h>

#include <random>

#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/StoreTestSupport.h"

namespace bb {
namespace {

// Feeds broken files to PrefsStore::Open and checks that they are renamed with their bytes
// unchanged while a new store takes their place. A fixed seed here makes the damage repeatable,
// and a manual clock makes the new name predictable. The shared helper opens, writes, closes and
// reopens the store, and compares the log along the way. A last test covers places where no file
// can be opened and the store lives in memory instead.
std::string RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

class PrefsDamageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Clock::SetCurrent(&clock_);
    }
    void TearDown() override {
        // The clock is a member of the fixture, so it is detached here before it is destroyed.
        Clock::SetCurrent(nullptr);
        Log::SetEchoToStderr(true);
    }

    // A real store big enough to span many pages, so cutting it loses table pages.
    std::string RealStoreBytes() {
        const std::filesystem::path source = dir_ / "source.sqlite3";
        {
            // The inner scope destroys the store, which flushes its pending entries, before the
            // file is read. The 400 values of 100 characters come to 40,000 bytes, well above the
            // 16,384 that the caller requires.
            auto store = PrefsStore::Open(source);
            for (int i = 0; i < 400; ++i) {
                store->SetString("entry" + std::to_string(i), std::string(100, 'a' + i % 26));
            }
        }
        return test::ReadFile(source);
    }

    int ErrorLines() const {
        int count = 0;
        for (const LogLine& line : log_.Lines()) {
            count += line.level == LogLevel::Error ? 1 : 0;
        }
        return count;
    }

    // Opens the damaged file and checks it went to `moved` untouched and a fresh store works.
    void ExpectMovedAsideAndFreshStore(const std::string& original,
                                       const std::filesystem::path& moved) {
        log_.Clear();
        {
            // This store must be closed before the checks below, so that the later open reads
            // "after" from the file.
            auto store = PrefsStore::Open(file_);
            EXPECT_FALSE(store->IsInMemory());
            EXPECT_FALSE(store->HasKey("entry1"));
            store->SetInt("after", 7);
            EXPECT_TRUE(store->Save());
        }
        EXPECT_TRUE(test::ReadFile(moved) == original) << moved;  // no dump of binary bytes
        // Stops the test on a mismatch, because the checks below index the first line. That single
        // line must be an error naming both the old and the new path.
        ASSERT_EQ(log_.Lines().size(), 1u);
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_NE(log_.Lines()[0].text.find(file_.string()), std::string::npos);
        EXPECT_NE(log_.Lines()[0].text.find(moved.string()), std::string::npos);

        log_.Clear();
        // A second open finds the saved 7 and logs nothing, so the replacement file is itself
        // accepted as a sound store.
        EXPECT_EQ(PrefsStore::Open(file_)->GetInt("after"), 7);
        EXPECT_TRUE(log_.Lines().empty());
    }

    test::TempDir dir_;
    // Members are initialised in declaration order, so dir_ has to stay above the paths built from
    // it.
    std::filesystem::path file_ = dir_ / "prefs.sqlite3";
    // The suffix is the time in clock_ with zero-padded parts: 14 h, 5 min, 9 s becomes 140509.
    // Change the two together.
    std::filesystem::path moved_ = dir_ / "prefs.sqlite3.damaged-20261223-140509";
    ManualClock clock_{DateTime{2026, 12, 23, 14, 5, 9}};
    LogCapture log_;
};

TEST_F(PrefsDamageTest, EachKindOfDamageIsMovedAsideWithItsBytesIntact) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string real = RealStoreBytes();
    ASSERT_GT(real.size(), 16384u);
    // Half of the real store keeps the header but loses later pages, while 60 bytes end inside
    // SQLite's 100-byte header.
    const Case cases[] = {
        {"random bytes", RandomBytes(8192, 7)},
        {"truncated store", real.substr(0, real.size() / 2)},
        {"store cut inside its header", real.substr(0, 60)},
        {"text file", "coins=120\nlevel=3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(file_, c.bytes);
        ExpectMovedAsideAndFreshStore(c.bytes, moved_);
        // Clears the moved copy before the next case. The clock stands still, so a leftover would
        // occupy the expected name and force a numbered one.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
            if (entry.path().filename() != "source.sqlite3") {
                std::filesystem::remove(entry.path());
            }
        }
    }
}

TEST_F(PrefsDamageTest, CompanionsMoveAlongAndNoNameIsReused) {
    // Different seeds and sizes make the three files distinct, so a companion moved to the wrong
    // name would be noticed.
    const std::string first = RandomBytes(4096, 1);
    const std::string wal = RandomBytes(1000, 2);
    const std::string shm = RandomBytes(32768, 3);
    test::WriteFile(file_, first);
    test::WriteFile(dir_ / "prefs.sqlite3-wal", wal);
    test::WriteFile(dir_ / "prefs.sqlite3-shm", shm);
    ExpectMovedAsideAndFreshStore(first, moved_);
    EXPECT_TRUE(test::ReadFile(dir_ / "prefs.sqlite3.damaged-20261223-140509-wal") == wal);
    // SQLite rebuilds the shared-memory index while it looks, so only its move is checked.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "prefs.sqlite3.damaged-20261223-140509-shm"));

    // Damaged again within the same second: a counter keeps the first copy safe.
    const std::string second = "not a database either";
    // Overwrites the fresh store left by the first round. Its stamped name is already taken, so
    // "-2" is expected after the same stamp.
    test::WriteFile(file_, second);
    ExpectMovedAsideAndFreshStore(second, dir_ / "prefs.sqlite3.damaged-20261223-140509-2");
    EXPECT_TRUE(test::ReadFile(moved_) == first);
}

TEST_F(PrefsDamageTest, AnUnopenablePlaceRunsInMemoryAndTouchesNothing) {
    // Sets up two kinds of obstacle: a directory where the store file should be, and a regular
    // file where its parent folder should be.
    std::filesystem::create_directory(dir_ / "folder.sqlite3");
    test::WriteFile(dir_ / "plainfile", "x");
    const std::filesystem::path places[] = {dir_ / "folder.sqlite3",
                                            dir_ / "plainfile" / "prefs.sqlite3"};
    for (const std::filesystem::path& place : places) {
        SCOPED_TRACE(place.string());
        log_.Clear();
        auto store = PrefsStore::Open(place);
        EXPECT_TRUE(store->IsInMemory());
        store->SetInt("coins", 3);
        EXPECT_EQ(store->GetInt("coins"), 3);
        // In memory mode a save still reports success, so callers carry on as usual.
        EXPECT_TRUE(store->Save());
        ASSERT_EQ(log_.Lines().size(), 1u);
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_NE(log_.Lines()[0].text.find(place.string()), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder.sqlite3"));
    EXPECT_EQ(test::ReadFile(dir_ / "plainfile"), "x");
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace bb
