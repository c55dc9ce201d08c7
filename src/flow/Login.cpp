// First launch and new-version detection; the version labels.
#include "flow/Login.h"

#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "platform/app/Application.h"
#include "platform/store/Prefs.h"

namespace bb {

// Decides which of two screens a launch opens on by comparing the saved version with the running
// one, and records both launch entries in the same pass. The decision is made once, in Awake; the
// two screen methods each set both screens, so one replaces the other. A second, smaller component
// only labels its own object.
BB_REFLECT(Login) {
    r.Field("VeryFirstLogin", &Login::VeryFirstLogin);
    r.Field("VersionScreen", &Login::VersionScreen);
    r.Field("RewardScreen", &Login::RewardScreen);
    r.Field("LastVersion", &Login::LastVersion);
    r.Field("CurrentVersion", &Login::CurrentVersion);
    r.Field("VersionText", &Login::VersionText);
    r.Op("VersionScreenOn", &Login::VersionScreenOn);
    r.Op("VersionScreenOff", &Login::VersionScreenOff);
}

void Login::Awake() {
    // Lives until Awake returns, so it spans both saves below.
    PrefsTransaction save;  // the launch's entries together
    if (Prefs::HasKey(Keys::VeryFirstLogin)) {
        VeryFirstLogin = Prefs::GetInt(Keys::VeryFirstLogin);
    } else {
        // The version check further down also runs on this path and has the last word on the
        // screens.
        VersionScreenOn();
        VeryFirstLogin = 1;
        SavedState::SetIntAndSave(Keys::VeryFirstLogin, 1);
    }
    CurrentVersion = Application::Version();
    if (VersionText)
        VersionText->SetText("v. " + CurrentVersion);
    bool sameVersion = false;
    if (Prefs::HasKey(Keys::LastVersion)) {
        LastVersion = Prefs::GetString(Keys::LastVersion);
        sameVersion = LastVersion == CurrentVersion;
    }
    if (sameVersion) {
        VersionScreenOff();
    } else {
        // An absent version (a cleared store) counts as a new one, so one screen is always up.
        VersionScreenOn();
        // Stored now, so the next launch of the same version takes the other branch.
        LastVersion = CurrentVersion;
        SavedState::SetTextAndSave(Keys::LastVersion, LastVersion);
    }
}

void Login::VersionScreenOn() {
    SetActiveIfSet(VersionScreen, true);
    SetActiveIfSet(RewardScreen, false);
}

void Login::VersionScreenOff() {
    SetActiveIfSet(VersionScreen, false);
    SetActiveIfSet(RewardScreen, true);
}

BB_REFLECT(VersionText) {}

void VersionText::Awake() {
    if (Text* label = GetComponent<Text>())
        label->SetText(Application::Version());
}

}  // namespace bb
