// Applying a changed setting to the running game and keeping the file in step.
#include "platform/app/LiveSettings.h"

#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"

namespace bb {
namespace {

// Carries a change from a copy of the current Settings into the running game and then into the
// file. Set and Reset edit the copy and hand it to Commit only when it differs from the current
// values. Commit stores it, applies it to the engine if there is one, calls the host applier if
// one is set, and saves last. State is shared by the whole process and has no lock.
struct State {
    std::filesystem::path file;
    LiveSettings::Applier host;
    std::vector<std::pair<std::string, SettingValue>> runOnly;
};

State& Live() {
    static State state;
    return state;
}

}  // namespace

KeyBindings BindingsFrom(const Settings& settings) {
    KeyBindings bindings;
    for (const ActionInfo& info : Actions()) {
        if (auto b = ParseBinding(settings.GetText(std::string("keys.") + info.name)))
            bindings.Set(info.action, *b);
        // The table declares "pad." settings only for actions with a default pad button, so the
        // same test here keeps GetText from logging an undeclared key.
        if (info.defaultPad.IsSet())
            bindings.SetPad(info.action,
                            ParsePadBinding(settings.GetText(std::string("pad.") + info.name)));
    }
    return bindings;
}

void ApplySettings(const Settings& settings, Engine& engine) {
    AudioSystem& audio = AudioSystem::Of(engine);
    audio.SetMasterVolume(settings.GetFloat("audio.master_volume"));
    audio.SetMusicVolume(settings.GetFloat("audio.music_volume"));
    audio.SetEffectsVolume(settings.GetFloat("audio.effects_volume"));
    InputSystem::Of(engine).bindings = BindingsFrom(settings);
    Canvas::SetUserScale(settings.GetFloat("video.ui_scale"));
}

void LiveSettings::SetFile(std::filesystem::path file) {
    Live().file = std::move(file);
    // Run-only values go with the file, so SetFile must come before RunOnly; the other order would
    // drop them.
    Live().runOnly.clear();
}

void LiveSettings::RunOnly(std::string key, SettingValue fileValue) {
    Live().runOnly.emplace_back(std::move(key), std::move(fileValue));
}

const std::filesystem::path& LiveSettings::File() {
    return Live().file;
}

void LiveSettings::SetHostApplier(Applier applier) {
    Live().host = std::move(applier);
}

bool LiveSettings::Set(std::string_view key, SettingValue value) {
    Settings settings = Settings::Current();
    if (!settings.Set(key, std::move(value)))
        return false;
    if (settings == Settings::Current())
        return true;
    Commit(std::move(settings));
    return true;
}

void LiveSettings::Reset(const std::vector<std::string>& keys) {
    Settings settings = Settings::Current();
    for (const std::string& key : keys) {
        // Undeclared keys are skipped without a log line, and one Commit covers the whole list.
        if (const SettingDecl* decl = FindSetting(key))
            settings.Set(key, decl->defaultValue);
    }
    if (!(settings == Settings::Current()))
        Commit(std::move(settings));
}

void LiveSettings::Commit(Settings settings) {
    Settings::SetCurrent(std::move(settings));
    const Settings& now = Settings::Current();
    if (Engine::HasCurrent())
        ApplySettings(now, Engine::Current());
    if (Live().host)
        Live().host(now);
    if (!Live().file.empty()) {
        // The file values go into a copy, so the run keeps its overrides while the file gets
        // `fileValue`.
        Settings saved = now;
        for (const auto& [key, value] : Live().runOnly)
            saved.Set(key, value);
        saved.Save(Live().file);
    }
}

}  // namespace bb
