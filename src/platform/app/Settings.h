// The engine settings file: every non-gameplay setting declared once, read from a player-editable
// JSON file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bb {

enum class SettingKind { Int, Float, Bool, Text };

/// A setting's value. Floats are held as double so the file shows 0.7, not 0.699999988.
using SettingValue = std::variant<bool, std::int32_t, double, std::string>;

/// One declared setting: the single place for its key, kind, default, range and meaning.
struct SettingDecl {
    std::string key{};  ///< dotted; each part is one level of nesting in the file
    SettingKind kind = SettingKind::Int;
    SettingValue defaultValue{};
    double min = 0.0;  ///< inclusive; int and float only
    double max = 0.0;
    std::vector<std::string> allowed{};  ///< text only; empty means any text
    std::string unit{};
    std::string doc{};
    bool secret = false;  ///< never logged, never shown
    /// Text only: names a key or mouse button ("E", "Space", "MouseRight").
    bool binding = false;
};

/// The declared table, in the order the file and Describe() list it.
const std::vector<SettingDecl>& DeclaredSettings();
/// The declaration for a key, or nullptr when the key is not declared.
const SettingDecl* FindSetting(std::string_view key);
const char* SettingKindName(SettingKind kind);
/// The value as it is written in the file (strings quoted and escaped).
std::string FormatSettingValue(const SettingValue& value);
/// Why the value does not fit the declaration ("must be an integer from 320 to 7680"), or empty
/// when it fits. An int is accepted for a float setting.
std::string CheckSettingValue(const SettingDecl& decl, const SettingValue& value);

/// The folder holding settings.json: the caller's override (--config-dir), else
/// BLOCKBOW_CONFIG_DIR, else $XDG_CONFIG_HOME/blockbow, else $HOME/.config/blockbow. Empty values
/// count as unset.
std::filesystem::path ResolveConfigDir(const std::optional<std::string>& cliOverride);

/// A full set of setting values; a default-constructed one holds the declared defaults.
class Settings {
  public:
    static constexpr const char* kFileName = "settings.json";

    Settings();

    enum class IfMissing { WriteDefaults, Leave };
    /// Reads the file. Missing: defaults, and (unless `Leave`) the file is written out for the
    /// player to edit. Malformed: one error, all defaults, the file left as it is. A bad or
    /// unknown entry: one warning naming the file and key; a number out of range is clamped into
    /// it, an entry of the wrong kind keeps its default, the others apply.
    /// A folder or a file over kMaxFileBytes: one error, all defaults.
    static Settings Load(const std::filesystem::path& file,
                         IfMissing missing = IfMissing::WriteDefaults);
    /// Writes the defaults for the player to edit where no file (nor anything else) is yet.
    static void WriteDefaultsIfMissing(const std::filesystem::path& file);
    /// The same rules over text already read; `where` starts every message.
    static Settings FromText(const std::string& text, const std::string& where);
    /// Far above any real settings file; a larger one is not read at all.
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

    /// Writes every declared setting into the file, keeping what else it holds (unknown keys,
    /// flat "a.b" keys stay where they are). A file that is not valid JSON is kept beside it as
    /// settings.json.broken. Written whole or not at all; false (warned) when it cannot be.
    bool Save(const std::filesystem::path& file) const;

    /// The process-wide settings (defaults until SetCurrent). Main thread only.
    static const Settings& Current();
    static void SetCurrent(Settings settings);

    // An undeclared key or a wrong kind is a programming error: logged, and the zero value
    // returned.
    std::int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    const std::string& GetText(std::string_view key) const;
    /// Any declared setting's value; nullptr (logged) for an undeclared key.
    const SettingValue* ValueOf(std::string_view key) const;

    /// For tests and command-line overrides. Returns false (logged, value unchanged) when the key
    /// is undeclared, the kind is wrong or the value is out of range.
    bool Set(std::string_view key, SettingValue value);

    /// One line per setting, "key = value  (kind, range, unit)", secrets masked.
    std::string Describe() const;

    bool operator==(const Settings& other) const = default;

  private:
    const SettingValue* Find(std::string_view key, SettingKind kind, const char* getter) const;

    std::vector<SettingValue> values_;  // parallel to DeclaredSettings()
};

}  // namespace bb
