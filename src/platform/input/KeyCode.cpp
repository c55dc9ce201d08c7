// Names of the keyboard keys.
#include "platform/input/KeyCode.h"

#include <cctype>

namespace bb {
namespace {
// Turns keys into names and names into keys through one table, filled from the key list in enum
// order so that a key's number is its index there. Parsing walks that table with the same
// case-blind comparison that callers can use.
const char* const kNames[] = {"None",
#define BB_KEY_NAME(name) #name,
                              BB_KEY_CODES(BB_KEY_NAME)
#undef BB_KEY_NAME
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == KeyCodeCount);

}  // namespace

bool SameKeyName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for a negative char, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

const char* KeyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    return i >= 0 && i < KeyCodeCount ? kNames[i] : "None";
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    // "7" gives Alpha0 + 7, so the ten Alpha keys have to stay consecutive in the list.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    // Starting at 1 keeps "None" from being parsed as a key.
    for (int i = 1; i < KeyCodeCount; ++i) {
        if (SameKeyName(name, kNames[i]))
            return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

}  // namespace bb
