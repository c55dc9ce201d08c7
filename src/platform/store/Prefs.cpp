// The current preferences store, with an in-memory stand-in when the engine installed none.
#include "platform/store/Prefs.h"

#include <memory>

#include "platform/core/Log.h"

namespace bb {
namespace {

PrefsStore* g_installed = nullptr;

PrefsStore& Fallback() {
    static std::unique_ptr<PrefsStore> fallback;
    if (fallback == nullptr) {
        Log::Warning("preferences: no store installed; using an in-memory one, nothing is saved");
        fallback = PrefsStore::OpenInMemory();
    }
    return *fallback;
}

}  // namespace

void Prefs::Install(PrefsStore* store) {
    g_installed = store;
}

PrefsStore& Prefs::Current() {
    return g_installed != nullptr ? *g_installed : Fallback();
}

}  // namespace bb
