// The declared settings: the one place to add a setting (and then its row in docs/settings.md).
#include "platform/app/Settings.h"

#include <utility>

#include "platform/input/KeyBindings.h"

namespace bb {
namespace {

// Builds the table of declared settings that loading, saving and lookup work from. Small helpers
// fill in a SettingDecl for one kind of setting, and BuildTable lists the fixed settings and then
// adds key and gamepad settings made from Actions(). DeclaredSettings builds the table on its
// first call and returns the same one afterwards. The position of an entry is also the index of
// its value inside a Settings object, so the table must not change once it is built. Defaults are
// taken as given, so a new entry needs one that meets its own rules.
SettingDecl IntSetting(std::string key, std::int32_t value, std::int32_t min, std::int32_t max,
                       std::string unit, std::string doc) {
    // Int32 bounds convert to double exactly, even the 2147483647 of ads.sim.seed, so the range
    // test in Fits has no rounding at the ends.
    return SettingDecl{.key = std::move(key),
                       .kind = SettingKind::Int,
                       .defaultValue = value,
                       .min = double(min),
                       .max = double(max),
                       .unit = std::move(unit),
                       .doc = std::move(doc)};
}

// The default is a double, as GetFloat expects. A value given as an int in the file or through Set
// is widened before it is stored, but a default goes into Settings unchanged.
SettingDecl FloatSetting(std::string key, double value, double min, double max, std::string unit,
                         std::string doc) {
    return SettingDecl{.key = std::move(key),
                       .kind = SettingKind::Float,
                       .defaultValue = value,
                       .min = min,
                       .max = max,
                       .unit = std::move(unit),
                       .doc = std::move(doc)};
}

// The default is stored as the name of the binding, not as a code, so the file shows text a player
// can edit. That name has to be readable by ParseBinding, since Reset passes the default through
// the same check as any other value. BindingsFrom builds the same "keys." name when it reads the
// setting back.
SettingDecl KeySetting(const ActionInfo& action) {
    return SettingDecl{.key = std::string("keys.") + action.name,
                       .kind = SettingKind::Text,
                       .defaultValue = BindingName(action.defaultBinding),
                       .doc = std::string("Key or mouse button: ") + action.label + ".",
                       .binding = true};
}

// `min` and `max` stay at 0 and are not read for this kind; both booleans fit.
SettingDecl BoolSetting(std::string key, bool value, std::string doc) {
    return SettingDecl{.key = std::move(key),
                       .kind = SettingKind::Bool,
                       .defaultValue = value,
                       .doc = std::move(doc)};
}

// A scoped enum does not accept a bare true or false, so the call has to spell out which one it
// means.
enum class Secrecy { Public, Secret };

// `allowed` stays empty, which makes Fits accept any text, the empty one included. Secret changes
// what is shown: warnings and Describe print the mask in place of the value. Loading and saving
// treat it like other text.
SettingDecl TextSetting(std::string key, std::string value, std::string doc,
                        Secrecy secrecy = Secrecy::Public) {
    return SettingDecl{.key = std::move(key),
                       .kind = SettingKind::Text,
                       .defaultValue = std::move(value),
                       .doc = std::move(doc),
                       .secret = secrecy == Secrecy::Secret};
}

// `value` must be one of `allowed`, compared exactly and with case. Nothing checks this while the
// table is built, yet a default outside the list would be refused when Reset tries to set it.
SettingDecl ChoiceSetting(std::string key, std::string value, std::vector<std::string> allowed,
                          std::string doc) {
    return SettingDecl{.key = std::move(key),
                       .kind = SettingKind::Text,
                       .defaultValue = std::move(value),
                       .allowed = std::move(allowed),
                       .doc = std::move(doc)};
}

// Browsers on phones draw in software often enough that the picture should give way first.
#ifdef __EMSCRIPTEN__
constexpr bool kAutoRenderScale = true;
#else
// Only the default differs between the builds; the setting exists in both and the player can
// change it in either.
constexpr bool kAutoRenderScale = false;
#endif

// AdMob's public test units: real ids come from the player's or the build's settings file.
constexpr const char* kAdMobTest = "ca-app-pub-3940256099942544/";

// The order here is the order of a newly written file, of Describe and of the stored values. Keys
// must be unique, because FindSetting returns the first match and a second entry could not be
// reached by name. A key must also not be the group of another: with "audio" declared, an "audio"
// object in the file would be taken as that setting's value and not opened.
std::vector<SettingDecl> BuildTable() {
    std::vector<SettingDecl> table = {
        IntSetting("window.width", 1280, 320, 7680, "pixels", "Window width when not fullscreen."),
        IntSetting("window.height", 720, 240, 4320, "pixels", "Window height when not fullscreen."),
        BoolSetting("window.fullscreen", false, "Start in fullscreen on the current display."),
        BoolSetting("window.vsync", true, "Wait for the display refresh before showing a frame."),
        IntSetting("video.frame_cap", 60, 0, 240, "frames per second",
                   "Most frames drawn per second; 0 leaves it to vsync."),
        FloatSetting("video.fov", 60.0, 50.0, 100.0, "degrees",
                     "Vertical field of view in the walking scenes."),
        FloatSetting("video.ui_scale", 1.0, 0.8, 1.2, "factor", "Size of buttons and text."),
        FloatSetting("video.render_scale", 1.0, 0.5, 1.0, "fraction of the window",
                     "Share of the window's width and height the 3D scene is drawn at before it "
                     "is scaled up; the UI is drawn at full size."),
        BoolSetting("video.auto_render_scale", kAutoRenderScale,
                    "Lower the render scale while frames fall short of 60 per second and raise "
                    "it again, up to video.render_scale, when there is room."),
        FloatSetting("audio.master_volume", 1.0, 0.0, 1.0, "fraction of full",
                     "Loudness of everything."),
        FloatSetting("audio.music_volume", 0.7, 0.0, 1.0, "fraction of full", "Music loudness."),
        FloatSetting("audio.effects_volume", 1.0, 0.0, 1.0, "fraction of full",
                     "Sound effect loudness."),
        BoolSetting("audio.mute_unfocused", true,
                    "Silence the game while its window is not in front."),
        BoolSetting("input.invert_y", false, "Moving the mouse up looks down."),
        FloatSetting("input.gamepad_deadzone", 0.2, 0.0, 0.9, "fraction of stick travel",
                     "Stick movement around the centre that a gamepad ignores."),
        TextSetting("ads.admob.app_open_id", std::string(kAdMobTest) + "9257395921",
                    "AdMob app-open ad unit."),
        TextSetting("ads.admob.banner_id", std::string(kAdMobTest) + "6300978111",
                    "AdMob banner ad unit."),
        TextSetting("ads.admob.interstitial_id", std::string(kAdMobTest) + "1033173712",
                    "AdMob interstitial ad unit."),
        TextSetting("ads.admob.rewarded_id", std::string(kAdMobTest) + "5224354917",
                    "AdMob rewarded ad unit."),
        TextSetting("ads.applovin.sdk_key", "", "AppLovin SDK key; empty leaves AppLovin off.",
                    Secrecy::Secret),
        TextSetting("ads.applovin.interstitial_id", "applovin-interstitial-test",
                    "AppLovin interstitial ad unit."),
        TextSetting("ads.applovin.rewarded_id", "applovin-rewarded-test",
                    "AppLovin rewarded ad unit."),
        TextSetting("ads.kavra.game_id", "kavra-test-game", "Kavra game id."),
        TextSetting("ads.kavra.interstitial_placement", "Interstitial_Android",
                    "Kavra interstitial placement that the network serves."),
        TextSetting("ads.kavra.rewarded_placement", "Rewarded_Android",
                    "Kavra rewarded placement that the network serves."),
        IntSetting("ads.sim.seed", 1, 0, 2147483647, "",
                   "Seed of the simulated networks' fill decisions."),
        FloatSetting("ads.sim.load_seconds", 1.0, 0.0, 60.0, "seconds",
                     "How long a simulated network takes to answer a load."),
        FloatSetting("ads.sim.reward_seconds", 5.0, 0.0, 60.0, "seconds",
                     "Length of a simulated rewarded video: its reward is earned at the end."),
        FloatSetting("ads.sim.fill_rate.admob", 1.0, 0.0, 1.0, "fraction of loads",
                     "Share of simulated AdMob loads that get an ad."),
        FloatSetting("ads.sim.fill_rate.applovin", 1.0, 0.0, 1.0, "fraction of loads",
                     "Share of simulated AppLovin loads that get an ad."),
        FloatSetting("ads.sim.fill_rate.kavra", 1.0, 0.0, 1.0, "fraction of loads",
                     "Share of simulated Kavra loads that get an ad."),
        ChoiceSetting("ads.sim.failure.admob", "NoFill",
                      {"NoFill", "NetworkError", "InternalError", "InvalidRequest"},
                      "Error a simulated AdMob load without an ad reports."),
        ChoiceSetting("ads.sim.failure.applovin", "NO_FILL",
                      {"NO_FILL", "NETWORK_ERROR", "NETWORK_TIMEOUT", "INTERNAL_ERROR"},
                      "Error a simulated AppLovin load without an ad reports."),
        ChoiceSetting("ads.sim.failure.kavra", "NO_FILL",
                      {"NO_FILL", "INTERNAL_ERROR", "TIMEOUT", "UNKNOWN"},
                      "Error a simulated Kavra load without an ad reports."),
        BoolSetting("gameplay.damage_numbers", true,
                    "Damage numbers rise from where an arrow hits a creature."),
        BoolSetting("gameplay.trajectory_preview", false,
                    "A dotted arc shows where a drawn arrow will fly."),
        TextSetting("links.more_games_android", "", "Store page behind \"more games\" on Android."),
        TextSetting("links.more_games_ios", "", "Store page behind \"more games\" on iOS."),
        BoolSetting("dev.keys", false,
                    "Developer keys, such as the one that wipes the preferences store."),
    };
    // Adding an action is enough to give it a key setting, with no row to write here. For an
    // action named "jump" the key would be "keys.jump".
    for (const ActionInfo& action : Actions())
        table.push_back(KeySetting(action));
    // A second loop, so the gamepad settings follow all the key settings instead of alternating
    // with them. Actions without a default pad button get no setting, and BindingsFrom makes the
    // same test before it asks for one; the two must stay in step. The allowed names are the full
    // list of pad names, so a text outside it is refused on loading.
    for (const ActionInfo& action : Actions()) {
        if (action.defaultPad.IsSet())
            table.push_back(ChoiceSetting(std::string("pad.") + action.name,
                                          PadBindingName(action.defaultPad), PadBindingNames(),
                                          std::string("Gamepad button: ") + action.label + "."));
    }
    return table;
}

}  // namespace

const std::vector<SettingDecl>& DeclaredSettings() {
    // Built once, on the first call, and const from then on, so pointers from FindSetting and
    // positions from IndexOf stay valid. BuildTable must not call anything that comes back here,
    // because re-entering the initialisation of a local static is undefined behaviour.
    static const std::vector<SettingDecl> table = BuildTable();
    return table;
}

}  // namespace bb
