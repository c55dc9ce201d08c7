// Screenshots: asked for during a frame, written as PNG from that frame once it is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bb {

class ScreenCapture {
  public:
    /// Writes the frame being made now to `path` (PNG) when its drawing is done. Headless runs
    /// (no window) log that no picture was taken.
    static void CaptureToPng(const std::string& path);
    /// The paths asked for since the last call (the renderer takes them at the frame's end).
    static std::vector<std::string> TakeRequests();
    /// Writes RGBA pixels given bottom row first (as GL reads them) as a top-down PNG. Returns
    /// false and logs the path when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height,
                         const std::vector<uint8_t>& rgbaBottomUp);
};

}  // namespace bb
