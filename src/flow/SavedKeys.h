// Every key of the saved state, spelled once. All subsystems read and write the store through
// these names, so a misspelt key is a compile error rather than a lost save.
#pragma once

#include <string>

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

// Equipment keys ("HelmetWoodBuyed", "BowIronEqd" ...) are formed in economy/ItemKeys.h.

}  // namespace bb::Keys
