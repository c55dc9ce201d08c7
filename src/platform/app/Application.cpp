// Version, quit and the guarded web-address opener.
#include "platform/app/Application.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <thread>

#include "platform/app/Version.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace bb {
namespace {
struct AppState {
    Application::UrlOpener opener;
    std::vector<std::string> opened;
    bool touchControls = false;
};
AppState& State() {
    static AppState state;
    return state;
}
}  // namespace

std::string Application::Version() {
    return BLOCKBOW_VERSION;
}

void Application::SetTargetFrameRate(int fps) {
    Engine::Current().SetTargetFrameRate(fps);
}
int Application::TargetFrameRate() {
    return Engine::Current().TargetFrameRate();
}
void Application::Quit() {
    Engine::Current().RequestQuit();
}

bool Application::IsOpenableUrl(const std::string& url) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
    size_t hostStart = lower.find("://") + 3;
    bool host = scheme && url.size() > hostStart && url[hostStart] != '/';
    // No spaces or control characters: an address is one token for the opener.
    bool clean = std::none_of(url.begin(), url.end(),
                              [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    return scheme && host && clean;
}

void Application::OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Info("no web address is set for this link; see the links settings in settings.json");
        return;
    }
    if (!IsOpenableUrl(url)) {
        Log::Warning("refused to open '" + url + "': only http and https addresses are opened");
        return;
    }
    State().opened.push_back(url);
    if (State().opener) {
        State().opener(url);
    } else {
        Log::Info("web address (not opened without a desktop): " + url);
    }
}

void Application::SetUrlOpener(UrlOpener opener) {
    State().opener = std::move(opener);
}

#ifndef __EMSCRIPTEN__  // the browser's opener is in platform/web
Application::UrlOpener Application::SystemUrlOpener() {
    return [](const std::string& url) {
        // Started directly, never through a shell, so the address stays one argument.
        std::string program = "xdg-open";
        std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            Log::Warning("could not start xdg-open to show " + url);
            return;
        }
        // The opener may outlive its call by seconds (a browser starting); one small thread
        // waits for it, so no exited opener is left behind as a zombie.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    };
}
#endif

const std::vector<std::string>& Application::OpenedUrls() {
    return State().opened;
}
void Application::ClearOpenedUrls() {
    State().opened.clear();
}

bool Application::TouchControls() {
    return State().touchControls;
}
void Application::SetTouchControls(bool touch) {
    State().touchControls = touch;
}

}  // namespace bb
