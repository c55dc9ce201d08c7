// Screenshot requests and the PNG writer.
#include "platform/render/ScreenCapture.h"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace bb {
namespace {
// Keeps the paths of wanted screenshots in one process-wide list until TakeRequests empties it,
// and separately turns a finished frame's pixels into a PNG; the list has no lock, so asking and
// taking belong on one thread.
std::vector<std::string>& Pending() {
    static std::vector<std::string> pending;
    return pending;
}
}  // namespace

void ScreenCapture::CaptureToPng(const std::string& path) {
    Pending().push_back(path);
}

std::vector<std::string> ScreenCapture::TakeRequests() {
    std::vector<std::string> out;
    // The swap leaves the shared list empty, so a path is handed out once.
    out.swap(Pending());
    return out;
}

bool ScreenCapture::WritePng(const std::string& path, int width, int height,
                             const std::vector<uint8_t>& rgbaBottomUp) {
    if (width <= 0 || height <= 0 || rgbaBottomUp.size() < size_t(width) * size_t(height) * 4) {
        Log::Error("screenshot " + path + ": no pixels to write");
        return false;
    }
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> topDown(stride * size_t(height));
    // Reverses the row order: with height 3, y = 0 copies input row 2 and y = 2 copies input row
    // 0.
    for (int y = 0; y < height; ++y) {
        std::copy_n(rgbaBottomUp.data() + size_t(height - 1 - y) * stride, stride,
                    topDown.data() + size_t(y) * stride);
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, topDown.data(), int(stride))) {
        Log::Error("screenshot " + path + ": cannot write the file");
        return false;
    }
    Log::Info("screenshot written to " + path);
    return true;
}

}  // namespace bb
