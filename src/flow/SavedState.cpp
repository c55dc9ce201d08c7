// Reading idioms and date-time stamps over the preferences store.
#include "flow/SavedState.h"

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace bb::SavedState {

// A thin layer over the preferences store: guarded reads leave the caller's default in place when
// a key is absent, and the setters save straight after writing. Stamp and DaysSinceStamp work as a
// pair through one text form of a date-time.
void ReadGuarded(const char* key, int& field) {
    if (Prefs::HasKey(key))
        field = Prefs::GetInt(key);
}
void ReadGuarded(const std::string& key, int& field) {
    ReadGuarded(key.c_str(), field);
}
void ReadGuarded(const char* key, float& field) {
    if (Prefs::HasKey(key))
        field = Prefs::GetFloat(key);
}

void SetIntAndSave(const std::string& key, int value) {
    Prefs::SetInt(key, value);
    Prefs::Save();
}
void SetFloatAndSave(const std::string& key, float value) {
    Prefs::SetFloat(key, value);
    Prefs::Save();
}
void SetTextAndSave(const std::string& key, const std::string& value) {
    Prefs::SetString(key, value);
    Prefs::Save();
}

void Stamp(const char* key) {
    SetTextAndSave(key, DateTimeToText(Clock::Current().Now()));
}

std::optional<double> DaysSinceStamp(const char* key) {
    std::string text = Prefs::GetString(key, "");
    // No value means no usable stamp, which callers must keep apart from zero days.
    if (text.empty())
        return std::nullopt;
    std::optional<DateTime> stored = ParseDateTime(text);
    if (!stored) {
        Log::Warning(std::string("saved time '") + key + "' could not be read (\"" + text +
                     "\"); stamping it anew");
        // The next call then finds a readable time and counts from now; this one still reports
        // none.
        Stamp(key);
        return std::nullopt;
    }
    return ElapsedDays(*stored, Clock::Current().Now());
}

}  // namespace bb::SavedState
