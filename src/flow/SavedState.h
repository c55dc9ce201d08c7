// The reading idioms of the saved state and its date-time stamps.
#pragma once

#include <optional>
#include <string>

#include "platform/clock/Clock.h"

namespace bb::SavedState {

/// Guarded read: only when the key exists does `field` take the stored value.
void ReadGuarded(const char* key, int& field);
void ReadGuarded(const char* key, float& field);
void ReadGuarded(const std::string& key, int& field);

/// Every set is followed at once by a save.
void SetIntAndSave(const std::string& key, int value);
void SetFloatAndSave(const std::string& key, float value);
void SetTextAndSave(const std::string& key, const std::string& value);

/// Writes the current local date-time under `key` and saves.
void Stamp(const char* key);
/// Days since the moment stored under `key` (plain read, empty text means none).
/// A stored text that does not parse counts as absent: it is stamped anew and a warning is
/// logged, so a screen's start-up never stops on it.
std::optional<double> DaysSinceStamp(const char* key);

}  // namespace bb::SavedState
