// Every key of the saved state, spelled once. All subsystems read and write the store through
// these names, so a misspelt key is a compile error rather than a lost save.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace bb::Keys {

// Flow and bookkeeping.
inline constexpr const char* LevelIndex = "LevelIndex";
inline constexpr const char* AdIndex = "AdIndex";
inline constexpr const char* GlobalMoney = "GlobalMoney";
inline constexpr const char* TutorProgress = "TutorProgress";
inline constexpr const char* LookSens = "looksens";
inline constexpr const char* Day = "Day";
inline constexpr const char* Announce = "Announce";
inline constexpr const char* KidEscaped = "KidEscaped";
inline constexpr const char* VeryFirstLogin = "VeryFirstLogin";
inline constexpr const char* LastVersion = "LastVersion";
inline constexpr const char* TodayReceived = "TodayReceived";
inline constexpr const char* TodayRewardIndex = "TodayRewardIndex";
inline constexpr const char* DaysInRow = "DaysInRow";
inline constexpr const char* GetRewardTime = "GetRewardTime";
inline constexpr const char* MoneyPlusIndex = "MoneyPlusIndex";
inline constexpr const char* GetCoinTime = "GetCoinTime";
inline constexpr const char* CurrentInterstitialService =
    "AdsController: CurrentInterstitial_AdsService";
inline constexpr const char* CurrentRewardedService = "AdsController: CurrentRewarded_AdsService";

// Equipment: an item name is a slot word followed by a tier word ("HelmetWood" ... "BowDiamond").
inline constexpr std::array<const char*, 5> Slots = {"Helmet", "Chest", "Pants", "Boots", "Bow"};
inline constexpr std::array<const char*, 5> Tiers = {"Wood", "Stone", "Iron", "Gold", "Diamond"};
inline constexpr const char* OwnedSuffix = "Buyed";
inline constexpr const char* EquippedSuffix = "Eqd";

inline std::string ItemName(std::string_view slot, std::string_view tier) {
    return std::string(slot) + std::string(tier);
}
/// "HelmetWoodBuyed": integer 1 when the item is owned.
inline std::string Owned(std::string_view item) {
    return std::string(item) + OwnedSuffix;
}
/// "HelmetWoodEqd": integer 1 while worn; deleted, never 0, when not.
inline std::string Equipped(std::string_view item) {
    return std::string(item) + EquippedSuffix;
}

}  // namespace bb::Keys
