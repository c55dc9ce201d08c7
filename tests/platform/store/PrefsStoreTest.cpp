// Preferences store semantics: kinds, defaults, pending changes, one-transaction saves, odd keys.
#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "platform/store/StoreTestSupport.h"

namespace bb {
namespace {

// Exercises PrefsStore through real files and in memory, together with the Prefs facade and
// PrefsTransaction built around it. Changes are visible at once to the store that made them and
// reach the file on a save, a close or destruction. Tests therefore compare the writing store with
// a second one opened on the same path. Opening a path that another live store holds gives a
// read-only copy, so tests that need a normal reopen must destroy the first store beforehand.
class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetEchoToStderr(false); }
    void TearDown() override { Log::SetEchoToStderr(true); }

    std::unique_ptr<PrefsStore> Reopen() { return PrefsStore::Open(file_); }

    test::TempDir dir_;
    // No test creates "nested", so opening the store has to make that folder too.
    std::filesystem::path file_ = dir_ / "nested" / "prefs.sqlite3";
    LogCapture log_;
};

TEST_F(PrefsStoreTest, EachKindKeepsItsExactValueThroughTheFile) {
    const int32_t ints[] = {0, -1, 42, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    // These values show up lossy storage. 16777217 is 2^24 + 1, which a float can't hold, so the
    // literal is already 16777216 before it is stored.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            16777217.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::infinity()};
    // The length is given because the text contains a zero byte: 3 + 1 + 6 = 10. Without it the
    // string would end at "nul".
    const std::string texts[] = {"", "plain", "Grüße, 弓", std::string("nul\0inside", 10)};
    {
        auto store = PrefsStore::Open(file_);
        ASSERT_FALSE(store->IsInMemory());
        for (size_t i = 0; i < std::size(ints); ++i) {
            store->SetInt("i" + std::to_string(i), ints[i]);
        }
        for (size_t i = 0; i < std::size(floats); ++i) {
            store->SetFloat("f" + std::to_string(i), floats[i]);
        }
        for (size_t i = 0; i < std::size(texts); ++i) {
            store->SetString("t" + std::to_string(i), texts[i]);
        }
        // NaN is unequal even to itself, so it stays out of the table and is checked with isnan.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(store->Save());
    }
    auto store = Reopen();
    for (size_t i = 0; i < std::size(ints); ++i) {
        // The default 7 is not in the table, so a lost entry can't pass for a stored one.
        EXPECT_EQ(store->GetInt("i" + std::to_string(i), 7), ints[i]);
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float back = store->GetFloat("f" + std::to_string(i), 7.0f);
        EXPECT_EQ(back, floats[i]) << i;
        // -0.0f compares equal to 0.0f, so only the sign bit shows whether the sign was kept.
        EXPECT_EQ(std::signbit(back), std::signbit(floats[i])) << i;
    }
    for (size_t i = 0; i < std::size(texts); ++i) {
        // The "?" default separates a stored empty text from a missing key.
        EXPECT_EQ(store->GetString("t" + std::to_string(i), "?"), texts[i]);
    }
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 7.0f)));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PrefsStoreTest, MissingKeysGiveTheCallersDefault) {
    auto store = PrefsStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins"), 0);
    EXPECT_EQ(store->GetInt("coins", -5), -5);
    EXPECT_EQ(store->GetFloat("volume"), 0.0f);
    EXPECT_EQ(store->GetFloat("volume", 0.75f), 0.75f);
    EXPECT_EQ(store->GetString("name"), "");
    EXPECT_EQ(store->GetString("name", "Archer"), "Archer");
    // An absent key is an ordinary case and logs nothing, unlike a read of the wrong kind.
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PrefsStoreTest, ReadingAnotherKindGivesTheDefaultAndNamesBothKinds) {
    auto store = PrefsStore::OpenInMemory();
    store->SetInt("coins", 5);
    EXPECT_TRUE(store->HasKey("coins"));
    // These two reads each log one warning, in this order; the indexed checks below depend on it.
    EXPECT_EQ(store->GetString("coins", "none"), "none");
    EXPECT_EQ(store->GetFloat("coins", 1.5f), 1.5f);
    ASSERT_EQ(log_.Lines().size(), 2u);
    for (const LogLine& line : log_.Lines()) {
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_NE(line.text.find("'coins'"), std::string::npos) << line.text;
        // The stored kind, int, appears in both warnings, while the requested kind differs and is
        // checked after the loop.
        EXPECT_NE(line.text.find("int"), std::string::npos) << line.text;
    }
    EXPECT_NE(log_.Lines()[0].text.find("text"), std::string::npos);
    EXPECT_NE(log_.Lines()[1].text.find("float"), std::string::npos);

    // Setting another kind replaces the entry, kind and all.
    store->SetString("coins", "many");
    log_.Clear();
    EXPECT_EQ(store->GetString("coins"), "many");
    EXPECT_EQ(store->GetInt("coins", -1), -1);
    EXPECT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(store->KindOf("coins"), PrefKind::Text);
}

TEST_F(PrefsStoreTest, ChangesReachTheFileOnlyWithSaveOrClose) {
    auto writer = PrefsStore::Open(file_);
    writer->SetInt("kept", 1);
    writer->SetInt("dropped", 2);
    ASSERT_TRUE(writer->Save());

    // From here the store and the file disagree: the store answers with its pending changes, while
    // the file still has "dropped" and lacks "late" until the next save.
    writer->DeleteKey("dropped");
    writer->SetInt("late", 3);
    EXPECT_FALSE(writer->HasKey("dropped"));
    EXPECT_TRUE(writer->HasKey("late"));
    {
        auto peek = Reopen();  // a second connection sees only what was committed
        EXPECT_TRUE(peek->HasKey("dropped"));
        EXPECT_FALSE(peek->HasKey("late"));
    }
    ASSERT_TRUE(writer->Save());
    {
        auto peek = Reopen();
        EXPECT_FALSE(peek->HasKey("dropped"));
        EXPECT_EQ(peek->GetInt("late"), 3);
        EXPECT_EQ(peek->GetInt("kept"), 1);
    }

    writer->DeleteAll();
    EXPECT_FALSE(writer->HasKey("kept"));
    EXPECT_TRUE(writer->HasPendingChanges());
    // The deletion is still pending, so a fresh reader finds "kept" in the file.
    EXPECT_TRUE(Reopen()->HasKey("kept"));
    writer->Close();  // an orderly quit flushes deletions too
    auto after = Reopen();
    EXPECT_FALSE(after->HasKey("kept"));
    EXPECT_FALSE(after->HasKey("late"));
}

TEST_F(PrefsStoreTest, DeleteAllThenSetsLeavesExactlyTheLaterSets) {
    {
        auto store = PrefsStore::Open(file_);
        // "a" and "b" are saved first so that DeleteAll has rows in the file to remove. Afterwards
        // "b" returns as 20, "d" is set and deleted again, and "e" is added, which leaves just "b"
        // and "e".
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->Save();
        store->SetInt("c", 3);  // pending, then wiped by DeleteAll
        store->DeleteAll();
        store->SetInt("b", 20);
        store->SetString("d", "four");
        store->DeleteKey("d");
        store->SetFloat("e", 5.5f);
        EXPECT_TRUE(store->Save());
    }
    auto store = Reopen();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_FALSE(store->HasKey("d"));
    EXPECT_EQ(store->GetInt("b"), 20);
    EXPECT_EQ(store->GetFloat("e"), 5.5f);
}

TEST_F(PrefsStoreTest, DestructorFlushesPendingChanges) {
    // The temporary store is destroyed at the end of this statement, so its flush is finished
    // before the next line opens the file.
    PrefsStore::Open(file_)->SetString("name", "Robin");
    EXPECT_EQ(Reopen()->GetString("name"), "Robin");
}

TEST_F(PrefsStoreTest, KeysAreDataNeverSql) {
    // The last key needs its length, 3 + 1 + 3 = 7, to keep the zero byte. The empty string is a
    // valid key as well.
    const std::string keys[] = {
        "it's", "say \"hi\"", "a;b",         "'); DROP TABLE prefs;--", "\" OR 1=1 --",
        "%_*",  "",           "line\nbreak", std::string("nul\0key", 7)};
    {
        auto store = PrefsStore::Open(file_);
        store->SetInt("plain", 99);
        for (size_t i = 0; i < std::size(keys); ++i) {
            // Each key stores its own index, so two keys that collapsed into one would give a
            // wrong number for one of them.
            store->SetInt(keys[i], static_cast<int32_t>(i));
        }
        ASSERT_TRUE(store->Save());
        store->DeleteKey("' OR '1'='1");  // would empty the table if spliced into SQL
        ASSERT_TRUE(store->Save());
    }
    auto store = Reopen();
    EXPECT_EQ(store->GetInt("plain"), 99);
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int32_t>(i)) << keys[i];
    }
    // Had the key with the zero byte been cut short there, it would have been stored as "nul".
    EXPECT_FALSE(store->HasKey("nul"));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PrefsStoreTest, FailedSaveKeepsChangesForTheNextOne) {
    auto store = PrefsStore::Open(file_);
    store->SetInt("coins", 10);
    ASSERT_TRUE(store->Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing data, so the store's
    // next save has to fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("coins", 11);
    EXPECT_FALSE(store->Save());  // the other writer holds the lock
    EXPECT_TRUE(log_.ContainsPart(file_.string()));
    EXPECT_EQ(store->GetInt("coins"), 11);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // With the lock released, the 11 kept from the failed save is written without being set again.
    EXPECT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(Reopen()->GetInt("coins"), 11);
}

TEST_F(PrefsStoreTest, AnEventsSavesReachTheFileTogetherWhenItsTransactionEnds) {
    auto writer = PrefsStore::Open(file_);
    Prefs::Install(writer.get());
    writer->RecordOperations(true);
    // Looks through its own read-only connection, which sees committed rows and nothing still
    // pending in the writer. The lambda captures nothing, so it converts to the C callback; it
    // reports through the out pointer, and its comma expression returns 0 so that sqlite3_exec
    // continues.
    const auto committed = [&](const char* key) {
        sqlite3* peek = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file_.c_str(), &peek, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        const std::string sql = std::string("SELECT 1 FROM prefs WHERE key = '") + key + "'";
        bool found = false;
        sqlite3_exec(
            peek, sql.c_str(),
            [](void* out, int, char**, char**) { return *static_cast<bool*>(out) = true, 0; },
            &found, nullptr);
        sqlite3_close(peek);
        return found;
    };
    {
        PrefsTransaction event;
        Prefs::SetInt("level", 2);
        EXPECT_TRUE(Prefs::Save());
        {
            PrefsTransaction inner;  // a helper that saves on its own joins the event
            Prefs::SetInt("coins", 40);
            Prefs::Save();
        }
        // Both saves have returned true or finished by now, yet nothing is in the file: the end of
        // the inner transaction doesn't commit, only that of the outer one.
        EXPECT_FALSE(committed("level"));
        EXPECT_FALSE(committed("coins"));
        EXPECT_TRUE(writer->InTransaction());
    }
    EXPECT_TRUE(committed("level"));
    EXPECT_TRUE(committed("coins"));
    // Two Save calls inside the event end up as one "save", recorded after both sets.
    EXPECT_EQ(writer->Operations(),
              (std::vector<std::string>{"set level 2", "set coins 40", "save"}));

    // Sets without a save stay pending, as they do outside a transaction.
    writer->ClearOperations();
    {
        PrefsTransaction quiet;
        Prefs::SetInt("late", 1);
    }
    // No Save was requested inside this transaction, so its end writes nothing and the change
    // waits.
    EXPECT_FALSE(committed("late"));
    EXPECT_TRUE(writer->HasPendingChanges());
    EXPECT_FALSE(writer->CommitTransaction()) << "a commit without a begin is refused";
    EXPECT_TRUE(log_.ContainsPart("never begun"));
    // Detaches the facade before the writer is destroyed at the end of the test.
    Prefs::Install(nullptr);
}

TEST_F(PrefsStoreTest, ASecondCopyReadsTheStoreButNeverWritesIt) {
    auto first = PrefsStore::Open(file_);
    first->SetInt("coins", 5);
    ASSERT_TRUE(first->Save());

    log_.Clear();
    auto second = PrefsStore::Open(file_);
    EXPECT_TRUE(second->IsReadOnly());
    EXPECT_FALSE(first->IsReadOnly());
    EXPECT_EQ(second->GetInt("coins"), 5) << "it starts from what the first copy saved";
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(log_.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log_.Lines()[0].text.find(file_.string()), std::string::npos);
    // Both stores live in this process, so the holder named in the message is this process's own
    // id. The lock thus also works between two stores in one process.
    EXPECT_NE(log_.Lines()[0].text.find("another running copy of the game (process " +
                                        std::to_string(getpid()) + ")"),
              std::string::npos)
        << log_.Lines()[0].text;

    second->SetInt("coins", 99);
    second->SetInt("extra", 1);
    EXPECT_FALSE(second->Save()) << "a save that cannot happen is not reported as done";
    EXPECT_FALSE(second->Save());
    // One line comes from the open and one from the first failed save; the second failure adds
    // none.
    ASSERT_EQ(log_.Lines().size(), 2u) << "said once";
    EXPECT_NE(log_.Lines()[1].text.find("not saved"), std::string::npos);
    first->SetInt("coins", 6);
    ASSERT_TRUE(first->Save());
    // The read-only store goes first, still holding 99 and "extra". Its destruction must not flush
    // them, which the reopened store confirms with 6 and no "extra".
    second.reset();
    first.reset();

    log_.Clear();
    auto after = Reopen();
    EXPECT_FALSE(after->IsReadOnly()) << "the lock goes with its holder";
    EXPECT_EQ(after->GetInt("coins"), 6);
    EXPECT_FALSE(after->HasKey("extra"));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PrefsStoreTest, FacadeForwardsToTheInstalledStore) {
    auto store = PrefsStore::Open(file_);
    Prefs::Install(store.get());
    Prefs::SetInt("level", 4);
    Prefs::SetFloat("volume", 0.5f);
    Prefs::SetString("name", "Robin");
    Prefs::DeleteKey("volume");
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_FALSE(Prefs::HasKey("volume"));
    EXPECT_EQ(Prefs::GetString("name"), "Robin");
    EXPECT_TRUE(Prefs::Save());
    // The installed store is still open, so this is a read-only second copy that reads what the
    // save committed.
    EXPECT_EQ(Reopen()->GetInt("level"), 4);
    Prefs::DeleteAll();
    EXPECT_FALSE(store->HasKey("level"));

    Prefs::Install(nullptr);
    EXPECT_FALSE(Prefs::HasKey("name"));  // the stand-in, not the uninstalled store
    Prefs::SetInt("level", 9);
    EXPECT_EQ(Prefs::GetInt("level"), 9);
    EXPECT_LE(
        log_.Count("preferences: no store installed; using an in-memory one, nothing is saved"), 1);
    EXPECT_EQ(store->GetInt("level", -1), -1);
    Prefs::DeleteAll();
}

}  // namespace
}  // namespace bb
