// The game's global preferences calls, forwarding to the store the engine installed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/PrefsStore.h"

namespace bb {

/// Static preferences API. Each call goes to the installed store; see PrefsStore for semantics.
class Prefs {
  public:
    /// Makes `store` the current one; the caller keeps it alive. nullptr uninstalls it.
    static void Install(PrefsStore* store);
    /// The installed store, or an in-memory one created (with a warning) on first need.
    static PrefsStore& Current();

    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static int32_t GetInt(std::string_view key, int32_t def = 0) {
        return Current().GetInt(key, def);
    }
    static float GetFloat(std::string_view key, float def = 0.0f) {
        return Current().GetFloat(key, def);
    }
    static std::string GetString(std::string_view key, const std::string& def = "") {
        return Current().GetString(key, def);
    }
    static void SetInt(std::string_view key, int32_t value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Current().SetString(key, value);
    }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static bool Save() { return Current().Save(); }
};

/// Everything one event changes is saved in one transaction: open one of these at the start of
/// the event's writes; the SetInt + Save pairs inside it reach the file together when it ends
/// (or at Commit()), so a crash keeps all of them or none. Nested ones join the outermost.
/// Keep it within one call: never hold it across a co_await.
///
///     PrefsTransaction save;
///     SavedState::SetIntAndSave(Keys::GlobalMoney, coins);
///     SavedState::SetIntAndSave(Keys::Owned(item), 1);
class PrefsTransaction {
  public:
    PrefsTransaction() : store_(&Prefs::Current()) { store_->BeginTransaction(); }
    ~PrefsTransaction() { Commit(); }
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    /// Ends the transaction now; false when its save failed (logged by the store).
    bool Commit() {
        if (store_ == nullptr)
            return true;
        PrefsStore* store = store_;
        store_ = nullptr;
        return store->CommitTransaction();
    }

  private:
    PrefsStore* store_;
};

}  // namespace bb
