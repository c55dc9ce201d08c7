// The browser's frame loop: one frame per animation frame, never a loop of ours that waits.
#include <emscripten.h>

#include <functional>
#include <string>

#include "platform/render/FrameLoop.h"
#include "platform/scene/Engine.h"
#include "platform/web/WebSaves.h"

namespace bb {
namespace {

struct BrowserLoop {
    WindowedFrames frames;
    Engine& engine;
    std::function<bool()> keepRunning;
    std::string shownScene;
};

// The page learns when a scene's first frame is on screen (load times, tests).
void TellSceneShown(BrowserLoop& loop) {
    const std::string& name = SceneManager::GetActiveScene().name;
    if (name == loop.shownScene)
        return;
    loop.shownScene = name;
    EM_ASM(
        {
            if (Module.blockbowSceneShown)
                Module.blockbowSceneShown(UTF8ToString($0));
        },
        name.c_str());
}

void End(BrowserLoop& loop) {
    emscripten_cancel_main_loop();
    WebSaves::Flush();
    const int code = loop.engine.FatalError().empty() ? 0 : 1;
    EM_ASM(
        {
            if (Module.blockbowEnded)
                Module.blockbowEnded($0);
        },
        code);
}

void Frame(void* arg) {
    auto& loop = *static_cast<BrowserLoop*>(arg);
    if (loop.engine.QuitRequested() || (loop.keepRunning && !loop.keepRunning()) ||
        !loop.frames.Step()) {
        End(loop);
        return;
    }
    WebSaves::AfterFrame();
    TellSceneShown(loop);
}

}  // namespace

int RunWindowed(Engine& engine, Window& window, const std::function<bool()>& keepRunning) {
    // Leaving the caller's frames below runs their clean-ups, so everything the loop needs
    // lives on the heap (the host's run too) for as long as the page.
    auto* loop = new BrowserLoop{WindowedFrames(engine, window), engine, keepRunning, {}};
    // For checks that must play the same on any machine: the address asked for ?fixedstep.
    loop->frames.SetFixedStep(EM_ASM_INT({ return Module.blockbowFixedStep ? 1 : 0; }) != 0);
    emscripten_set_main_loop_arg(Frame, loop, 0, 1);
    return 0;  // not reached: the page's animation frames run the game from here on
}

}  // namespace bb
