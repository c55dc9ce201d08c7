// Copies changed save files to the browser's persistent storage after the frame that wrote them.
#include "platform/web/WebSaves.h"

#include <emscripten.h>

#include <filesystem>
#include <system_error>

namespace bb {
namespace {
// Mounted on IndexedDB by the page before the program starts (web/pre.js).
constexpr const char* kPersistentRoot = "/persist";

uint64_t& LastSignature() {
    static uint64_t last = 0;
    return last;
}

void Mix(uint64_t& hash, uint64_t value) {
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
}
}  // namespace

uint64_t WebSaves::Signature() {
    namespace fs = std::filesystem;
    uint64_t hash = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(kPersistentRoot, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        Mix(hash, std::hash<std::string>{}(it->path().string()));
        Mix(hash, static_cast<uint64_t>(it->file_size(ec)));
        Mix(hash, static_cast<uint64_t>(it->last_write_time(ec).time_since_epoch().count()));
    }
    return hash;
}

void WebSaves::AfterFrame() {
    uint64_t now = Signature();
    if (now == LastSignature())
        return;
    LastSignature() = now;
    Flush();
}

void WebSaves::Flush() {
    LastSignature() = Signature();
    EM_ASM({
        if (Module.blockbowSyncSaves)
            Module.blockbowSyncSaves();
    });
}

}  // namespace bb
