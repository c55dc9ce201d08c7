// Command line parsing and the headless host loop.
#include "platform/app/Host.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/ads/SimulatedAds.h"
#include "platform/app/Application.h"
#include "platform/app/LiveSettings.h"
#include "platform/app/Settings.h"
#include "platform/app/Version.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlGamepad.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "platform/store/DataDir.h"
#include "platform/store/Prefs.h"

namespace bb {

std::string EndlessRunNote(const LaunchOptions& o) {
    if (!o.headless || o.frames || o.seconds || o.autoplay || o.input)
        return "";
    return "running without a window, and nothing ends this run but Ctrl-C: --autoplay lets "
           "the bot play, --frames N or --seconds S stop it";
}

std::string UsageText() {
    return "usage: blockbow [options]\n"
           "  --headless        run without a window: fixed 1/60 s frames, as fast as possible\n"
           "  --realtime        with --headless, pace frames to real time\n"
           "  --offscreen       render without a display (for screenshots on servers)\n"
           "  --screenshot FILE write the last frame (frame N with --frames N, else the frame at "
           "quit)\n"
           "  --scene NAME      start in scene NAME instead of the first scene of the build\n"
           "  --frames N        stop after N frames\n"
           "  --seconds S       stop after S seconds of frame time\n"
           "  --seed N          seed of the random generator (default: from the clock)\n"
           "  --data-dir DIR    folder of the saved state (default: $XDG_DATA_HOME/blockbow;\n"
           "                    with --autoplay or --input, a fresh one removed at the end)\n"
           "  --config-dir DIR  folder of settings.json (default: $XDG_CONFIG_HOME/blockbow)\n"
           "  --assets DIR      asset folder (default: found beside the program)\n"
           "  --input FILE      replay an input script (see docs/input-scripts.md)\n"
           "  --record FILE     write this run's input as a script that --input replays\n"
           "  --dev             developer keys on (L wipes the saved state)\n"
           "  --autoplay        the playing bot plays (with --levels 1-5: those levels)\n"
           "  --skill NAME      the bot's skill: expert (default; perfect aim and sight) or\n"
           "                    novice (plays like a first-time player)\n"
           "  --seeds N         the bot plays each level N times, seeded --seed, --seed + 1, ...\n"
           "                    (from 1 without --seed), and prints a line of wins per level\n"
           "  --episode N       the bot plays a day of day-cycle episode N instead (1)\n"
           "  --lose-once       the bot's first life in each level ends in a zombie's strike, so\n"
           "                    it meets the continue offer (and takes it through a video)\n"
           "  --arrows N        the bot starts each level with N arrows (to meet the buy-arrows "
           "offer)\n"
           "  --loadout NAME    what the bot wears: wood (default; the Wood bow, no armour) or\n"
           "                    best (the shop's best bow and armour)\n"
           "  --verbose         the debug log on the terminal too (it always goes to\n"
           "                    blockbow.log in the data folder)\n"
           "  --help            this text\n"
           "  --version         the version\n";
}

namespace {
bool ParseInt(const std::string& s, int64_t& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    out = v;
    return true;
}
}  // namespace

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            // An empty folder or file name would quietly mean the default one.
            if (out.empty()) {
                error = a + " needs a value, got an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--levels") {
            if (!value(v))
                return std::nullopt;
            o.levels = v;
        } else if (a == "--skill" || a == "--loadout") {
            if (!value(v))
                return std::nullopt;
            (a == "--skill" ? o.skill : o.loadout) = v;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--scene" || a == "--data-dir" || a == "--config-dir" || a == "--assets" ||
                   a == "--input" || a == "--screenshot" || a == "--record") {
            if (!value(v))
                return std::nullopt;
            if (a == "--screenshot")
                o.screenshot = v;
            if (a == "--record")
                o.record = v;
            if (a == "--scene")
                o.scene = v;
            if (a == "--data-dir")
                o.dataDir = v;
            if (a == "--config-dir")
                o.configDir = v;
            if (a == "--assets")
                o.assets = v;
            if (a == "--input")
                o.input = v;
        } else if (a == "--episode") {
            if (!value(v))
                return std::nullopt;
            int64_t n = 0;
            if (!ParseInt(v, n) || n != 1) {
                error = "--episode: the bot plays episode 1, got '" + v + "'";
                return std::nullopt;
            }
            o.episode = n;
        } else if (a == "--lose-once") {
            o.loseOnce = true;
        } else if (a == "--frames" || a == "--seed" || a == "--seeds" || a == "--arrows") {
            if (!value(v))
                return std::nullopt;
            int64_t n = 0;
            const int64_t least = a == "--seeds" || a == "--arrows" ? 1 : 0;
            if (a == "--arrows" && ParseInt(v, n) && n > 1000) {
                error = "--arrows needs a whole number from 1 to 1000, got '" + v + "'";
                return std::nullopt;
            }
            if (!ParseInt(v, n) || n < least) {
                error = a + " needs a whole number of " + std::to_string(least) +
                        " or more, got '" + v + "'";
                return std::nullopt;
            }
            if (a == "--frames")
                o.frames = n;
            if (a == "--seed")
                o.seed = static_cast<uint64_t>(n);
            if (a == "--seeds")
                o.seeds = n;
            if (a == "--arrows")
                o.arrows = n;
        } else if (a == "--seconds") {
            if (!value(v))
                return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !(s >= 0)) {
                error = "--seconds needs a number of 0 or more, got '" + v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.offscreen && o.headless) {
        error = "--offscreen renders, --headless does not: use one of them";
        return std::nullopt;
    }
    if (o.screenshot && o.headless) {
        error = "--screenshot needs a rendered frame: run without --headless (or with --offscreen)";
        return std::nullopt;
    }
    if (o.episode && !o.autoplay) {
        error = "--episode goes with --autoplay";
        return std::nullopt;
    }
    if (o.episode && (o.levels || o.seeds)) {
        error = "--episode plays a day of an episode: leave out --levels and --seeds";
        return std::nullopt;
    }
    if ((o.skill || o.seeds || o.loseOnce || o.arrows || o.levels || o.loadout) && !o.autoplay) {
        error = std::string(o.skill      ? "--skill"
                            : o.seeds    ? "--seeds"
                            : o.loseOnce ? "--lose-once"
                            : o.arrows   ? "--arrows"
                            : o.levels   ? "--levels"
                                         : "--loadout") +
                " goes with --autoplay";
        return std::nullopt;
    }
    if (o.realtime && !o.headless) {
        error = "--realtime goes with --headless";
        return std::nullopt;
    }
    return o;
}

void WindowFocusChanged(Engine& engine, bool focused) {
    // Leaving the window is a desktop's going to the background: the game pauses (the levels and
    // episodes pause on the application's pause) and is silent unless the player said otherwise.
    AudioSystem::Of(engine).SetFocusPaused(!focused &&
                                           Settings::Current().GetBool("audio.mute_unfocused"));
    engine.SendApplicationPause(!focused);
}

namespace {

void StartFirstScene(Engine& engine, const LaunchOptions& options) {
    engine.LoadBuildList();
    if (!engine.FatalError().empty())
        return;
    std::string first = options.scene.value_or(
        engine.BuildList().empty() ? std::string() : engine.BuildList().front());
    if (first.empty()) {
        engine.Fail(Assets::Path("build.json").string() + ": the build list is empty");
    } else if (engine.BuildIndexOf(first) < 0) {
        engine.Fail("scene '" + first + "' is not in the build list (" +
                    Assets::Path("build.json").string() + ")");
    } else {
        engine.LoadSceneNow(first);
    }
}

/// Counts frames and frame time against --frames / --seconds, and asks for the --screenshot
/// capture in the last frame.
class RunLimits {
  public:
    explicit RunLimits(const LaunchOptions& o) : options_(o) {}
    /// Called before each frame; false once the run should end.
    bool BeforeFrame(double dt) {
        if (options_.frames && frame_ >= *options_.frames)
            return false;
        if (options_.seconds && elapsed_ + 1e-9 >= *options_.seconds)
            return false;
        bool last = options_.frames && frame_ + 1 == *options_.frames;
        if (last && options_.screenshot) {
            ScreenCapture::CaptureToPng(*options_.screenshot);
            captured_ = true;
        }
        ++frame_;
        elapsed_ += dt;
        return true;
    }

    /// A run that ended before its last frame (the game quit) still owes its screenshot:
    /// one more frame is drawn to take it.
    void CaptureIfOwed(Engine& engine, Window& window) {
        if (!options_.screenshot || captured_ || !engine.FatalError().empty())
            return;
        ScreenCapture::CaptureToPng(*options_.screenshot);
        captured_ = true;
        engine.RunOneFrame(1.0 / 60.0);
        window.SwapBuffers();
    }

  private:
    const LaunchOptions& options_;
    bool captured_ = false;
    int64_t frame_ = 0;
    double elapsed_ = 0;
};

void RunHeadless(Engine& engine, const LaunchOptions& options) {
    RunLimits limits(options);
    const double frameDt = 1.0 / 60.0;
    auto last = std::chrono::steady_clock::now();
    while (!engine.QuitRequested()) {
        double dt = frameDt;
        if (options.realtime) {
            // Pace between frames; the frame itself never waits.
            int fps = engine.TargetFrameRate() > 0 ? engine.TargetFrameRate() : 60;
            std::this_thread::sleep_until(last + std::chrono::duration<double>(1.0 / fps));
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        if (!limits.BeforeFrame(dt))
            break;
        Input::RunFrame(engine, dt);
    }
}

/// The saved state of a bot run or an input replay: a fresh folder, removed with the run, so
/// neither ever touches the player's own save.
class ScratchDataDir {
  public:
    ScratchDataDir() = default;
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    ~ScratchDataDir() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }

    bool Make(std::string& error) {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "blockbow-run-XXXXXX").string();
        if (ec || mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a temporary folder for this run's saved state (" + pattern +
                    "); give one with --data-dir";
            return false;
        }
        path_ = pattern;
        return true;
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// Everything one run owns. It lives on the heap, not in RunHost's frame, because in a browser
/// the page's frame loop goes on with it after that frame has been left.
class HostRun {
  public:
    HostRun(const LaunchOptions& options, const char* argv0, GameHook hook)
        : options_(options), argv0_(argv0), hook_(std::move(hook)), limits_(options_) {}
    HostRun(const HostRun&) = delete;
    HostRun& operator=(const HostRun&) = delete;
    ~HostRun() {
        recorder_.reset();
        engine_.reset();
        store_.reset();
        Log::CloseFile();
    }

    /// Everything before the first frame: the exit code when the run ends there, else nullopt.
    std::optional<int> Start();
    /// The frames and the end of the run; the exit code.
    int Run();

  private:
    LaunchOptions options_;
    const char* argv0_;
    GameHook hook_;
    RunLimits limits_;
    std::optional<InputScript> script_;
    // Declared before the store, so the folder goes only once the store is closed.
    ScratchDataDir scratchData_;
    // The window outlives the engine: components release their GL objects first.
    std::unique_ptr<Window> window_;
    std::unique_ptr<PrefsStore> store_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<InputRecorder> recorder_;
};

std::optional<int> HostRun::Start() {
    const LaunchOptions& options = options_;
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("blockbow %s\n", BLOCKBOW_VERSION);
        return 0;
    }
#ifndef __EMSCRIPTEN__
    // The info lines are for developers; a browser's console already is a developer's tool.
    Log::SetEchoLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
#endif

    // A newcomer's `--headless` would otherwise sit silent until stopped.
    if (const std::string note = EndlessRunNote(options); !note.empty())
        std::fprintf(stderr, "blockbow: %s\n", note.c_str());

    if (options.input) {
        std::string error;
        script_ = InputScript::Load(*options.input, error);
        if (!script_) {
            std::fprintf(stderr, "blockbow: %s\n", error.c_str());
            return 2;
        }
    }

    Random::Seed(options.seed ? *options.seed
                              : static_cast<uint64_t>(
                                    std::chrono::system_clock::now().time_since_epoch().count()));
    Assets::Init(options.assets, argv0_);

    // The player's settings file is written only once the run is sure to start.
    const auto configDir = ResolveConfigDir(options.configDir);
    const auto settingsFile = configDir / Settings::kFileName;
    Settings settings = Settings::Load(settingsFile, Settings::IfMissing::Leave);
    // The settings screen saves what the player changes; a --dev run's developer keys are not
    // the player's choice and are not written (they stay on for this run).
    LiveSettings::SetFile(settingsFile);
    if (options.dev) {
        LiveSettings::RunOnly("dev.keys", settings.GetBool("dev.keys"));
        settings.Set("dev.keys", true);
    }
    Settings::SetCurrent(settings);

    if (!options.headless) {
        WindowOptions windowOptions = WindowOptions::FromSettings(Settings::Current());
        windowOptions.offscreen = options.offscreen;
        std::string error;
        window_ = Window::Create(windowOptions, error);
        if (!window_) {
            std::fprintf(stderr,
                         "blockbow: %s; --headless runs without a window (with --autoplay the "
                         "bot plays)\n",
                         error.c_str());
            return 2;
        }
    }

    Settings::WriteDefaultsIfMissing(settingsFile);

    std::filesystem::path dataDir = ResolveDataDir(options.dataDir);
#ifndef __EMSCRIPTEN__
    // A browser page's bot plays on that page's own store, which its test reads back.
    if (!options.dataDir && (options.autoplay || options.input)) {
        std::string error;
        if (!scratchData_.Make(error)) {
            std::fprintf(stderr, "blockbow: %s\n", error.c_str());
            return 1;
        }
        dataDir = scratchData_.Path();
        Log::Info("this run plays on a fresh saved state in " + dataDir.string() +
                  ", removed at its end; the player's own is left alone (--data-dir DIR "
                  "chooses one)");
    }
#endif
    store_ = PrefsStore::Open(dataDir / PrefsFileName());
    Prefs::Install(store_.get());
#ifndef __EMSCRIPTEN__
    // A second copy's store is read-only and the first copy's log is the one to keep.
    if (!store_->IsReadOnly())
        Log::OpenFile(dataDir / "blockbow.log");
#endif

    engine_ = std::make_unique<Engine>();
    Engine& engine = *engine_;
    // Engine systems exist before any scene, so no component adds one mid-frame.
    InputSystem& input = InputSystem::Of(engine);
    // A headless bot run is not steered by a pad lying about; a script may bring its own.
    if (window_ || script_)
        input.AddSource(
            std::make_unique<SdlGamepad>(input, SdlGamepad::DefaultMappingFiles(configDir)));
    if (options.record) {
        std::string error;
        recorder_ = InputRecorder::Start(engine, *options.record, error);
        if (!recorder_) {
            std::fprintf(stderr, "blockbow: %s\n", error.c_str());
            return 2;
        }
    }
    SimulatedAdNetworks::Install(engine, SimulatedAdsConfig::FromSettings(Settings::Current()));
    AudioSystem& audio = AudioSystem::Of(engine);
    ApplySettings(Settings::Current(), engine);
    if (window_) {
        std::string error;
        std::unique_ptr<Renderer> renderer = Renderer::Create(*window_, error);
        if (!renderer) {
            std::fprintf(stderr, "blockbow: %s\n", error.c_str());
            return 1;
        }
        engine.AddSystem(std::move(renderer));
        if (!options.offscreen) {
            audio.UseDeviceOutput();
            Application::SetUrlOpener(Application::SystemUrlOpener());
        }
        Window& window = *window_;
        SetFrameCap(Settings::Current().GetInt("video.frame_cap"));
        LiveSettings::SetHostApplier([&window](const Settings& now) {
            window.SetFullscreen(now.GetBool("window.fullscreen"));
            if (window.Vsync() != now.GetBool("window.vsync"))
                window.SetVsync(now.GetBool("window.vsync"));
            SetFrameCap(now.GetInt("video.frame_cap"));
        });
        // F11 and Alt+Enter change the setting as the settings screen's switch does.
        window.SetFullscreenCallback([](bool on) { LiveSettings::Set("window.fullscreen", on); });
        window_->SetFocusCallbacks([&engine] { WindowFocusChanged(engine, false); },
                                   [&engine] { WindowFocusChanged(engine, true); });
    } else {
        engine.AddSystem(std::make_unique<NullRenderer>());
    }
    if (hook_ && !hook_(engine, options))
        return 1;
    StartFirstScene(engine, options);
    if (script_)
        ScriptedInput::Of(engine).SetScript(std::move(*script_));
    return std::nullopt;
}

int HostRun::Run() {
    Engine& engine = *engine_;
    if (window_) {
        Renderer* renderer = engine.GetSystem<Renderer>();
        RunWindowed(engine, *window_, [this, renderer] {
            // Read every frame, so a change on the settings screen shows at once.
            const Settings& settings = Settings::Current();
            renderer->SetRenderScale(settings.GetFloat("video.render_scale"),
                                     settings.GetBool("video.auto_render_scale"));
            return limits_.BeforeFrame(1.0 / 60.0);
        });
        limits_.CaptureIfOwed(engine, *window_);
    } else {
        RunHeadless(engine, options_);
    }
    const int exitCode = engine.FatalError().empty() ? 0 : 1;
    LiveSettings::SetHostApplier({});
    recorder_.reset();
    engine_.reset();
    store_->Close();
    Prefs::Install(nullptr);
    return exitCode;
}

}  // namespace

int RunHost(const LaunchOptions& options, const char* argv0, const GameHook& hook) {
    // Owned by hand, not by a smart pointer whose clean-up would run when a browser's frame loop
    // leaves this frame (there RunWindowed does not return).
    auto* run = new HostRun(options, argv0, hook);
    std::optional<int> code = run->Start();
    if (!code)
        code = run->Run();
    delete run;
    return *code;
}

}  // namespace bb
