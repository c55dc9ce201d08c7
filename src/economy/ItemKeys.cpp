// Item names and keys, spelled once from the slot and tier words.
#include "economy/ItemKeys.h"

#include "flow/SavedState.h"
#include "platform/store/Prefs.h"

namespace bb::Items {

// Builds item names and saved keys from the slot and tier words, and answers what is owned or worn
// by reading those keys. `Name` feeds both key builders, and `Parse` reverses it. Armour counts as
// worn by its key's value, the bow in use by a key's presence, so `Wear` deletes a slot's keys
// before it writes one.
std::string Name(int slot, int tier) {
    return std::string(SlotWords.at(size_t(slot))) + TierWords.at(size_t(tier));
}

std::optional<Item> Parse(std::string_view name) {
    for (int slot = 0; slot < SlotCount; ++slot) {
        std::string_view word = SlotWords[size_t(slot)];
        // No slot word begins another, so one slot at most can match. "BowIron" gives Bow, then
        // "Iron" must equal a whole tier word; "BowIron2" ends as nullopt.
        if (name.substr(0, word.size()) != word)
            continue;
        for (int tier = 0; tier < TierCount; ++tier) {
            if (name.substr(word.size()) == TierWords[size_t(tier)])
                return Item{slot, tier};
        }
    }
    return std::nullopt;
}

std::string OwnedKey(std::string_view item) {
    return std::string(item) + OwnedSuffix;
}
std::string OwnedKey(int slot, int tier) {
    return OwnedKey(Name(slot, tier));
}
std::string EquippedKey(std::string_view item) {
    return std::string(item) + EquippedSuffix;
}
std::string EquippedKey(int slot, int tier) {
    return EquippedKey(Name(slot, tier));
}

const std::array<std::string, TierCount>& SlotEquippedKeys(int slot) {
    // Built once on the first call, so the returned reference stays valid and later reads build no
    // strings.
    static const auto table = [] {
        std::array<std::array<std::string, TierCount>, SlotCount> keys;
        for (int s = 0; s < SlotCount; ++s) {
            for (int t = 0; t < TierCount; ++t)
                keys[size_t(s)][size_t(t)] = EquippedKey(s, t);
        }
        return keys;
    }();
    return table.at(size_t(slot));
}

const std::array<std::string, TierCount - 1>& BetterBowKeys() {
    static const auto keys = [] {
        std::array<std::string, TierCount - 1> out;
        for (int t = Stone; t < TierCount; ++t)
            out[size_t(t - 1)] = EquippedKey(Bow, t);
        return out;
    }();
    return keys;
}

bool IsWorn(int slot, int tier) {
    return Prefs::GetInt(SlotEquippedKeys(slot)[size_t(tier)]) > 0;
}

int BowInUse() {
    int tier = Wood;
    for (int t = Stone; t < TierCount; ++t) {
        // No early exit: a later tier overwrites an earlier one, so with Stone and Gold keys both
        // present the result is Gold.
        if (Prefs::HasKey(BetterBowKeys()[size_t(t - 1)]))
            tier = t;
    }
    return tier;
}

int BestOwned(int slot) {
    for (int tier = TierCount - 1; tier >= 0; --tier) {
        if (Prefs::GetInt(OwnedKey(slot, tier)) == 1)
            return tier;
    }
    return slot == Bow ? Wood : -1;
}

void Wear(int slot, int tier) {
    for (const std::string& key : SlotEquippedKeys(slot))
        Prefs::DeleteKey(key);
    SavedState::SetIntAndSave(EquippedKey(slot, tier), 1);
}

}  // namespace bb::Items
