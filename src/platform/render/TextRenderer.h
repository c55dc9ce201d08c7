// Text in pixels: DejaVu Sans glyphs baked at each size asked for, so text is sharp at any size.
// Measuring needs no GL; drawing goes through a Draw2D batch.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace bb {

class Draw2D;

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    float size = 16;  // pixels per em
    Color color{1, 1, 1, 1};
    bool bold = false;
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    bool wrap = false;    // break lines at spaces to fit the rectangle's width
    bool shadow = false;  // a dark copy one pixel down-right, for text over the world
};

class TextRenderer {
  public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// Reads the font files; false and `error` naming the file when one cannot be read. A
    /// missing bold face falls back to the regular one.
    bool Load(std::string& error, const std::string& regular = kRegularFont,
              const std::string& bold = kBoldFont);
    bool Loaded() const;

    float LineHeight(float size, bool bold = false);
    /// Width and height of the text's lines (wrapped at wrapWidth when above 0).
    Vec2 Measure(const std::string& utf8, float size, bool bold = false, float wrapWidth = 0);
    /// Lines as they would be drawn in a box `wrapWidth` wide (0: only at line breaks).
    std::vector<std::string> Lines(const std::string& utf8, float size, bool bold, float wrapWidth);

    /// Draws text aligned in `rect` (pixels, origin bottom-left).
    void Draw(Draw2D& out, const std::string& utf8, const Rect& rect, const TextStyle& style);
    /// One line with its top-left corner at `topLeft`; returns its width.
    float DrawLine(Draw2D& out, const std::string& utf8, Vec2 topLeft, const TextStyle& style);

    /// Sizes baked so far (each size and weight is baked once).
    int BakedSizes() const;

  private:
    struct Face;
    struct Baked;
    Baked& Bake(float size, bool bold);
    float LineWidth(Baked& b, const std::string& line);
    void Upload();

    std::unique_ptr<Face> regular_, bold_;
    std::map<int, std::unique_ptr<Baked>> baked_;  // key: pixel size × 2 + bold
    std::vector<uint8_t> bitmap_;
    struct Packer;
    std::unique_ptr<Packer> packer_;
    unsigned texture_ = 0;
    // Rows of bitmap_ not yet on the texture ([low, high); empty when low >= high).
    int dirtyLow_ = 1 << 30, dirtyHigh_ = 0;
};

}  // namespace bb
