// Preferences store operations: the in-memory view, pending changes and the one-transaction save.
#include "platform/store/PrefsStore.h"

#include <sqlite3.h>

#include <string>

#include "platform/core/Log.h"

namespace bb {
namespace {

// Keeps the readable state in entries_ and the unsaved differences in pending_, so reads never
// touch SQLite. Sets and deletions update both maps at once; DeleteAll empties both and leaves a
// flag in place of single deletions. Save decides whether a write may happen now, WritePending
// turns the differences into one SQL transaction, and they are dropped only after it succeeds. An
// open transaction postpones that write to the outermost commit. Close ends the sequence: it
// forces a last save, then gives up the statements, the connection and the lock.
PrefKind KindOfValue(size_t variantIndex) {
    return static_cast<PrefKind>(variantIndex + 1);
}

}  // namespace

const char* PrefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::Text:
            return "text";
    }
    // Reached only by a number outside the enumerators, which a cast from an integer can produce.
    return "unknown";
}

PrefsStore::~PrefsStore() {
    Close();
}

bool PrefsStore::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

std::optional<PrefKind> PrefsStore::KindOf(std::string_view key) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        return std::nullopt;
    }
    // The variant lists int32_t, float and string, so indexes 0, 1 and 2 become kinds 1, 2 and 3.
    // Reordering the alternatives would change the numbers written to the file.
    return KindOfValue(it->second.index());
}

// Gives the typed getters a pointer into entries_, or null for a missing key or another kind. The
// kind check is what lets them call std::get without it throwing. The pointer lasts only until the
// entry is erased.
const PrefsStore::Value* PrefsStore::Find(std::string_view key, PrefKind wanted) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        return nullptr;
    }
    const PrefKind stored = KindOfValue(it->second.index());
    if (stored != wanted) {
        Log::Warning("preferences: key '" + std::string(key) + "' holds " + PrefKindName(stored) +
                     ", read as " + PrefKindName(wanted) + "; returning the default");
        return nullptr;
    }
    return &it->second;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t def) const {
    const Value* value = Find(key, PrefKind::Int);
    return value != nullptr ? std::get<int32_t>(*value) : def;
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    const Value* value = Find(key, PrefKind::Float);
    return value != nullptr ? std::get<float>(*value) : def;
}

std::string PrefsStore::GetString(std::string_view key, const std::string& def) const {
    const Value* value = Find(key, PrefKind::Text);
    return value != nullptr ? std::get<std::string>(*value) : def;
}

void PrefsStore::Set(std::string_view key, Value value) {
    if (recording_) {
        std::string text;
        if (auto* i = std::get_if<int32_t>(&value))
            text = std::to_string(*i);
        // std::to_string prints six decimals, so 0.5 is recorded as "0.500000".
        if (auto* f = std::get_if<float>(&value))
            text = std::to_string(*f);
        if (auto* s = std::get_if<std::string>(&value))
            text = *s;
        operations_.push_back("set " + std::string(key) + " " + text);
    }
    // This line copies and the next one moves; swapping them would put a moved-from value into
    // pending_.
    pending_.insert_or_assign(std::string(key), value);
    entries_.insert_or_assign(std::string(key), std::move(value));
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    Set(key, Value(value));
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    Set(key, Value(value));
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, Value(std::string(value)));
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (recording_)
        operations_.push_back("delete " + std::string(key));
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
        entries_.erase(it);
    }
    // The deletion is queued even when memory has no such key, and it replaces a set still waiting
    // for the same key.
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PrefsStore::DeleteAll() {
    if (recording_)
        operations_.push_back("delete-all");
    entries_.clear();
    // Earlier pending changes are moot: the file is emptied first at the next save.
    pending_.clear();
    deleteAllPending_ = true;
}

bool PrefsStore::Save() {
    // This comes before the recording below, so several saves inside a transaction are recorded as
    // one "save", at the outermost commit.
    if (transactionDepth_ > 0) {
        saveDue_ = true;
        return true;
    }
    if (recording_)
        operations_.push_back("save");
    if (readOnly_) {
        if (HasPendingChanges() && !readOnlyWarned_) {
            readOnlyWarned_ = true;
            Log::Warning(Where() +
                         ": not saved, another copy of the game holds the file; this "
                         "copy's changes stay in memory only");
        }
        // A read-only store still reports success when there was nothing to write.
        return !HasPendingChanges();
    }
    if (closed_) {
        if (HasPendingChanges()) {
            Log::Warning(Where() + ": save after close; the changes stay in memory only");
        }
        return false;
    }
    if (!HasPendingChanges()) {
        return true;
    }
    // Without a connection there is nothing to write, so the changes count as saved and remain in
    // entries_. After a failed write pending_ and the delete-all flag stay as they were, and the
    // next save repeats the whole batch.
    if (db_ != nullptr && !WritePending()) {
        return false;
    }
    pending_.clear();
    deleteAllPending_ = false;
    return true;
}

void PrefsStore::BeginTransaction() {
    ++transactionDepth_;
}

bool PrefsStore::CommitTransaction() {
    if (transactionDepth_ == 0) {
        Log::Error(Where() + ": a transaction was committed that was never begun");
        return false;
    }
    // With two nested begins and a save inside, the first commit lowers the depth from 2 to 1 and
    // returns; the second reaches 0 and writes. If no save was asked for, the changes just stay
    // pending.
    if (--transactionDepth_ > 0 || !saveDue_) {
        return true;
    }
    saveDue_ = false;
    return Save();
}

// Runs its steps once; a second call, such as the destructor's after an explicit Close, returns at
// once. The depth must be zeroed before Save, which would otherwise only mark the save as due and
// return true.
void PrefsStore::Close() {
    if (closed_) {
        return;
    }
    // A transaction left open by a caller that stopped early still keeps what it changed.
    transactionDepth_ = 0;
    saveDue_ = false;
    // A read-only copy has said once already that its changes stay in memory.
    if (!Save() && !readOnly_) {
        Log::Error(Where() + ": closed with unsaved changes; they are lost");
    }
    // Statements go before their connection, because SQLite keeps a connection alive while
    // statements on it remain.
    FinalizeStatements();
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    // Released last, so another copy can't become the writer while this connection is still open.
    lock_.Release();
    closed_ = true;
}

bool PrefsStore::PrepareStatements() {
    // Updates the row in place when the key exists, so a set needs no lookup first.
    static constexpr const char* kUpsert =
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    static constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
    return sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) ==
               SQLITE_OK &&
           sqlite3_prepare_v3(db_, kErase, -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr) ==
               SQLITE_OK;
}

// Finalizing null is a no-op in SQLite, so this also suits a store whose statements were never
// prepared.
void PrefsStore::FinalizeStatements() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = nullptr;
    erase_ = nullptr;
}

bool PrefsStore::Run(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrefsStore::WritePending() {
    // IMMEDIATE takes the write lock at the start, so a busy file is refused before any row
    // changes.
    bool ok = Run("BEGIN IMMEDIATE");
    if (ok && deleteAllPending_) {
        ok = Run("DELETE FROM prefs");
    }
    // Each key has one pending state, its latest, so map order doesn't matter. Emptying the table
    // first lets later sets survive: DeleteAll followed by SetInt("a", 1) leaves just that row.
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const std::string& key = it->first;
        const std::optional<Value>& value = it->second;
        sqlite3_stmt* statement = value.has_value() ? upsert_ : erase_;
        // SQLITE_STATIC makes SQLite use the string's own bytes without copying. They belong to
        // pending_, which doesn't change until the bindings are cleared below.
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value.has_value()) {
            sqlite3_bind_int(statement, 2, static_cast<int>(KindOfValue(value->index())));
            if (const auto* i = std::get_if<int32_t>(&*value)) {
                sqlite3_bind_int(statement, 3, *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                // A double holds every float exactly; NaN is stored as NULL and read back as NaN.
                sqlite3_bind_double(statement, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_STATIC);
            }
        }
        ok = sqlite3_step(statement) == SQLITE_DONE;
        // A statement must be reset before it can be bound again for the next key.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    if (ok) {
        ok = Run("COMMIT");
    }
    if (!ok) {
        // Read before the rollback, which would replace the connection's error message.
        const std::string reason = sqlite3_errmsg(db_);
        // Autocommit is off only inside a transaction. A failed BEGIN never opened one, and SQLite
        // ends it by itself after some errors, so a rollback isn't always needed.
        if (sqlite3_get_autocommit(db_) == 0) {
            Run("ROLLBACK");
        }
        Log::Error(Where() + ": could not save preferences (" + reason +
                   "); the changes are kept for the next save");
    }
    return ok;
}

std::string PrefsStore::Where() const {
    return IsInMemory() ? std::string("in-memory preferences store")
                        : "preferences store " + file_.string();
}

}  // namespace bb
