// The preferences store: named int, float and text entries kept in one SQLite file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/WriterLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bb {

enum class PrefKind : int32_t {
    Int = 1,
    Float = 2,
    Text = 3
};  // stored in the file: never renumber

/// "int", "float" or "text", as used in log lines.
const char* PrefKindName(PrefKind kind);

/// One SQLite connection and an in-memory view of every entry. Single-threaded.
///
/// Reads come from memory. Sets and deletions change memory at once and wait as pending changes
/// until Save() writes them all in one transaction; Close() (and the destructor) save first.
/// A damaged file is renamed aside to `<file>.damaged-<YYYYMMDD-HHMMSS>` and the store starts
/// empty; a file that cannot be opened at all leaves the store running in memory only.
///
/// One writer per file: the store holds `<file>.lock` while open. A second store opened on the
/// same file (another copy of the game) says so in an error line, reads the entries as they are
/// and never writes: its saves fail and its changes stay in memory.
///
/// One event, one transaction: the sets and saves made between BeginTransaction() and the
/// matching CommitTransaction() reach the file together, so a crash keeps all of them or none.
class PrefsStore {
  public:
    /// Opens or creates the file (and its folders). Never fails: see the class note.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);
    /// A store that keeps nothing past its own life.
    static std::unique_ptr<PrefsStore> OpenInMemory();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// True for an entry of any kind.
    bool HasKey(std::string_view key) const;
    /// The stored value, or `def` when the key is missing or holds another kind (logged).
    int32_t GetInt(std::string_view key, int32_t def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& def = "") const;
    /// The kind of the entry, if there is one.
    std::optional<PrefKind> KindOf(std::string_view key) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes every pending change in one transaction. False (logged, changes kept pending for
    /// the next try) when the file refused them or the store is closed.
    bool Save();
    /// Saves, then closes the connection. Later reads still see memory; later saves fail.
    void Close();

    /// Opens a transaction for one event. Until the matching commit, Save() only marks the
    /// changes as due (and returns true); transactions nest, and the outermost commit writes
    /// everything in one go. Never keep one open across a wait: use PrefsTransaction.
    void BeginTransaction();
    /// Ends the innermost transaction; the outermost one saves if a save was asked for inside.
    /// Returns what that save returned (true when nothing was due or an outer one is still open).
    bool CommitTransaction();
    bool InTransaction() const { return transactionDepth_ > 0; }

    /// The file behind the store; empty when it runs in memory.
    const std::filesystem::path& File() const { return file_; }
    bool IsInMemory() const { return file_.empty(); }
    /// True when another copy holds the file: the entries were read, nothing is written.
    bool IsReadOnly() const { return readOnly_; }
    bool HasPendingChanges() const { return deleteAllPending_ || !pending_.empty(); }

    /// While on, every operation that changes or saves the store is recorded, in order, as
    /// text: "set KEY VALUE", "delete KEY", "delete-all", "save". Tests read it to check
    /// what was written and that each set was followed by a save.
    void RecordOperations(bool on) { recording_ = on; }
    const std::vector<std::string>& Operations() const { return operations_; }
    void ClearOperations() { operations_.clear(); }

  private:
    using Value = std::variant<int32_t, float, std::string>;  // index + 1 == PrefKind
    using Entries = std::map<std::string, Value, std::less<>>;

    PrefsStore() = default;
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key, PrefKind wanted) const;
    bool PrepareStatements();
    void FinalizeStatements();
    bool Run(const char* sql);
    bool WritePending();
    std::string Where() const;

    friend class PrefsFileOpener;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    Entries entries_;
    std::map<std::string, std::optional<Value>, std::less<>> pending_;  // nullopt: delete
    bool deleteAllPending_ = false;
    WriterLock lock_;
    bool readOnly_ = false;
    bool readOnlyWarned_ = false;
    int transactionDepth_ = 0;
    bool saveDue_ = false;
    bool closed_ = false;
    bool recording_ = false;
    std::vector<std::string> operations_;
};

}  // namespace bb
