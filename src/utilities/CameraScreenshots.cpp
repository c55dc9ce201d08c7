// Screenshot key: names the file by the view size with "_1" suffixes and asks for a capture.
#include "utilities/CameraScreenshots.h"

#include <filesystem>

#include "platform/app/DesktopFolder.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenCapture.h"

namespace bb {
namespace {
std::filesystem::path ScreenshotFolder() {
    return DesktopFolder() / "Screenshots";
}
}  // namespace

BB_REFLECT(CameraScreenshots) {}

std::pair<float, float> CameraScreenshots::GetMainGameViewSize() {
    // The window's client size in pixels stands for the game view.
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void CameraScreenshots::Start() {
    std::error_code ec;
    std::filesystem::create_directories(ScreenshotFolder(), ec);
    if (ec)
        Log::Warning("cannot create " + ScreenshotFolder().string() + ": " + ec.message());
}

void CameraScreenshots::Update() {
    if (!Input::GetActionDown(Action::Screenshot))
        return;
    auto [w, h] = GetMainGameViewSize();
    if (w <= 0 || h <= 0)
        return;
    std::string name = (ScreenshotFolder() / (FloatToText(w) + "x" + FloatToText(h))).string();
    std::error_code ec;
    while (std::filesystem::exists(name + ".png", ec))
        name += "_1";
    ScreenCapture::CaptureToPng(name + ".png");
}

}  // namespace bb
