// Opening the preferences file: health checks, loading, and moving a damaged file aside.
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/clock/Clock.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"

namespace bb {
namespace {

// STRICT keeps SQLite from turning the text "123" into a number. Kinds are checked when read,
// not by a CHECK constraint: that would give every upsert a statement journal, tripling its cost.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "
    "value ANY) STRICT, WITHOUT ROWID";
// Written to user_version when the table is first created; a file that already has the table keeps
// the number it has.
constexpr int32_t kFormatVersion = 1;

// The difference decides what Open does with the file: Damaged is moved aside and replaced by a
// new one, while Unusable (locked, read-only, no access) stays in place, since its contents may be
// good.
enum class Health { Ok, Damaged, Unusable };

// Result of one TryOpen. With Ok, db is open and the receiver must pass it on or close it;
// otherwise db is null, because Fail has closed it, and reason says why.
struct Attempt {
    Health health = Health::Ok;
    std::string reason;
    sqlite3* db = nullptr;
};

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff
// is 11, SQLITE_CORRUPT, so it counts as Damaged. SQLITE_BUSY is 5 and gives Unusable.
Health Classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Health::Damaged
                                                                 : Health::Unusable;
}

// The reason is taken by value because callers pass sqlite3_errmsg text, which belongs to the
// connection and must be copied before the close. A null db is fine here, as SQLite ignores
// closing one.
Attempt Fail(sqlite3* db, Health health, std::string reason) {
    // No checkpoint on this close (set at open), so a damaged file is left exactly as found.
    sqlite3_close_v2(db);
    return Attempt{health, std::move(reason), nullptr};
}

Attempt FailRc(sqlite3* db, int rc) {
    return Fail(db, Classify(rc), sqlite3_errmsg(db));
}

std::string Stamp(const DateTime& t) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d%02d", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute, t.Second);
    return buffer;
}

// Looks at the link itself, not its target, so a dangling symlink also counts as a taken name.
bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.string() + suffix);
}

// Renames the file and its WAL companions to one free `.damaged-<stamp>[-n]` name.
// Returns the new main name, or an empty path with `why` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& why) {
    const std::string base = file.string() + ".damaged-" + Stamp(Clock::Current().Now());
    std::filesystem::path target;
    // Tries the plain name, then "-2", "-3" and so on. All three names must be free together,
    // because a rename would silently replace an earlier damaged copy or its WAL.
    for (int n = 1;; ++n) {
        target = n == 1 ? base : base + "-" + std::to_string(n);
        if (!Exists(target) && !Exists(WithSuffix(target, "-wal")) &&
            !Exists(WithSuffix(target, "-shm"))) {
            break;
        }
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        why = "renaming it failed: " + ec.message();
        return {};
    }
    // A stale WAL left at the old name would be replayed into the new file, so it must go too.
    for (const char* companion : {"-wal", "-shm"}) {
        // SQLite finds these by the main file's name plus the suffix, so they take the new name's
        // suffixes and stay usable with the moved file.
        const std::filesystem::path from = WithSuffix(file, companion);
        if (!Exists(from)) {
            continue;
        }
        std::filesystem::rename(from, WithSuffix(target, companion), ec);
        if (ec) {
            // The main file has already moved at this point. The empty result makes Open give up
            // on the path instead of creating a new file beside the old WAL.
            why = "moved it to " + target.string() + " but renaming " + from.string() +
                  " failed: " + ec.message();
            return {};
        }
    }
    return target;
}

}  // namespace

class PrefsFileOpener {
  public:
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<PrefsStore> OpenInMemory();

  private:
    static std::unique_ptr<PrefsStore> OpenReadOnly(const std::filesystem::path& file,
                                                    const std::string& holder);
    static Attempt TryOpen(const std::filesystem::path& file, PrefsStore::Entries& entries);
    static int ReadEntries(sqlite3* db, const std::filesystem::path& file,
                           PrefsStore::Entries& entries);
    static bool Adopt(PrefsStore& store, sqlite3* db, std::string& why);
};

// Copies each fitting row into `entries` and returns SQLITE_OK once all rows are read, else the
// SQLite error. On an error `entries` may hold part of the rows, so callers must drop them.
int PrefsFileOpener::ReadEntries(sqlite3* db, const std::filesystem::path& file,
                                 PrefsStore::Entries& entries) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
    // A failed prepare skips the loop with its code in rc; select is then null, which
    // sqlite3_finalize accepts.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(select)) != SQLITE_ROW) {
            break;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // The explicit byte length keeps keys that contain a zero byte whole.
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const int64_t kind = sqlite3_column_int64(select, 1);
        // Taken before any read of the value, since a converting read such as sqlite3_column_text
        // can leave the reported type undefined.
        const int type = sqlite3_column_type(select, 2);
        // Both kind and storage type must match. An integer outside 32 bits, such as 2147483648,
        // goes to the warning below instead of being cut down by the cast.
        if (kind == static_cast<int64_t>(PrefKind::Int) && type == SQLITE_INTEGER &&
            sqlite3_column_int64(select, 2) >= std::numeric_limits<int32_t>::min() &&
            sqlite3_column_int64(select, 2) <= std::numeric_limits<int32_t>::max()) {
            entries.insert_or_assign(key, static_cast<int32_t>(sqlite3_column_int64(select, 2)));
        } else if (kind == static_cast<int64_t>(PrefKind::Float) && type == SQLITE_FLOAT) {
            entries.insert_or_assign(key, static_cast<float>(sqlite3_column_double(select, 2)));
        } else if (kind == static_cast<int64_t>(PrefKind::Float) && type == SQLITE_NULL) {
            // SQLite stores a NaN as NULL, so a Float row with NULL is a NaN coming back.
            entries.insert_or_assign(key, std::numeric_limits<float>::quiet_NaN());
        } else if (kind == static_cast<int64_t>(PrefKind::Text) && type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            entries.insert_or_assign(
                key, std::string(text, static_cast<size_t>(sqlite3_column_bytes(select, 2))));
        } else {
            // Written by something other than this store; the rest of the file is still good.
            Log::Warning("preferences store " + file.string() + ": entry '" + key + "' has kind " +
                         std::to_string(kind) + " with an unfitting value; ignored");
        }
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs in a fixed order: open, check, read the entries, then switch the journal and create the
// table. Checks come first so that a file found bad can be moved aside unchanged. Fills `entries`
// only if the table exists.
Attempt PrefsFileOpener::TryOpen(const std::filesystem::path& file, PrefsStore::Entries& entries) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite may hand back a connection even when opening fails, and it must still be closed;
        // db is null only when none could be allocated, so the text then comes from the code
        // alone.
        return Fail(db, Health::Unusable, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
    sqlite3_extended_result_codes(db, 1);
    // Closing the last connection would normally copy the WAL into the main file, which would
    // alter a file whose health is not yet known.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 1000);  // another copy of the game may be mid-commit
    // SQLite quietly falls back to read-only access when it may not write the file, so a
    // successful open does not prove that saving works.
    if (sqlite3_db_readonly(db, "main") == 1) {
        return Fail(db, Health::Unusable, "the file is read-only");
    }

    // Everything up to the journal mode only reads, so a damaged file is never written to.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    std::string verdict;
    // The first row is either "ok" or the first problem found, so one step is enough. Resetting rc
    // to SQLITE_OK lets the test below treat the row as success.
    if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text != nullptr ? text : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) {
        return FailRc(db, rc);
    }
    if (verdict != "ok") {
        return Fail(db, Health::Damaged, "integrity check: " + verdict);
    }

    sqlite3_stmt* probe = nullptr;
    bool hasTable = false;
    rc = sqlite3_prepare_v2(db,
                            "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                            -1, &probe, nullptr);
    // Both outcomes end as SQLITE_DONE: no row means a new or empty file, and a row sets hasTable.
    // Any other code is a real error.
    if (rc == SQLITE_OK && (rc = sqlite3_step(probe)) == SQLITE_ROW) {
        hasTable = true;
        rc = SQLITE_DONE;
    }
    sqlite3_finalize(probe);
    if (rc != SQLITE_DONE) {
        return FailRc(db, rc);
    }
    if (hasTable && (rc = ReadEntries(db, file, entries)) != SQLITE_OK) {
        // A prefs table of another shape is as unreadable to us as a corrupt page.
        const Health health = (rc & 0xff) == SQLITE_ERROR ? Health::Damaged : Classify(rc);
        return Fail(db, health, std::string("reading the entries: ") + sqlite3_errmsg(db));
    }

    // WAL sticks to the file; synchronous is per connection, so it is set at every open.
    sqlite3_stmt* mode = nullptr;
    std::string journal;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(mode)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        journal = text != nullptr ? text : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(mode);
    if (rc != SQLITE_OK) {
        return FailRc(db, rc);
    }
    if (journal != "wal") {
        Log::Warning("preferences store " + file.string() + ": journal mode is '" + journal +
                     "', not WAL");
    }
    // For a new file the table and its version number are committed in one transaction, so a crash
    // midway leaves neither. If a step fails, closing the connection rolls the rest back.
    const std::string setup =
        hasTable ? std::string("PRAGMA synchronous = FULL")
                 : std::string("PRAGMA synchronous = FULL; BEGIN; ") + kSchema +
                       "; PRAGMA user_version = " + std::to_string(kFormatVersion) + "; COMMIT";
    if ((rc = sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return FailRc(db, rc);
    }
    // The file is known to be good now, so the normal checkpoint on close is turned back on.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Attempt{Health::Ok, "", db};
}

// Hands the connection to the store; on failure it is closed and the store stays without one.
bool PrefsFileOpener::Adopt(PrefsStore& store, sqlite3* db, std::string& why) {
    store.db_ = db;
    if (!store.PrepareStatements()) {
        // The message must be copied before the next calls, which can replace it or free it.
        // Statements are finalized before the close because sqlite3_close_v2 keeps a connection
        // alive while any remain.
        why = sqlite3_errmsg(db);
        store.FinalizeStatements();
        sqlite3_close_v2(db);
        store.db_ = nullptr;
        return false;
    }
    return true;
}

std::unique_ptr<PrefsStore> PrefsFileOpener::OpenInMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    sqlite3* db = nullptr;
    std::string why;
    // If the open succeeds but the schema fails, the branch below still closes the connection; if
    // Adopt fails, it has already closed it and filled `why`.
    if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
    } else if (Adopt(*store, db, why)) {
        return store;
    }
    // Still a working store without SQLite: Save() then only clears the pending list.
    Log::Warning("in-memory preferences store runs without SQLite (" + why + ")");
    return store;
}

// Another copy writes the file: take its entries as they are now and write nothing, not even
// the checks and set-up a writer does, so the holder's file is never touched.
std::unique_ptr<PrefsStore> PrefsFileOpener::OpenReadOnly(const std::filesystem::path& file,
                                                          const std::string& holder) {
    PrefsStore::Entries entries;
    std::string unread;
    sqlite3* db = nullptr;
    // Without the create flag a file that has vanished is an error here, not a new empty file.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        rc = ReadEntries(db, file, entries);
    }
    if (rc != SQLITE_OK) {
        unread = std::string(" (its entries could not be read: ") +
                 (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")";
        // Drops rows read before the error, so the copy starts with all entries or none.
        entries.clear();
    }
    // The store gets no connection, only the entries read above.
    sqlite3_close_v2(db);

    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->file_ = file;
    store->readOnly_ = true;
    store->entries_ = std::move(entries);
    Log::Error("preferences store " + file.string() +
               ": in use by another running copy of the game (process " + holder +
               "); this copy reads it" + unread +
               " but saves nothing. Close the other copy, or give this one its own --data-dir");
    return store;
}

// Each path ends in a usable store. The lock comes first, then TryOpen; a damaged file is moved
// aside and tried once more, and whatever still fails ends in memory with the cause logged.
std::unique_ptr<PrefsStore> PrefsFileOpener::Open(const std::filesystem::path& file) {
    const std::string where = "preferences store " + file.string();
    const auto inMemory = [&](const std::string& what) {
        Log::Error(where + ": " + what +
                   "; running with an in-memory store, nothing will be saved");
        return OpenInMemory();
    };

    std::error_code ec;
    // A bare file name has no parent, and creating an empty path would be an error.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            return inMemory("cannot create folder " + file.parent_path().string() + " (" +
                            ec.message() + ")");
        }
    }

    // Taken before the file is opened, so that checking, moving aside and set-up are done under
    // it. It stays local until the store is complete.
    WriterLock lock;
    std::string lockDetail;
    // lockDetail has two uses: the other process for HeldByOther, and the reason for Unavailable.
    switch (lock.Acquire(file, lockDetail)) {
        case WriterLock::Outcome::Held:
            break;
        case WriterLock::Outcome::HeldByOther:
            return OpenReadOnly(file, lockDetail);
        case WriterLock::Outcome::Unavailable:
            Log::Warning(where + ": no writer lock (" + lockDetail +
                         "); a second copy of the game would not be kept from writing it");
            break;
    }

    PrefsStore::Entries entries;
    Attempt attempt = TryOpen(file, entries);
    std::string damageNote;
    if (attempt.health == Health::Damaged) {
        std::string why;
        const std::filesystem::path moved = MoveAside(file, why);
        if (moved.empty()) {
            return inMemory("the file is damaged (" + attempt.reason + ") and left as it is, " +
                            why);
        }
        damageNote = "the file was damaged (" + attempt.reason + "); moved it to " + moved.string();
        // The first attempt may have read some rows before it hit the damage; they must not mix
        // into the new store.
        entries.clear();
        // The old name is free now, so this creates a new file. There is no third try: if this one
        // fails for any reason, the check below falls back to memory.
        attempt = TryOpen(file, entries);
    }
    if (attempt.health != Health::Ok) {
        const std::string cause = "cannot open (" + attempt.reason + ")";
        return inMemory(damageNote.empty() ? cause : damageNote + ", then " + cause);
    }

    std::unique_ptr<PrefsStore> store(new PrefsStore());
    std::string why;
    // Adopt closes the connection when it fails, so nothing is left to clean up here.
    if (!Adopt(*store, attempt.db, why)) {
        return inMemory("cannot prepare statements (" + why + ")");
    }
    store->file_ = file;
    store->entries_ = std::move(entries);
    // Moved into the store so that the lock is held beyond this call, along with the connection it
    // guards.
    store->lock_ = std::move(lock);
    // Logged only now, because before this point the new file could still have failed and "started
    // empty" would be untrue.
    if (!damageNote.empty()) {
        Log::Error(where + ": " + damageNote + " and started empty");
    }
    return store;
}

// Does not return null: when the file cannot be used, the result is a read-only or in-memory
// store, and the log is where the difference is reported.
std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
    return PrefsFileOpener::Open(file);
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    return PrefsFileOpener::OpenInMemory();
}

}  // namespace bb
