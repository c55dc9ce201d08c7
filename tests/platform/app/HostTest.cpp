// The blockbow executable end to end: headless runs, exit codes and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "BuildPaths.h"
#include "platform/app/Host.h"
#include "platform/store/DataDir.h"
#include "platform/store/PrefsStore.h"
#include "support/BlockbowRun.h"
#include "support/TempDir.h"

namespace bb {
namespace {

using test::RunBlockbow;
using test::RunResult;

// Runs the built game as a child process and judges it by its exit code, its printed output and
// the files it leaves behind. In these tests a normal end gives 0, bad scene data gives 1 and a
// bad command line gives 2. RunBlockbow serves the simple runs, while a BlockbowRun gives a test
// its own folders when saved state, logs or the environment matter. The last two tests start no
// process and call ParseLaunchOptions and EndlessRunNote directly. This string starts with a space
// because it is appended to other arguments.
const std::string kFixtureAssets =
    std::string(" --assets '") + BLOCKBOW_TEST_FIXTURES + "/exe-assets'";

}  // namespace

TEST(Host, HeadlessRunOfAFixtureSceneEndsNormally) {
    RunResult r = RunBlockbow("--headless --scene Small --frames 120 --seed 3" + kFixtureAssets);
    EXPECT_EQ(r.code, 0) << r.output;
}

TEST(Host, BadDataAndBadUseExitNonZeroWithAClearMessage) {
    RunResult broken = RunBlockbow("--headless --scene Broken --frames 5" + kFixtureAssets);
    EXPECT_EQ(broken.code, 1);
    // The message has to lead a level author to the fault: file name, path of the object inside
    // the scene, then the component type that was not recognised.
    EXPECT_NE(
        broken.output.find("Broken.json: object 'Bad/Deeper': unknown component type 'Dragon'"),
        std::string::npos)
        << broken.output;
    RunResult missing = RunBlockbow("--headless --scene Nowhere --frames 5" + kFixtureAssets);
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.output.find("scene 'Nowhere' is not in the build list"), std::string::npos);
    RunResult badArg = RunBlockbow("--headless --frames lots");
    // An argument that does not parse gives 2, while the two data errors above give 1, so a
    // calling script can tell them apart.
    EXPECT_EQ(badArg.code, 2);
    EXPECT_NE(badArg.output.find("--frames needs a whole number"), std::string::npos);
}

TEST(Host, InputScriptDrivesTheShippedMenuAndABadLineIsNamed) {
    test::TempDir scratch("host-script");
    const std::filesystem::path script = scratch / "script.txt";
    // The stream is a temporary that closes at the semicolon, so the whole script is on disk
    // before the game starts.
    std::ofstream(script) << "# open the first level from the menu\n"
                             "at 5 click \"GameManager/UI/PlayerMenu/StartButton\"\n"
                             "at 60 quit\n";
    // --verbose is needed for the check on the 'loaded' line below, since without it that line
    // goes to the log file and not to the terminal.
    RunResult r = RunBlockbow("--headless --verbose --scene Menu --frames 600 --input '" +
                              script.string() + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("scene 'GameScene 1' loaded"), std::string::npos) << r.output;

    // Opening the same path again truncates it, so the bad line is the second one of a fresh
    // script and the message must contain the path followed by ":2:".
    std::ofstream(script) << "at 5 key down Escape\nat 6 jump around\n";
    RunResult bad = RunBlockbow("--headless --scene Menu --input '" + script.string() + "'");
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.output.find(script.string() + ":2:"), std::string::npos) << bad.output;
}

TEST(Host, BadUseOfTheCommandLineExitsTwoWithTheReason) {
    test::BlockbowRun run("bad-use");
    // A backwards range such as 3-1 gets the same message as text that is no number at all. The
    // quoted '' reaches the game as an argument that is present but empty, which differs from a
    // missing one. The last case passes a folder that does exist, so the refusal is about its kind
    // and not about a missing path.
    const struct {
        std::string args;
        const char* message;
    } cases[] = {
        {"--headless --autoplay --levels 3-1", "--levels needs level numbers from 1"},
        {"--headless --autoplay --levels x", "--levels needs level numbers from 1"},
        {"--headless --levels 1-5", "--levels goes with --autoplay"},
        {"--headless --autoplay --skill clumsy", "--skill needs one of"},
        {"--headless --data-dir ''", "--data-dir needs a value, got an empty one"},
        {"--headless --input '" + run.Dir().string() + "'", "is a folder, not an input script"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // The runner's own --data-dir comes after: the bad one is still refused.
        RunResult r = run.Run(c.args);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(Host, ASecondCopyOnTheSameDataFolderIsToldAndSavesNothing) {
    test::BlockbowRun run("second-copy");
    // This test holds the store as a first copy of the game would.
    auto first = PrefsStore::Open(run.Dir() / "data" / PrefsFileName());
    first->SetInt("LevelIndex", 3);
    // The value 3 has to be on disk before the second copy starts, because the final check reads
    // it back from the file.
    ASSERT_TRUE(first->Save());
    RunResult second = run.Run("--headless --autoplay --levels 1 --seed 1");
    // Finding the store in use is not fatal: the second copy still plays its level and ends with
    // 0, and only the message reveals that nothing is kept.
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find("in use by another running copy of the game"), std::string::npos)
        << second.output;
    // Releases the hold on the file before it is opened again, so the next Open is a first holder
    // and not one more copy.
    first.reset();
    auto after = PrefsStore::Open(run.Dir() / "data" / PrefsFileName());
    EXPECT_EQ(after->GetInt("LevelIndex"), 3) << "the second copy's win was not written over it";
}

namespace {

/// Every file under `dir` with its bytes, so a test can tell that nothing there changed.
std::map<std::string, std::string> Contents(const std::filesystem::path& dir) {
    // A map ordered by path makes two snapshots comparable with ==, so an added, removed or
    // altered file shows up as a difference.
    std::map<std::string, std::string> files;
    // Folders are visited too and enter the map under their own path, so even a new empty folder
    // counts as a change. The iterator throws if `dir` does not exist, so the caller must have put
    // something there first.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().string()] = bytes.str();
    }
    return files;
}

}  // namespace

TEST(Host, BotRunsAndReplaysLeaveThePlayersSaveAloneUnlessADataDirIsGiven) {
    test::BlockbowRun run("player-save");
    const std::filesystem::path saves = run.Home() / ".local" / "share" / "blockbow";
    {
        // The inner block ends the store's life before any run starts; held open, it would make
        // the game report the folder as in use.
        auto store = PrefsStore::Open(saves / PrefsFileName());
        store->SetInt("LevelIndex", 6);
        store->SetInt("GlobalMoney", 977);
        ASSERT_TRUE(store->Save());
    }
    // The snapshot is taken after the save above and before the first run, and each later run is
    // compared with this same state.
    const auto before = Contents(saves);
    std::ofstream(run.Dir() / "menu.input") << "at 5 click StartButton\nat 60 quit\n";
    // Neither command names a data folder. One is a bot run and the other replays an input script,
    // the two kinds of run that must not touch the player's progress.
    for (const std::string& args : std::vector<std::string>{
             "--headless --autoplay --levels 1 --seed 1",
             "--headless --scene Menu --input '" + (run.Dir() / "menu.input").string() + "'"}) {
        SCOPED_TRACE(args);
        const RunResult r = run.RunAsPlayer(args);
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_EQ(Contents(saves), before) << "the player's saved state changed";
        EXPECT_TRUE(std::filesystem::is_empty(run.Tmp())) << "the run's own store is removed";
    }
    // Asked for, the bot plays on that store.
    const RunResult asked = run.RunAsPlayer(
        "--headless --autoplay --levels 1 --seed 1 --data-dir '" + saves.string() + "'");
    ASSERT_EQ(asked.code, 0) << asked.output;
    auto after = PrefsStore::Open(saves / PrefsFileName());
    // 977 was saved at the start and the runs without --data-dir left it alone, so a larger sum
    // can only come from the run that was pointed at this folder.
    EXPECT_GT(after->GetInt("GlobalMoney"), 977);
}

TEST(Host, WithoutADisplayTheRunStopsAtOnceAndWritesNothing) {
    test::BlockbowRun run("no-display");
    // The second argument is in the form taken by the `env` command: it removes both display
    // variables and then forces SDL's x11 driver, so no window can be opened even on a developer's
    // desktop.
    const RunResult r = run.RunAsPlayer("--scene Menu --frames 2",
                                        "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--headless runs without a window"), std::string::npos) << r.output;
    // The home folder itself must not exist afterwards, which is stricter than looking for
    // particular files in it.
    EXPECT_FALSE(std::filesystem::exists(run.Home())) << "no settings file, no saved state";
}

TEST(Host, TheDebugLogGoesToItsFileAndToTheTerminalOnlyWhenVerbose) {
    test::BlockbowRun run("log-file");
    std::filesystem::create_directories(run.Dir() / "config");
    // This entry is here to make loading the settings produce a warning. That happens early in a
    // run, which lets the test check that early lines reach the log file as well.
    std::ofstream(run.Dir() / "config" / "settings.json") << R"({"audio": {"loudness": 3}})";
    const std::filesystem::path log = run.Dir() / "data" / "blockbow.log";
    // Opens the file anew on each call, so it returns what the log holds at that moment.
    auto logText = [&log] {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string loaded = "scene 'Menu' loaded";
    const std::string warned = "warning: settings file ";

    const RunResult quiet = run.Run("--headless --scene Menu --frames 3");
    ASSERT_EQ(quiet.code, 0) << quiet.output;
    // The same line must be absent from the terminal here and present in the file below; checking
    // one side alone would not show where debug lines go.
    EXPECT_EQ(quiet.output.find(loaded), std::string::npos) << quiet.output;
    EXPECT_NE(quiet.output.find(warned), std::string::npos) << "warnings still print";
    const std::string first = logText();
    EXPECT_NE(first.find(loaded), std::string::npos) << first;
    EXPECT_NE(first.find(warned), std::string::npos) << "lines from before the file opened";

    const RunResult verbose = run.Run("--headless --verbose --scene Menu --frames 3");
    ASSERT_EQ(verbose.code, 0) << verbose.output;
    EXPECT_NE(verbose.output.find(loaded), std::string::npos) << verbose.output;
    // The second run starts a new log, and the first one's text survives under the added suffix.
    EXPECT_TRUE(std::filesystem::exists(log.string() + ".previous")) << "the run before is kept";
}

TEST(Host, ParsesTheDocumentedOptions) {
    std::string error;
    // The result tests false when the arguments are refused, and `error` then holds the reason.
    // Options with a value are optional fields, so the checks below dereference them.
    auto o =
        ParseLaunchOptions({"--headless", "--realtime", "--scene", "GameScene 2", "--frames", "10",
                            "--seconds", "1.5", "--seed", "9", "--dev", "--record", "run.input"},
                           error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless && o->realtime && o->dev);
    EXPECT_EQ(*o->scene, "GameScene 2");
    EXPECT_EQ(*o->frames, 10);
    EXPECT_DOUBLE_EQ(*o->seconds, 1.5);
    EXPECT_EQ(*o->seed, 9u);
    EXPECT_EQ(*o->record, "run.input");
    auto bot = ParseLaunchOptions({"--autoplay", "--skill", "novice", "--seeds", "10"}, error);
    ASSERT_TRUE(bot) << error;
    EXPECT_EQ(*bot->skill, "novice");
    EXPECT_EQ(*bot->seeds, 10);
    // Episode 1 is accepted with --autoplay here, while the refused list below holds episode 3,
    // and episode 1 without --autoplay.
    auto day = ParseLaunchOptions({"--autoplay", "--episode", "1"}, error);
    ASSERT_TRUE(day) << error;
    EXPECT_EQ(*day->episode, 1);
    // The lists cover a value that is missing, malformed or empty, an unknown option, and options
    // that need or exclude another one. For example --realtime is accepted with --headless above
    // but refused alone, and --episode cannot be combined with --levels.
    for (auto bad :
         std::vector<std::vector<std::string>>{{"--scene"},
                                               {"--frames", "-1"},
                                               {"--seconds", "x"},
                                               {"--realtime"},
                                               {"--fly"},
                                               {"--headless", "--screenshot", "a.png"},
                                               {"--headless", "--offscreen"},
                                               {"--autoplay", "--seeds", "0"},
                                               {"--seeds", "3"},
                                               {"--skill", "novice"},
                                               {"--episode", "1"},
                                               {"--autoplay", "--episode", "3"},
                                               {"--autoplay", "--episode", "1", "--levels", "2"},
                                               {"--levels", "1-5"},
                                               {"--data-dir", ""},
                                               {"--config-dir", ""}}) {
        EXPECT_FALSE(ParseLaunchOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(Host, OnlyAWindowlessRunWithNothingToEndItSaysHowToStopIt) {
    // Four things count as an end for a windowless run here: --frames, --seconds, --autoplay and
    // --input. Choosing a scene or real-time pace does not, so those runs still get the note.
    const struct {
        std::vector<std::string> args;
        bool told;
    } cases[] = {
        {{"--headless"}, true},
        {{"--headless", "--realtime", "--scene", "Menu"}, true},
        {{"--headless", "--frames", "10"}, false},
        {{"--headless", "--seconds", "2"}, false},
        {{"--headless", "--autoplay"}, false},
        {{"--headless", "--input", "run.input"}, false},
        {{}, false},  // a window: the player closes it
        {{"--offscreen"}, false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto o = ParseLaunchOptions(c.args, error);
        // The options must parse before the note is asked for, since `o` is dereferenced on the
        // next line.
        ASSERT_TRUE(o) << error;
        const std::string note = EndlessRunNote(*o);
        EXPECT_EQ(!note.empty(), c.told) << testing::PrintToString(c.args);
        if (c.told) {
            EXPECT_NE(note.find("Ctrl-C"), std::string::npos) << note;
        }
    }
}

}  // namespace bb
