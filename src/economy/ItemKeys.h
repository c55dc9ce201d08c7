// The 25 items by slot and tier, their saved "Buyed" and "Eqd" keys, and the Wood-bow rule.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bb::Items {

/// Slot order Helmet, Chest, Pants, Boots, Bow; tier order Wood to Diamond. Every per-item walk
/// and every per-tier list of scene objects follows these orders.
enum Slot : int { Helmet, Chest, Pants, Boots, Bow };
enum Tier : int { Wood, Stone, Iron, Gold, Diamond };
inline constexpr int SlotCount = 5;
inline constexpr int TierCount = 5;
inline constexpr std::array<const char*, SlotCount> SlotWords = {"Helmet", "Chest", "Pants",
                                                                 "Boots", "Bow"};
inline constexpr std::array<const char*, TierCount> TierWords = {"Wood", "Stone", "Iron", "Gold",
                                                                 "Diamond"};
inline constexpr const char* OwnedSuffix = "Buyed";
inline constexpr const char* EquippedSuffix = "Eqd";

struct Item {
    int slot = Helmet;
    int tier = Wood;
    bool operator==(const Item&) const = default;
};

/// "HelmetWood" ... "BowDiamond".
std::string Name(int slot, int tier);
/// The item an object name stands for; nullopt for any other name.
std::optional<Item> Parse(std::string_view name);

/// "HelmetWoodBuyed": integer 1 when owned; never deleted but by a full wipe.
std::string OwnedKey(std::string_view item);
std::string OwnedKey(int slot, int tier);
/// "HelmetWoodEqd": integer 1 while worn; deleted, never stored as 0, when not.
std::string EquippedKey(std::string_view item);
std::string EquippedKey(int slot, int tier);

/// The five equipped keys of a slot, by tier.
const std::array<std::string, TierCount>& SlotEquippedKeys(int slot);
/// "BowStoneEqd" ... "BowDiamondEqd": the keys whose mere presence says a better bow is worn.
const std::array<std::string, TierCount - 1>& BetterBowKeys();

/// Worn as the worn-equipment views read it: the equipped key reads above 0.
bool IsWorn(int slot, int tier);
/// The bow in use: the highest tier whose "Eqd" key exists among Stone to Diamond, else Wood,
/// whether or not "BowWoodEqd" exists or the Wood bow was ever bought.
int BowInUse();

/// The highest tier of the slot whose owned key is 1; -1 for none, but the Wood bow, which
/// needs no purchase, always counts for the Bow slot.
int BestOwned(int slot);
/// Makes the item the only worn one of its slot (its equipped key saved at once).
void Wear(int slot, int tier);

}  // namespace bb::Items
