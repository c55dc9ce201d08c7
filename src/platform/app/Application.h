// The application as the game sees it: version text, frame-rate target, quit, web addresses.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bb {

class Application {
  public:
    /// Version text of this build ("0.1.0").
    static std::string Version();
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    /// Ends the run after the current frame.
    static void Quit();

    /// Opens a web address in the desktop's browser. Only http and https addresses are
    /// opened, by the desktop opener started without a shell; anything else is refused
    /// and logged, and an empty address does nothing but say why.
    static void OpenURL(const std::string& url);
    /// True for addresses OpenURL accepts.
    static bool IsOpenableUrl(const std::string& url);

    /// Where accepted addresses go. The desktop host installs the system opener; without one
    /// (headless runs, tests) addresses are only recorded and logged.
    using UrlOpener = std::function<void(const std::string&)>;
    static void SetUrlOpener(UrlOpener opener);
    static UrlOpener SystemUrlOpener();
    /// Addresses accepted since start (or the last clear), for tests and the bot.
    static const std::vector<std::string>& OpenedUrls();
    static void ClearOpenedUrls();

    /// True where the player's main input is a touch screen (a phone's browser): walking scenes
    /// then use the on-screen joystick and drag look even where their data asks for desktop
    /// controls. Set by the host; false on the desktop.
    static bool TouchControls();
    static void SetTouchControls(bool touch);
};

}  // namespace bb
