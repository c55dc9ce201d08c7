// Settings: validation, typed access, and reading/writing the player's settings.json.
#include "platform/app/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/input/KeyBindings.h"

namespace bb {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Turns the text of settings.json into checked values and back again. Loading starts from the
// declared defaults, and ApplyObject then walks the JSON, looks keys up in the declared table and
// stores what Fits accepts or Clamped can bring into range. Values are kept in table order, so
// IndexOf leads from a declaration to its value. Loading and Set both normalise what they store,
// which lets the typed getters read it directly. Save merges the values into the JSON already in
// the file, and WriteWhole puts the result in place.
constexpr const char* kMasked = "<secret>";
// Longer values in warnings are cut: a pasted blob would drown the message.
constexpr std::size_t kMaxShownValue = 40;

// Pointer subtraction gives the position, so `decl` must be a reference into the table itself, as
// FindSetting and the loops by reference provide. A copied SettingDecl would give a meaningless
// index.
std::size_t IndexOf(const SettingDecl& decl) {
    return static_cast<std::size_t>(&decl - DeclaredSettings().data());
}

// True when some declared key continues `key` with a dot. "audio" is a group because of
// "audio.master_volume"; "aud" is not, since the next character there is 'i'. The size test comes
// first so that the index after it stays inside the string.
bool IsGroup(std::string_view key) {
    const auto& table = DeclaredSettings();
    return std::any_of(table.begin(), table.end(), [&](const SettingDecl& d) {
        return d.key.size() > key.size() && d.key.compare(0, key.size(), key) == 0 &&
               d.key[key.size()] == '.';
    });
}

bool KindMatches(SettingKind kind, const SettingValue& value) {
    switch (kind) {
        case SettingKind::Int:
            return std::holds_alternative<std::int32_t>(value);
        case SettingKind::Float:
            return std::holds_alternative<double>(value) ||
                   std::holds_alternative<std::int32_t>(value);
        case SettingKind::Bool:
            return std::holds_alternative<bool>(value);
        case SettingKind::Text:
            return std::holds_alternative<std::string>(value);
    }
    return false;
}

// Stored values always hold the alternative of their kind, so getters need no conversion.
SettingValue Normalized(SettingKind kind, SettingValue value) {
    // A file that says 1 for a float setting arrives as an int32. Widening it here keeps
    // std::get<double> in GetFloat from throwing.
    if (kind == SettingKind::Float) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            return double(*i);
        }
    }
    return value;
}

// Integers beyond int32 become doubles, which an int setting then rejects like any non-integer.
std::optional<SettingValue> FromJson(const json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    // Unsigned is tested before integer because the library's is_number_integer is also true for
    // unsigned values, and one above the int64 range must not be read as signed.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u <= std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
            return std::int32_t(u);
        }
        return double(u);
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i >= std::numeric_limits<std::int32_t>::min() &&
            i <= std::numeric_limits<std::int32_t>::max()) {
            return std::int32_t(i);
        }
        return double(i);
    }
    if (value.is_number_float()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // Null, arrays and nested objects have no setting value; ApplyObject then treats them like a
    // value of the wrong kind.
    return std::nullopt;
}

std::string Shown(const json& value) {
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw while a warning is being built.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > kMaxShownValue) {
        text = text.substr(0, kMaxShownValue) + "...";
    }
    return text;
}

std::string ShownValue(const SettingDecl& decl, const SettingValue& value) {
    return decl.secret ? kMasked : FormatSettingValue(value);
}

std::string AllowedText(const SettingDecl& decl) {
    std::string text;
    for (const std::string& a : decl.allowed) {
        // `text` is empty only on the first pass, so the result reads: one of "NoFill",
        // "NetworkError", and so on.
        text += (text.empty() ? "one of " : ", ") + FormatSettingValue(a);
    }
    return text;
}

std::string RangeText(const SettingDecl& decl, const char* separator) {
    switch (decl.kind) {
        case SettingKind::Int:
            // The bounds are stored as double; going through int64 prints 7680 and not
            // 7680.000000.
            return std::to_string(std::int64_t(decl.min)) + separator +
                   std::to_string(std::int64_t(decl.max));
        case SettingKind::Float:
            return FormatSettingValue(decl.min) + separator + FormatSettingValue(decl.max);
        case SettingKind::Bool:
            return "";
        case SettingKind::Text:
            return AllowedText(decl);
    }
    return "";
}

std::string Expectation(const SettingDecl& decl) {
    switch (decl.kind) {
        case SettingKind::Int:
            return "must be an integer from " + RangeText(decl, " to ");
        case SettingKind::Float:
            return "must be a number from " + RangeText(decl, " to ");
        case SettingKind::Bool:
            return "must be true or false";
        case SettingKind::Text:
            // Tested before `allowed`, because a binding setting leaves that list empty and would
            // otherwise be described as plain text.
            if (decl.binding)
                return "must name a key or mouse button (such as \"E\", \"Space\", \"F11\" or "
                       "\"MouseRight\")";
            return decl.allowed.empty() ? "must be text in double quotes"
                                        : "must be " + AllowedText(decl);
    }
    return "is of an unknown kind";
}

// The one test of whether a value may be stored, shared by loading and by Set through
// CheckSettingValue. The kind is checked first, so the std::get calls below cannot meet the wrong
// alternative. Both range ends are accepted, and a NaN is refused because its comparisons are
// false.
bool Fits(const SettingDecl& decl, const SettingValue& value) {
    if (!KindMatches(decl.kind, value)) {
        return false;
    }
    switch (decl.kind) {
        case SettingKind::Int: {
            const std::int32_t i = std::get<std::int32_t>(value);
            return i >= decl.min && i <= decl.max;
        }
        case SettingKind::Float: {
            const auto* d = std::get_if<double>(&value);
            const double number = d ? *d : double(std::get<std::int32_t>(value));
            return number >= decl.min && number <= decl.max;
        }
        case SettingKind::Bool:
            return true;
        case SettingKind::Text:
            // The parser itself decides what a valid binding is, so a text accepted here is one
            // that BindingsFrom can turn into a binding.
            if (decl.binding)
                return ParseBinding(std::get<std::string>(value)).has_value();
            return decl.allowed.empty() ||
                   std::find(decl.allowed.begin(), decl.allowed.end(),
                             std::get<std::string>(value)) != decl.allowed.end();
    }
    return false;
}

// A number of the right kind outside the range, brought to the nearer end; nullopt otherwise.
std::optional<SettingValue> Clamped(const SettingDecl& decl, const SettingValue& value) {
    if (decl.kind == SettingKind::Int) {
        // A video.frame_cap of 500 becomes 240. The cast back loses nothing, since IntSetting
        // takes its bounds as int32.
        if (const auto* i = std::get_if<std::int32_t>(&value))
            return std::int32_t(std::clamp(double(*i), decl.min, decl.max));
    } else if (decl.kind == SettingKind::Float) {
        const auto* d = std::get_if<double>(&value);
        const auto* i = std::get_if<std::int32_t>(&value);
        if (d || i)
            return std::clamp(d ? *d : double(*i), decl.min, decl.max);
    }
    return std::nullopt;
}

// Recurses through groups and builds the dotted key in `prefix`: for {"audio": {"music_volume":
// 0.5}} the group "audio" gives the prefix "audio." and then the key "audio.music_volume". A flat
// "audio.music_volume" at the top finds the same declaration directly, and if both are present the
// later one in the file wins. `values` already holds the defaults, so an entry that is skipped
// keeps its default.
void ApplyObject(const json& object, const std::string& prefix, const std::string& where,
                 std::vector<SettingValue>& values) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string key = prefix + it.key();
        const json& raw = it.value();
        if (const SettingDecl* decl = FindSetting(key)) {
            const std::optional<SettingValue> value = FromJson(raw);
            if (value && !Fits(*decl, *value)) {
                // A window.width of 10000 is clamped to 7680. One of 3000000000 does not fit
                // int32, arrives as a double, gets no clamped value and falls through to the
                // default 1280.
                if (std::optional<SettingValue> clamped = Clamped(*decl, *value)) {
                    Log::Warning(where + ": '" + key + "' " + Expectation(*decl) + ", found " +
                                 Shown(raw) + "; clamped to " + FormatSettingValue(*clamped));
                    // Clamped returns an int32 for int settings and a double for float ones, so
                    // Normalized is not needed.
                    values[IndexOf(*decl)] = *clamped;
                    continue;
                }
            }
            if (!value || !Fits(*decl, *value)) {
                // A secret is masked here even when its entry has the wrong kind, such as a
                // number, and its default is left out of the message too.
                std::string message = where + ": '" + key + "' " + Expectation(*decl) + ", found " +
                                      (decl->secret ? kMasked : Shown(raw)) + "; using the default";
                if (!decl->secret)
                    message.append(" ").append(FormatSettingValue(decl->defaultValue));
                Log::Warning(message);
                continue;
            }
            values[IndexOf(*decl)] = Normalized(decl->kind, *value);
        } else if (IsGroup(key)) {
            if (raw.is_object()) {
                ApplyObject(raw, key + ".", where, values);
            } else {
                Log::Warning(where + ": '" + key +
                             "' must be an object holding its settings; ignored");
            }
        } else {
            // The value is not shown: it may be a secret under a misspelt key.
            Log::Warning(where + ": unknown setting '" + key + "' ignored");
        }
    }
}

bool ReadWholeFile(const fs::path& file, std::string& text) {
    // Binary mode keeps the bytes as they are in the file, with no line-end translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    // An empty file counts as read: inserting no characters sets the fail bit of `buffer`, not of
    // `in`, and the text is just empty.
    return !in.bad();
}

std::string DefaultFileText() {
    json root = json::object();
    for (const SettingDecl& decl : DeclaredSettings()) {
        json* node = &root;
        std::string_view rest = decl.key;
        // Each dot steps one level down, and operator[] creates a level that is not there yet.
        // "ads.sim.fill_rate.admob" goes through "ads", "sim" and "fill_rate", leaving "admob" in
        // `rest` as the name to write.
        for (std::size_t dot = rest.find('.'); dot != std::string_view::npos;
             dot = rest.find('.')) {
            node = &(*node)[std::string(rest.substr(0, dot))];
            rest.remove_prefix(dot + 1);
        }
        // Visiting the variant stores the held type, so numbers and booleans stay JSON numbers and
        // booleans instead of becoming strings.
        std::visit([&](const auto& v) { (*node)[std::string(rest)] = v; }, decl.defaultValue);
    }
    return root.dump(4) + "\n";
}

// Written beside the target and renamed, so a crash never leaves a half file that would then
// be reported as broken and kept forever. The error, or empty.
std::string WriteWhole(const fs::path& file, const std::string& text) {
    std::error_code ec;
    if (file.has_parent_path()) {
        // A failure here stays in `ec`, which skips the write and goes straight to the shared
        // error path.
        fs::create_directories(file.parent_path(), ec);
    }
    fs::path temp = file;
    temp += ".tmp";
    if (!ec) {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the check because buffered bytes may be written only now, so a full disk
        // can show up at this point. It must also come before the rename, which some systems
        // refuse for an open file.
        out.close();
        if (!out) {
            ec = std::make_error_code(std::errc::io_error);
        } else {
            fs::rename(temp, file, ec);
        }
    }
    if (ec) {
        // The cleanup has its own error code, so a failed remove cannot replace the error that is
        // returned.
        std::error_code ignored;
        fs::remove(temp, ignored);
        return ec.message();
    }
    return "";
}

void WriteDefaults(const fs::path& file, const std::string& where) {
    if (std::string error = WriteWhole(file, DefaultFileText()); !error.empty()) {
        Log::Warning(where + ": could not write the default settings (" + error + ")");
        return;
    }
    Log::Info(where + ": written with the defaults");
}

// The node a declared key lives at: a flat "a.b" entry where the file has one, else nested.
json& NodeFor(json& root, const std::string& key) {
    // Looked up as one literal name, dots included. Without this, Save would add a nested copy
    // beside the player's flat entry and the file would hold the setting twice.
    if (root.contains(key))
        return root[key];
    json* node = &root;
    std::string_view rest = key;
    for (std::size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        json& next = (*node)[std::string(rest.substr(0, dot))];
        if (!next.is_object())
            next = json::object();  // a group that held a non-object was warned about at load
        node = &next;
        rest.remove_prefix(dot + 1);
    }
    // The reference must be used before the next call: ordered_json keeps its members in a vector,
    // and a new member can move the others.
    return (*node)[std::string(rest)];
}

std::optional<std::string> NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace

// A linear search for an exact match. The pointer leads into the static table and stays valid for
// the whole run, which is also what IndexOf needs.
const SettingDecl* FindSetting(std::string_view key) {
    const auto& table = DeclaredSettings();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const SettingDecl& d) { return d.key == key; });
    return it == table.end() ? nullptr : &*it;
}

const char* SettingKindName(SettingKind kind) {
    switch (kind) {
        case SettingKind::Int:
            return "int";
        case SettingKind::Float:
            return "float";
        case SettingKind::Bool:
            return "bool";
        case SettingKind::Text:
            return "text";
    }
    return "?";
}

std::string FormatSettingValue(const SettingValue& value) {
    // Going through JSON gives the spelling used in the file: 0.7 stays 0.7, and the text E comes
    // out as "E" with its quotes. Invalid UTF-8 is replaced instead of throwing.
    return std::visit(
        [](const auto& v) { return json(v).dump(-1, ' ', false, json::error_handler_t::replace); },
        value);
}

std::string CheckSettingValue(const SettingDecl& decl, const SettingValue& value) {
    return Fits(decl, value) ? "" : Expectation(decl);
}

std::filesystem::path ResolveConfigDir(const std::optional<std::string>& cliOverride) {
    if (cliOverride && !cliOverride->empty()) {
        return *cliOverride;
    }
    if (auto dir = NonEmptyEnv("BLOCKBOW_CONFIG_DIR")) {
        return *dir;
    }
    // The base-directory convention says a relative XDG_CONFIG_HOME is to be ignored.
    if (auto xdg = NonEmptyEnv("XDG_CONFIG_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / "blockbow";
    }
    if (auto home = NonEmptyEnv("HOME")) {
        return fs::path(*home) / ".config" / "blockbow";
    }
    Log::Warning("settings: neither HOME nor XDG_CONFIG_HOME is set; using ./.config/blockbow");
    return fs::path(".config") / "blockbow";
}

Settings::Settings() {
    // One value per declaration, in table order, which sets up the shared index that the other
    // methods depend on.
    for (const SettingDecl& decl : DeclaredSettings()) {
        values_.push_back(decl.defaultValue);
    }
}

Settings Settings::Load(const std::filesystem::path& file, IfMissing missing) {
    const std::string where = "settings file " + file.string();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // A missing file can set `ec` as well, so the type is checked too; other failures, such as a
    // folder that may not be searched, end here with the defaults.
    if (ec && status.type() != fs::file_type::not_found) {
        Log::Warning(where + ": cannot be checked (" + ec.message() + "); using the defaults");
        return Settings();
    }
    if (!fs::exists(status)) {
        if (missing == IfMissing::WriteDefaults)
            WriteDefaults(file, where);
        return Settings();
    }
    // Checked before opening, since a folder or a device is not something to read as text.
    if (!fs::is_regular_file(status)) {
        Log::Error(where + (fs::is_directory(status) ? ": is a folder" : ": is not a plain file") +
                   ", not a settings file; using the defaults for every setting");
        return Settings();
    }
    // The size is checked before any content is loaded. If it cannot be found out, the read below
    // goes ahead and reports its own failure.
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > kMaxFileBytes) {
        Log::Error(where + ": is " + std::to_string(size) + " bytes, more than a settings file's " +
                   std::to_string(kMaxFileBytes) + "; using the defaults for every setting");
        return Settings();
    }
    std::string text;
    if (!ReadWholeFile(file, text)) {
        Log::Warning(where + ": cannot be read; using the defaults");
        return Settings();
    }
    return FromText(text, where);
}

void Settings::WriteDefaultsIfMissing(const std::filesystem::path& file) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone counts as something
    // present and is left alone.
    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found)
        WriteDefaults(file, "settings file " + file.string());
}

Settings Settings::FromText(const std::string& text, const std::string& where) {
    // Holds the defaults from the start, so the early returns below hand back a complete set.
    Settings settings;
    json root;
    if (auto fault = ParseJson(text, root)) {
        Log::Error(where + ": not valid JSON at line " + std::to_string(fault->line) + ", column " +
                   std::to_string(fault->column) + " (" + fault->reason +
                   "); using the defaults for every setting");
        return settings;
    }
    if (!root.is_object()) {
        Log::Error(where + ": must hold one JSON object { ... }; using the defaults");
        return settings;
    }
    ApplyObject(root, "", where, settings.values_);
    return settings;
}

bool Settings::Save(const std::filesystem::path& file) const {
    const std::string where = "settings file " + file.string();
    json root = json::object();
    std::string text;
    std::error_code ec;
    if (fs::exists(file, ec) && ReadWholeFile(file, text)) {
        // With exceptions off, a syntax error gives a discarded value. That is not an object, so
        // broken JSON and valid JSON of another shape, such as an array, take the same branch.
        root = json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (!root.is_object()) {
            fs::path kept = file;
            kept += ".broken";
            fs::rename(file, kept, ec);
            Log::Warning(where + ": not a settings object; kept as " + kept.string() +
                         " and written anew");
            // Starts again from an empty object; a discarded or array root could not take the
            // named members added below.
            root = json::object();
        }
    }
    // Values that equal their defaults are written as well, so a saved file lists the full table.
    // Members that no declaration names stay in `root` as they were.
    for (const SettingDecl& decl : DeclaredSettings()) {
        json& node = NodeFor(root, decl.key);
        std::visit([&](const auto& v) { node = v; }, values_[IndexOf(decl)]);
    }
    if (std::string error = WriteWhole(file, root.dump(4) + "\n"); !error.empty()) {
        Log::Warning(where + ": could not save the settings (" + error + ")");
        return false;
    }
    return true;
}

namespace {
// A function-local static is built on first use, so the declared table it needs is ready however
// early the first call comes.
Settings& CurrentSlot() {
    static Settings current;
    return current;
}
}  // namespace

const Settings& Settings::Current() {
    return CurrentSlot();
}
void Settings::SetCurrent(Settings settings) {
    // Assigned in place, so a reference from Current() stays valid and sees the new values. A
    // reference obtained from GetText does not: the old strings are replaced and it has to be
    // fetched again.
    CurrentSlot() = std::move(settings);
}

// Shared lookup of the typed getters. Checking the declared kind is enough for their std::get,
// because stored values hold the alternative of that kind; `getter` only names the caller in the
// log.
const SettingValue* Settings::Find(std::string_view key, SettingKind kind,
                                   const char* getter) const {
    const SettingDecl* decl = FindSetting(key);
    if (decl == nullptr) {
        Log::Error(std::string("settings: ") + getter + "(\"" + std::string(key) +
                   "\"): no such setting");
        return nullptr;
    }
    if (decl->kind != kind) {
        Log::Error(std::string("settings: ") + getter + "(\"" + std::string(key) +
                   "\"): the setting is a " + SettingKindName(decl->kind));
        return nullptr;
    }
    return &values_[IndexOf(*decl)];
}

std::int32_t Settings::GetInt(std::string_view key) const {
    const SettingValue* v = Find(key, SettingKind::Int, "GetInt");
    return v ? std::get<std::int32_t>(*v) : 0;
}

float Settings::GetFloat(std::string_view key) const {
    const SettingValue* v = Find(key, SettingKind::Float, "GetFloat");
    return v ? static_cast<float>(std::get<double>(*v)) : 0.0f;
}

bool Settings::GetBool(std::string_view key) const {
    const SettingValue* v = Find(key, SettingKind::Bool, "GetBool");
    return v ? std::get<bool>(*v) : false;
}

const std::string& Settings::GetText(std::string_view key) const {
    // Static, so the reference returned for a failed lookup outlives the call.
    static const std::string empty;
    const SettingValue* v = Find(key, SettingKind::Text, "GetText");
    return v ? std::get<std::string>(*v) : empty;
}

const SettingValue* Settings::ValueOf(std::string_view key) const {
    const SettingDecl* decl = FindSetting(key);
    if (decl == nullptr) {
        Log::Error("settings: ValueOf(\"" + std::string(key) + "\"): no such setting");
        return nullptr;
    }
    return &values_[IndexOf(*decl)];
}

bool Settings::Set(std::string_view key, SettingValue value) {
    const SettingDecl* decl = FindSetting(key);
    if (decl == nullptr) {
        Log::Error("settings: Set(\"" + std::string(key) + "\"): no such setting");
        return false;
    }
    // Checked apart from the range so that a wrong kind is logged as an error in the calling code,
    // while a bad value only gives a warning. An int for a float setting passes.
    if (!KindMatches(decl->kind, value)) {
        Log::Error("settings: Set(\"" + decl->key + "\"): the setting is a " +
                   SettingKindName(decl->kind));
        return false;
    }
    if (std::string problem = CheckSettingValue(*decl, value); !problem.empty()) {
        Log::Warning("settings: cannot set '" + decl->key + "': " + problem + ", found " +
                     ShownValue(*decl, value));
        return false;
    }
    // Setting "video.ui_scale" to the int 1 stores 1.0, so it compares equal to a stored 1.0 and
    // LiveSettings::Set can tell that nothing changed.
    values_[IndexOf(*decl)] = Normalized(decl->kind, std::move(value));
    return true;
}

std::string Settings::Describe() const {
    std::string text;
    for (const SettingDecl& decl : DeclaredSettings()) {
        std::string about = SettingKindName(decl.kind);
        // Empty for booleans and for free text, which then show only their kind. A full line
        // reads: window.width = 1280  (int 320..7680, pixels).
        if (std::string range = RangeText(decl, ".."); !range.empty()) {
            about += " " + range;
        }
        if (!decl.unit.empty()) {
            about += ", " + decl.unit;
        }
        if (decl.secret) {
            about += ", secret";
        }
        text += decl.key + " = " + ShownValue(decl, values_[IndexOf(decl)]) + "  (" + about + ")\n";
    }
    return text;
}

}  // namespace bb
