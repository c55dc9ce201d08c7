// The saved keys that say which non-Wood bow is equipped, in tier order Stone, Iron, Gold, Diamond.
#pragma once

#include <array>
#include <string>

#include "flow/SavedKeys.h"

namespace bb::BowKeys {

inline constexpr int Stone = 0, Iron = 1, Gold = 2, Diamond = 3;

/// "BowStoneEqd", "BowIronEqd", "BowGoldEqd", "BowDiamondEqd". A Wood bow has no key of its own.
inline const std::array<std::string, 4>& EquippedKeys() {
    static const std::array<std::string, 4> keys = {
        Keys::Equipped(Keys::ItemName("Bow", "Stone")),
        Keys::Equipped(Keys::ItemName("Bow", "Iron")),
        Keys::Equipped(Keys::ItemName("Bow", "Gold")),
        Keys::Equipped(Keys::ItemName("Bow", "Diamond"))};
    return keys;
}

}  // namespace bb::BowKeys
