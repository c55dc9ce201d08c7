// Level numbers from scene names.
#include "flow/SceneVocabulary.h"

#include <cctype>
#include <climits>

namespace bb::Scenes {

// Reads the number digit by digit after the prefix, whose trailing space makes "GameScene1" give
// -1.
int LevelNumber(std::string_view name) {
    std::string_view prefix = LevelPrefix;
    if (name.substr(0, prefix.size()) != prefix)
        return -1;
    std::string_view rest = name.substr(prefix.size());
    if (rest.empty())
        return 0;
    long long value = 0;
    for (char c : rest) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return 0;
        value = value * 10 + (c - '0');
        // Tested at each digit, so a long run cannot overflow `value`; 2147483648 gives 0.
        if (value > INT_MAX)
            return 0;
    }
    return static_cast<int>(value);
}

}  // namespace bb::Scenes
