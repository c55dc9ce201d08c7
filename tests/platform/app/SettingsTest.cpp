// Settings: declared defaults, reading and writing the file, bad data, secrets, folder lookup, doc.
#include "platform/app/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "BuildPaths.h"
#include "platform/core/Log.h"
#include "support/TempDir.h"

namespace bb {
namespace {

namespace fs = std::filesystem;

// Exercises the settings from the declared table to the file on disk and back. Most file tests
// follow one path: write some text, load it under a LogCapture, then compare the settings, the
// logged lines and the bytes left in the file. The comparison is often with a whole Settings
// object, so a change to an unrelated key fails the test too. Later tests cover keeping a secret
// out of the log, the order in which the settings folder is looked up, and a Markdown table that
// must match the declared one. Log echo and environment variables are process-wide, so tests that
// change them restore them.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Lets a test pin how serious the logged lines are without depending on their wording or order.
int CountLevel(const LogCapture& capture, LogLevel level) {
    int count = 0;
    for (const LogLine& line : capture.Lines()) {
        count += line.level == level ? 1 : 0;
    }
    return count;
}

// Gives each test a settings path in a new temporary folder, as GoogleTest builds a fresh fixture
// object per test. The file does not exist until a test writes it, so the first Load can also be
// tested on a missing file. Echo to stderr is off meanwhile because many of these tests provoke
// warnings on purpose.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        dir_ = scratch_.Path();
        file_ = dir_ / Settings::kFileName;
    }
    void TearDown() override { Log::SetEchoToStderr(true); }
    // Replaces the whole file. The temporary stream is closed when the statement ends, so a Load
    // on the next line sees all of the text.
    void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

    test::TempDir scratch_{"settings"};
    fs::path dir_;
    fs::path file_;
};

TEST(Settings, DefaultConstructedHoldsEveryDeclaredDefault) {
    Log::SetEchoToStderr(false);
    LogCapture capture;
    const Settings settings;
    for (const SettingDecl& decl : DeclaredSettings()) {
        SCOPED_TRACE(decl.key);
        switch (decl.kind) {
            case SettingKind::Int:
                EXPECT_EQ(settings.GetInt(decl.key), std::get<std::int32_t>(decl.defaultValue));
                break;
            case SettingKind::Float:
                // The table holds a double while GetFloat returns a float, so a default such as
                // 0.7 is compared within float precision and not exactly.
                EXPECT_FLOAT_EQ(settings.GetFloat(decl.key), std::get<double>(decl.defaultValue));
                break;
            case SettingKind::Bool:
                EXPECT_EQ(settings.GetBool(decl.key), std::get<bool>(decl.defaultValue));
                break;
            case SettingKind::Text:
                EXPECT_EQ(settings.GetText(decl.key), std::get<std::string>(decl.defaultValue));
                break;
        }
        // CheckSettingValue returns an empty string for an accepted value. This catches a table
        // row whose default breaks its own limits.
        EXPECT_EQ(CheckSettingValue(decl, decl.defaultValue), "") << "default out of its range";
    }
    // The getters log on misuse, so silence shows that each kind in the table was read with its
    // matching getter.
    EXPECT_TRUE(capture.Lines().empty());
    Log::SetEchoToStderr(true);
}

TEST(Settings, SetCurrentInstallsTheProcessWideSettings) {
    Settings changed;
    ASSERT_TRUE(changed.Set("window.width", 1920));
    Settings::SetCurrent(changed);
    EXPECT_EQ(Settings::Current().GetInt("window.width"), 1920);
    // The installed settings are shared by the whole process, so the defaults go back in before
    // other tests run.
    Settings::SetCurrent(Settings());
    EXPECT_TRUE(Settings::Current() == Settings());
}

TEST(Settings, MisusedGettersLogAnErrorAndReturnZero) {
    Log::SetEchoToStderr(false);
    LogCapture capture;
    const Settings settings;
    EXPECT_EQ(settings.GetInt("window.widht"), 0);
    EXPECT_EQ(settings.GetInt("audio.music_volume"), 0);
    // Reading is stricter than writing: GetFloat on an integer setting is a misuse, although Set
    // accepts an integer for a float setting.
    EXPECT_EQ(settings.GetFloat("window.width"), 0.0f);
    EXPECT_FALSE(settings.GetBool("window.width"));
    EXPECT_EQ(settings.GetText("window.vsync"), "");
    // One error for each of the five calls above: one misspelt key and four getters of the wrong
    // kind.
    EXPECT_EQ(CountLevel(capture, LogLevel::Error), 5);
    EXPECT_TRUE(capture.Contains("settings: GetInt(\"window.widht\"): no such setting"));
    EXPECT_TRUE(capture.Contains("settings: GetText(\"window.vsync\"): the setting is a bool"));
    Log::SetEchoToStderr(true);
}

TEST(Settings, SetChecksKindAndRangeAndKeepsTheOldValueOnRefusal) {
    Log::SetEchoToStderr(false);
    LogCapture capture;
    Settings settings;
    EXPECT_TRUE(settings.Set("window.width", 1920));
    EXPECT_TRUE(settings.Set("audio.music_volume", 0));  // an int where a float is expected
    EXPECT_TRUE(settings.Set("ads.kavra.game_id", std::string("game-7")));
    EXPECT_TRUE(settings.Set("dev.keys", true));
    // Checked before the refusals start, so the accepted calls are shown to be silent, including
    // the one that turned an integer into a float.
    EXPECT_TRUE(capture.Lines().empty());

    // Set refuses a number outside the range and does not clamp it. Load treats the same mistake
    // in a file differently, as the table of bad entries further down shows.
    EXPECT_FALSE(settings.Set("window.width", 99999));
    EXPECT_TRUE(capture.ContainsPart("'window.width': must be an integer from 320 to 7680"));
    EXPECT_FALSE(settings.Set("window.width", 0.5));
    EXPECT_FALSE(settings.Set("dev.keys", 1));
    EXPECT_FALSE(settings.Set("no.such.key", 1));
    // The four refused calls give four lines, one warning and three errors.
    EXPECT_EQ(CountLevel(capture, LogLevel::Warning), 1);
    EXPECT_EQ(CountLevel(capture, LogLevel::Error), 3);

    // 1920 has survived two refused calls, 99999 for its range and 0.5 for its kind.
    EXPECT_EQ(settings.GetInt("window.width"), 1920);
    EXPECT_EQ(settings.GetFloat("audio.music_volume"), 0.0f);
    EXPECT_EQ(settings.GetText("ads.kavra.game_id"), "game-7");
    EXPECT_TRUE(settings.GetBool("dev.keys"));
    Log::SetEchoToStderr(true);
}

TEST(Settings, AllowedValuesRestrictText) {
    // The declaration is built by hand because CheckSettingValue looks only at the one it is
    // given; this key need not be in the declared table.
    SettingDecl mode;
    mode.key = "render.mode";
    mode.kind = SettingKind::Text;
    mode.defaultValue = std::string("fast");
    mode.allowed = {"fast", "safe"};
    EXPECT_EQ(CheckSettingValue(mode, std::string("safe")), "");
    EXPECT_EQ(CheckSettingValue(mode, std::string("slow")), "must be one of \"fast\", \"safe\"");
    // A value of the wrong kind gets the same list of choices, which tells the user more than a
    // complaint about its type.
    EXPECT_EQ(CheckSettingValue(mode, 3), "must be one of \"fast\", \"safe\"");
}

TEST_F(SettingsFile, ValidValuesApplyWithoutComplaint) {
    // Several values sit on an edge: 7680 is the largest width allowed, and effects_volume is a
    // bare integer 0 where a float is declared.
    const std::string text = R"({
        "window": {"width": 7680, "height": 240, "fullscreen": true, "vsync": false},
        "audio": {"music_volume": 0.25, "effects_volume": 0},
        "ads": {"applovin": {"sdk_key": "key-123"}, "kavra": {"game_id": "g-42"}},
        "links": {"more_games_ios": "https://example.com/ios"},
        "dev": {"keys": true}
    })";
    Write(text);
    LogCapture capture;
    const Settings settings = Settings::Load(file_);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(settings.GetInt("window.width"), 7680);
    EXPECT_EQ(settings.GetInt("window.height"), 240);
    EXPECT_TRUE(settings.GetBool("window.fullscreen"));
    EXPECT_FALSE(settings.GetBool("window.vsync"));
    EXPECT_FLOAT_EQ(settings.GetFloat("audio.music_volume"), 0.25f);
    EXPECT_EQ(settings.GetFloat("audio.effects_volume"), 0.0f);
    EXPECT_EQ(settings.GetText("ads.applovin.sdk_key"), "key-123");
    EXPECT_EQ(settings.GetText("ads.kavra.game_id"), "g-42");
    EXPECT_EQ(settings.GetText("links.more_games_ios"), "https://example.com/ios");
    EXPECT_TRUE(settings.GetBool("dev.keys"));
    // A key the file leaves out keeps its default, and no line is logged about it.
    EXPECT_EQ(settings.GetText("ads.admob.banner_id"), Settings().GetText("ads.admob.banner_id"));
    // Loading a good file must not rewrite it, so the user's own layout stays as typed.
    EXPECT_EQ(ReadText(file_), text);
}

// A number out of its range is clamped into it; any other bad entry falls back to its default.
TEST_F(SettingsFile, BadEntryWarnsWithFileAndKeyAndOnlyThatEntryFallsBackOrIsClamped) {
    struct Case {
        const char* entry;  // sits beside "dev": {"keys": true}, which must still apply
        const char* key;
        const char* message;
        // Left empty when the entry is expected to fall back to its default; otherwise the limit
        // that the loaded value must equal.
        std::optional<SettingValue> clamped = std::nullopt;
    };
    // 4294968576 is 2^32 + 1280, so cutting it to 32 bits would give 1280, a valid width. It must
    // be reported with its full digits and fall back to the default, while 2147483647 still fits
    // an int32 and is clamped to 4320. A string, a fraction, null or an object cannot be clamped
    // and falls back as well.
    const Case cases[] = {
        {R"("window": {"width": 319})", "window.width",
         "'window.width' must be an integer from 320 to 7680, found 319; clamped to 320",
         std::int32_t(320)},
        {R"("window": {"width": -1})", "window.width", "clamped to 320", std::int32_t(320)},
        {R"("window": {"height": 2147483647})", "window.height",
         "found 2147483647; clamped to 4320", std::int32_t(4320)},
        {R"("audio": {"music_volume": 1.5})", "audio.music_volume",
         "'audio.music_volume' must be a number from 0.0 to 1.0, found 1.5; clamped to 1.0", 1.0},
        {R"("audio": {"effects_volume": -0.01})", "audio.effects_volume", "clamped to 0.0", 0.0},
        {R"("video": {"fov": 200})", "video.fov", "clamped to 100.0", 100.0},
        {R"("video": {"frame_cap": 1000})", "video.frame_cap", "clamped to 240", std::int32_t(240)},
        {R"("window": {"width": "wide"})", "window.width",
         "'window.width' must be an integer from 320 to 7680, found \"wide\"; using the default "
         "1280"},
        {R"("window": {"width": 4294968576})", "window.width", "found 4294968576"},
        {R"("window": {"width": 1280.5})", "window.width", "must be an integer"},
        {R"("window": {"height": null})", "window.height", "must be an integer"},
        {R"("window": {"fullscreen": 1})", "window.fullscreen", "must be true or false, found 1"},
        {R"("audio": {"music_volume": {"level": 1}})", "audio.music_volume",
         "'audio.music_volume' must be a number from 0.0 to 1.0, found {\"level\":1}; using the "
         "default 0.7"},
        {R"("keys": {"jump": "Banana"})", "keys.jump",
         "must name a key or mouse button (such as \"E\", \"Space\", \"F11\" or "
         "\"MouseRight\"), found \"Banana\"; using the default \"Space\""},
        {R"("keys": {"pause": 27})", "keys.pause", "must name a key"},
        {R"("ads": {"kavra": {"game_id": 42}})", "ads.kavra.game_id",
         "must be text in double quotes, found 42"},
        {R"("window": 5)", "'window'", "must be an object holding its settings"},
        {R"("window": {"widht": 1920})", "window.widht", "unknown setting 'window.widht' ignored"},
        {R"("sound": {"volume": 1})", "'sound'", "unknown setting 'sound' ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Starts from the defaults and adds only what should survive: the good dev.keys entry and,
        // where there is one, the clamped value.
        Settings expected;
        ASSERT_TRUE(expected.Set("dev.keys", true));
        if (c.clamped) {
            ASSERT_TRUE(expected.Set(c.key, *c.clamped));
        }
        // For the first case this gives {"window": {"width": 319}, "dev": {"keys": true}}. The
        // good entry comes after the bad one, so a loader that stopped at the first problem would
        // be caught.
        Write(std::string("{") + c.entry + R"(, "dev": {"keys": true}})");
        LogCapture capture;
        const Settings settings = Settings::Load(file_);
        // ASSERT and not EXPECT, because the next line indexes the first entry. Exactly one line
        // also means that the bad entry is not reported twice.
        ASSERT_EQ(capture.Lines().size(), 1u);
        const LogLine& line = capture.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_NE(line.text.find("settings file " + file_.string() + ": "), std::string::npos)
            << line.text;
        EXPECT_NE(line.text.find(c.key), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(c.message), std::string::npos) << line.text;
        EXPECT_TRUE(settings == expected) << settings.Describe();
    }
}

TEST_F(SettingsFile, SavingKeepsWhatElseTheFileHoldsAndReadsBackEqual) {
    // The width is written as one flat dotted key and the volume in nested form, so saving has to
    // cope with both layouts in one file. `surround` and `my_notes` are entries that the settings
    // do not declare.
    Write(R"({
    "window.width": 1600,
    "audio": {"music_volume": 0.2, "surround": true},
    "my_notes": "keep me"
})");
    Settings settings = Settings::Load(file_);
    ASSERT_TRUE(settings.Set("window.width", std::int32_t(1024)));
    ASSERT_TRUE(settings.Set("audio.music_volume", 0.5));
    ASSERT_TRUE(settings.Set("keys.jump", std::string("J")));
    ASSERT_TRUE(settings.Save(file_));
    const auto saved = nlohmann::json::parse(ReadText(file_));
    EXPECT_EQ(saved["window.width"], 1024) << "a flat key is changed where it stands";
    // A second, nested copy of the width would leave two values for one setting in the file.
    EXPECT_FALSE(saved.contains("window") && saved["window"].contains("width"));
    // 0.5 is exact in binary, so plain equality holds after the trip through text.
    EXPECT_EQ(saved["audio"]["music_volume"], 0.5);
    EXPECT_EQ(saved["audio"]["surround"], true);
    EXPECT_EQ(saved["my_notes"], "keep me");
    EXPECT_EQ(saved["keys"]["jump"], "J");
    LogCapture capture;
    EXPECT_TRUE(Settings::Load(file_) == settings);
    // No temporary file may remain beside the settings after a successful save.
    EXPECT_FALSE(fs::exists(file_.string() + ".tmp"));
}

TEST_F(SettingsFile, SavingOverABrokenFileKeepsItBeside) {
    Write("{ \"window\": ");
    Settings settings;
    ASSERT_TRUE(settings.Set("video.fov", 75.0));
    LogCapture capture;
    ASSERT_TRUE(settings.Save(file_));
    // Save cannot merge into text it cannot parse, so the old bytes are kept under an added suffix
    // before the new file takes the name. The user can still recover what was typed there.
    EXPECT_EQ(ReadText(file_.string() + ".broken"), "{ \"window\": ");
    EXPECT_EQ(CountLevel(capture, LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(Settings::Load(file_).GetFloat("video.fov"), 75.0f);
}

TEST_F(SettingsFile, MalformedJsonIsOneErrorWithLineAndColumnAndTheFileIsKept) {
    struct Case {
        std::string text;
        const char* position;
    };
    const Case cases[] = {
        {"{\n    \"window\": {\n        \"width\": 1920,\n    }\n}\n", "line 4, column 5"},
        {R"({"window": {"width": 12O0}})", "line 1, column 24"},
        // Columns count characters: the two-byte e-acute is one.
        {"{\"links\": {\"more_games_ios\": \"\xC3\xA9\", x}}", "line 1, column 35"},
        {"{\n  \"dev\": {\"keys\": true}\n", "line 3, column 1"},
        {"", "line 1, column 1"},
        // A number beyond a double once aborted every start.
        {R"({"audio": {"music_volume": 1e400}})", "line 1, column 28 (a number out of range"},
        {std::string(300, '[') + std::string(300, ']'), "line 1, column 257 (nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write(c.text);
        LogCapture capture;
        const Settings settings = Settings::Load(file_);
        ASSERT_EQ(capture.Lines().size(), 1u);
        const LogLine& line = capture.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(
            line.text.find("settings file " + file_.string() + ": not valid JSON at " + c.position),
            std::string::npos)
            << line.text;
        // Nothing is taken from a file that does not parse. The case that lacks its last brace has
        // a complete "keys": true in it, yet the result is still all defaults.
        EXPECT_TRUE(settings == Settings());
        // Unlike a missing file, a broken one is not replaced with defaults, so the user can
        // repair it.
        EXPECT_EQ(ReadText(file_), c.text);
    }

    // This parses as JSON, but its root is an array and not an object, which also counts as an
    // error for the whole file.
    Write("[1, 2]");
    LogCapture capture;
    EXPECT_TRUE(Settings::Load(file_) == Settings());
    EXPECT_EQ(CountLevel(capture, LogLevel::Error), 1);
    EXPECT_EQ(ReadText(file_), "[1, 2]");
}

TEST_F(SettingsFile, AFolderOrAnOversizedFileIsOneErrorAndLeftAsItIs) {
    // Creates a folder at the very path where the settings file is expected.
    fs::create_directories(file_);
    {
        LogCapture capture;
        EXPECT_TRUE(Settings::Load(file_) == Settings());
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_NE(capture.Lines()[0].text.find("settings file " + file_.string() + ": is a folder"),
                  std::string::npos)
            << capture.Lines()[0].text;
        EXPECT_TRUE(fs::is_directory(file_));
    }
    // The empty folder has to go first, or the oversized file could not be created under the same
    // name.
    fs::remove(file_);
    // Valid JSON, but no settings file is this large: it is not read into memory.
    Write("{\"audio\": {}" + std::string(Settings::kMaxFileBytes, ' ') + "}");
    LogCapture capture;
    EXPECT_TRUE(Settings::Load(file_) == Settings());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(capture.Lines()[0].text.find("more than a settings file's 1048576"),
              std::string::npos)
        << capture.Lines()[0].text;
    // The padding alone reaches the limit; the 12 characters before it and the closing brace add
    // 13 more. An unchanged size shows that the file was neither cut nor replaced.
    EXPECT_EQ(fs::file_size(file_), Settings::kMaxFileBytes + 13);
}

TEST_F(SettingsFile, MissingFileIsWrittenWithEveryDefaultAndReadsBackEqual) {
    // Neither parent folder exists yet, so Load has to create both before it can write the file.
    const fs::path file = dir_ / "new" / "deeper" / Settings::kFileName;
    {
        LogCapture capture;
        EXPECT_TRUE(Settings::Load(file) == Settings());
        // A first start is normal and must not look like a problem; lines of other levels are
        // allowed.
        EXPECT_EQ(CountLevel(capture, LogLevel::Warning) + CountLevel(capture, LogLevel::Error), 0);
    }
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(fs::path(file.string() + ".tmp")));

    const std::string text = ReadText(file);
    // Pins the four-space indent and the order of the keys. nlohmann's plain json type sorts its
    // keys, which would put "ads" ahead of "window", so the writer has to keep an order of its
    // own.
    EXPECT_NE(text.find("{\n    \"window\": {\n        \"width\": 1280,"), std::string::npos)
        << text;
    const nlohmann::json written = nlohmann::json::parse(text);
    for (const SettingDecl& decl : DeclaredSettings()) {
        std::string pointer = "/" + decl.key;
        // Turns a dotted key into a JSON pointer: "window.width" becomes "/window/width", which
        // also proves that the file is written nested and not with flat keys.
        std::replace(pointer.begin(), pointer.end(), '.', '/');
        SCOPED_TRACE(pointer);
        ASSERT_TRUE(written.contains(nlohmann::json::json_pointer(pointer)));
        // Compared as text, so the form written to the file and the form FormatSettingValue prints
        // must agree, including the quotes around strings.
        EXPECT_EQ(written.at(nlohmann::json::json_pointer(pointer)).dump(),
                  FormatSettingValue(decl.defaultValue));
    }

    LogCapture capture;
    EXPECT_TRUE(Settings::Load(file) == Settings());
    // A file made of defaults must load without a single complaint, or a new user would be warned
    // about something they never wrote.
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(ReadText(file), text);
}

TEST_F(SettingsFile, FailingToWriteTheDefaultsIsOneWarning) {
    Write("not a folder");
    // The parent of this path is a regular file, so no folder can be created there and the write
    // must fail.
    const fs::path file = file_ / Settings::kFileName;  // below a regular file
    LogCapture capture;
    // A failed write does not spoil the result: the caller still gets usable defaults.
    EXPECT_TRUE(Settings::Load(file) == Settings());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(capture.ContainsPart("settings file " + file.string() +
                                     ": could not write the default settings"));
    EXPECT_EQ(ReadText(file_), "not a folder");
}

TEST_F(SettingsFile, SecretNeverReachesTheLogOrDescribe) {
    const std::string secret = "s3cr3t-KEY-9f8e";
    LogCapture capture;

    Write(R"({"ads": {"applovin": {"sdk_key": ")" + secret + R"("}}})");
    Settings settings = Settings::Load(file_);
    ASSERT_EQ(settings.GetText("ads.applovin.sdk_key"), secret);
    const std::string described = settings.Describe();
    EXPECT_NE(described.find("ads.applovin.sdk_key = <secret>"), std::string::npos) << described;
    EXPECT_NE(described.find("window.width = 1280"), std::string::npos) << described;
    // The call is a deliberate misuse and its result is ignored; only the logged error matters.
    // The Set on the next line is another misuse, with an integer for a text setting.
    settings.GetInt("ads.applovin.sdk_key");
    settings.Set("ads.applovin.sdk_key", 7);

    // Wrong type, a misspelt key, and broken JSON inside the secret's own string.
    Write(R"({"ads": {"applovin": {"sdk_key": [")" + secret + R"("]}}})");
    Settings::Load(file_);
    Write(R"({"ads": {"applovin": {"sdk_kye": ")" + secret + R"("}}})");
    Settings::Load(file_);
    // The text ends inside the secret string, so a parser message that quoted the input near the
    // fault would print the key.
    Write(R"({"ads": {"applovin": {"sdk_key": ")" + secret);
    Settings::Load(file_);
    // "\t" is outside the raw literal, so a real tab lands inside the JSON string. JSON forbids
    // unescaped control characters there, which makes the parser fail just after it has read the
    // whole secret.
    Write(R"({"ads": {"applovin": {"sdk_key": ")" + secret + "\t\"}}}");
    Settings::Load(file_);

    EXPECT_TRUE(
        capture.ContainsPart("'ads.applovin.sdk_key' must be text in double quotes, "
                             "found <secret>"));
    // The key name may be shown even when it is misspelt; it is the value beside it that must stay
    // hidden, although an undeclared key carries no secret mark.
    EXPECT_TRUE(capture.ContainsPart("unknown setting 'ads.applovin.sdk_kye'"));
    EXPECT_EQ(CountLevel(capture, LogLevel::Error), 4);  // two misuses, two broken files
    for (const LogLine& line : capture.Lines()) {
        // Searches for the first six characters only, so a shortened or cut-off copy of the secret
        // is caught as well.
        EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;
    }
    EXPECT_EQ(described.find("s3cr3t"), std::string::npos);
}

// Saves the three environment variables that decide the settings folder and restores them after
// each test, so the cases can overwrite them freely. An empty optional stands for a variable that
// is not set, which is kept apart from one set to an empty string.
class ConfigDirEnv : public ::testing::Test {
  protected:
    static constexpr const char* kNames[] = {"BLOCKBOW_CONFIG_DIR", "XDG_CONFIG_HOME", "HOME"};

    void SetUp() override {
        Log::SetEchoToStderr(false);
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        // saved_ was filled in the order of kNames, so the same index pairs a value with its name.
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            Put(kNames[i], saved_[i]);
        }
        Log::SetEchoToStderr(true);
    }
    // Sets the variable, or removes it when there is no value. Restoring an unset variable as ""
    // would leave the environment different from before.
    static void Put(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::vector<std::optional<std::string>> saved_;
};

TEST_F(ConfigDirEnv, OverrideThenEnvThenXdgThenHome) {
    using Opt = std::optional<std::string>;
    const Opt unset;
    struct Case {
        Opt cli, dir, xdg, home;
        std::string expected;
    };
    // Each row removes or spoils the winner of an earlier one. An empty value counts as not given,
    // and a relative XDG path is passed over in favour of HOME. The command line and
    // BLOCKBOW_CONFIG_DIR are used exactly as they stand, while the XDG and HOME results get a
    // "blockbow" folder added. With nothing set, the result is a path relative to the working
    // folder.
    const Case cases[] = {
        {"/cli", "/env", "/xdg", "/home/p", "/cli"},
        {unset, "/env", "/xdg", "/home/p", "/env"},
        {"", "/env", "/xdg", "/home/p", "/env"},
        {unset, "", "/xdg", "/home/p", "/xdg/blockbow"},
        {unset, unset, "", "/home/p", "/home/p/.config/blockbow"},
        {unset, unset, "relative/xdg", "/home/p", "/home/p/.config/blockbow"},
        {unset, unset, unset, unset, ".config/blockbow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // All three variables are written for each row, so no value is left over from the row
        // before.
        Put("BLOCKBOW_CONFIG_DIR", c.dir);
        Put("XDG_CONFIG_HOME", c.xdg);
        Put("HOME", c.home);
        EXPECT_EQ(ResolveConfigDir(c.cli), fs::path(c.expected));
    }
}

// Rows of the doc's table: | `key` | kind | `default` | range | meaning |
TEST(Settings, DocTableMatchesTheDeclaredTable) {
    const fs::path doc =
        fs::path(BLOCKBOW_TEST_FIXTURES).parent_path().parent_path() / "docs" / "settings.md";
    std::ifstream in(doc);
    ASSERT_TRUE(in) << doc;
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        // Rows of interest open with a backquoted key; this skips the prose, the table header and
        // its rule.
        if (line.rfind("| `", 0) != 0) {
            continue;
        }
        std::vector<std::string> cells;
        // Drops the leading bar so that the first cell is the key and not an empty string. A row
        // "| a | b |" then splits into "a" and "b", with no extra cell after the final bar.
        std::stringstream cellStream(line.substr(1));
        for (std::string cell; std::getline(cellStream, cell, '|');) {
            const auto first = cell.find_first_not_of(' ');
            const auto last = cell.find_last_not_of(' ');
            // A cell of nothing but spaces has no first character to cut from, so it becomes an
            // empty string.
            cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
        }
        rows.push_back(cells);
    }
    const auto& table = DeclaredSettings();
    // Must hold before the loop, which reads rows[i] for each declared setting. The pairing is by
    // position, so the document has to list the settings in the declared order.
    ASSERT_EQ(rows.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const SettingDecl& decl = table[i];
        const std::vector<std::string>& row = rows[i];
        SCOPED_TRACE(decl.key);
        ASSERT_GE(row.size(), 5u);
        EXPECT_EQ(row[0], "`" + decl.key + "`");
        // rfind with position 0 tests for a prefix, so the cell may say more after the kind, such
        // as the word "secret" that the next check looks for.
        EXPECT_EQ(row[1].rfind(SettingKindName(decl.kind), 0), 0u) << row[1];
        EXPECT_EQ(row[1].find("secret") != std::string::npos, decl.secret) << row[1];
        EXPECT_EQ(row[2], "`" + FormatSettingValue(decl.defaultValue) + "`");
        std::string range;
        if (decl.kind == SettingKind::Int) {
            // The limits are converted to whole numbers first, so the width gives "320..7680" and
            // not "320.000000..7680.000000".
            range = std::to_string(std::int64_t(decl.min)) + ".." +
                    std::to_string(std::int64_t(decl.max));
        } else if (decl.kind == SettingKind::Float) {
            range = FormatSettingValue(decl.min) + ".." + FormatSettingValue(decl.max);
        }
        // The cell may go on after the range. An empty range is a prefix of anything, so this
        // check says nothing for bool and text settings, and the one below requires their cell to
        // be blank.
        EXPECT_EQ(row[3].rfind(range, 0), 0u) << row[3];
        if (range.empty()) {
            EXPECT_EQ(row[3], "");
        }
    }
}

}  // namespace
}  // namespace bb
