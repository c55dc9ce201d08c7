// Glyph baking with stb_truetype into one shared atlas, line layout, and glyph quads.
#include "platform/render/TextRenderer.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/render/Draw2D.h"
#include "platform/render/GlUtil.h"

namespace bb {
namespace {

// Holds the full set of glyphs at the largest baked size (200 px: a title on a tall screen).
constexpr int kAtlasSide = 4096;

// Latin-1 plus the few symbols game text uses.
const std::vector<int>& Codepoints() {
    // Built on first use and then shared. A codepoint's position here is also its glyph's index in
    // Baked::chars, so Bake and GlyphIndex must go by this one list. The first 95 entries are
    // 32..126 in order.
    static const std::vector<int> list = [] {
        std::vector<int> cps;
        for (int c = 32; c < 127; ++c)
            cps.push_back(c);
        for (int c = 160; c < 256; ++c)
            cps.push_back(c);
        for (int c : {0x2022, 0x2026, 0x2190, 0x2191, 0x2192, 0x2193, 0x20AC, 0x2605, 0x2713})
            cps.push_back(c);
        return cps;
    }();
    return list;
}

// Printable ASCII needs no search because it fills the start of the list: 'A' is 65 and gives 33.
// A codepoint the search does not find, such as a tab, gets the slot of '?', 63 - 32 = 31, so the
// result can index chars directly.
int GlyphIndex(int codepoint) {
    if (codepoint >= 32 && codepoint < 127)
        return codepoint - 32;
    const auto& cps = Codepoints();
    auto it = std::lower_bound(cps.begin(), cps.end(), codepoint);
    if (it != cps.end() && *it == codepoint)
        return int(it - cps.begin());
    return '?' - 32;
}

// Decodes one UTF-8 sequence at s[i]; a broken byte reads as '?'.
int NextCodepoint(const std::string& s, size_t& i) {
    // The caller keeps i below s.size(). At least one byte is consumed per call, so the callers'
    // loops end on broken text too.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    // The lead byte tells how many bytes follow. 0x80..0xBF can only continue a sequence, so as a
    // first byte it gives -1.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return '?';
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following bytes.
    // For 0xC3 0xA9 the lead gives 3, and the loop makes that 3 * 64 + 0x29 = 233.
    int cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is left unread, so the next call starts at it and a
        // good character after a cut one is kept.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

// info points into data instead of copying it, so the bytes must stay in place while the face is
// in use.
struct TextRenderer::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

// One size and weight: line metrics in pixels and a glyph box per entry of Codepoints(). face is
// borrowed from regular_ or bold_. Entries are dropped when the atlas starts over, so a reference
// from Bake holds only until a Bake of another size or weight.
struct TextRenderer::Baked {
    Face* face = nullptr;
    float scale = 1;
    float ascent = 0, descent = 0, lineGap = 0;  // pixels
    std::vector<stbtt_packedchar> chars;
};

struct TextRenderer::Packer {
    stbtt_pack_context context{};
};

TextRenderer::TextRenderer() = default;

TextRenderer::~TextRenderer() {
    // packer_ exists once something was baked, texture_ once something was drawn. Deleting the
    // texture needs the GL context current.
    if (packer_)
        stbtt_PackEnd(&packer_->context);
    if (texture_)
        glDeleteTextures(1, &texture_);
}

bool TextRenderer::Load(std::string& error, const std::string& regular, const std::string& bold) {
    // Gives nullptr both for a file that does not open and for data stb_truetype rejects. data is
    // filled before stbtt_InitFont because info keeps pointing at it.
    auto read = [&](const std::string& path) -> std::unique_ptr<Face> {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return nullptr;
        auto f = std::make_unique<Face>();
        f->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        int offset = stbtt_GetFontOffsetForIndex(f->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset))
            return nullptr;
        return f;
    };
    regular_ = read(regular);
    if (!regular_) {
        error = regular + ": cannot read the font (is fonts-dejavu-core installed?)";
        return false;
    }
    bold_ = read(bold);
    return true;
}

bool TextRenderer::Loaded() const {
    return regular_ != nullptr;
}

int TextRenderer::BakedSizes() const {
    return int(baked_.size());
}

TextRenderer::Baked& TextRenderer::Bake(float size, bool bold) {
    // 15.6 and 16.2 both round to 16 and share glyphs. The clamp bounds how much of the atlas one
    // size can take.
    int px = std::clamp(int(std::lround(size)), 4, 200);
    // The weight is the low bit: 16 px gives 32 for regular and 33 for bold. It follows the weight
    // asked for, even when the regular face stands in for a missing bold one.
    int key = px * 2 + (bold ? 1 : 0);
    auto it = baked_.find(key);
    if (it != baked_.end())
        return *it->second;

    Face* face = bold && bold_ ? bold_.get() : regular_.get();
    auto b = std::make_unique<Baked>();
    b->face = face;
    // This em-based scale must agree with the font size given in pack, or kerning and line metrics
    // would not match the glyphs.
    b->scale = stbtt_ScaleForMappingEmToPixels(&face->info, float(px));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &asc, &desc, &gap);
    b->ascent = float(asc) * b->scale;
    // Negative, since it lies below the baseline; LineHeight therefore subtracts it.
    b->descent = float(desc) * b->scale;
    b->lineGap = float(gap) * b->scale;
    auto& cps = Codepoints();
    b->chars.resize(cps.size());

    // False when some glyph found no room. chars may then be partly filled, which is why a restart
    // is followed by a full second pack.
    auto pack = [&]() {
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE negates the value, which makes the packer read it as pixels per em and
        // not as the height from ascent to descent.
        range.font_size = STBTT_POINT_SIZE(float(px));
        range.array_of_unicode_codepoints = const_cast<int*>(cps.data());
        range.num_chars = int(cps.size());
        range.chardata_for_range = b->chars.data();
        return stbtt_PackFontRanges(&packer_->context, face->data.data(), 0, &range, 1) != 0;
    };
    // The old packing ends before bitmap_ is refilled, as the context writes into that buffer. The
    // buffer is one byte per pixel, 16 MiB, and glyphs are packed with one pixel of padding.
    auto restart = [&]() {
        if (packer_)
            stbtt_PackEnd(&packer_->context);
        packer_ = std::make_unique<Packer>();
        bitmap_.assign(size_t(kAtlasSide) * kAtlasSide, 0);
        stbtt_PackBegin(&packer_->context, bitmap_.data(), kAtlasSide, kAtlasSide, 0, 1, nullptr);
        stbtt_PackSetOversampling(&packer_->context, 1, 1);
    };
    if (!packer_)
        restart();
    if (!pack()) {
        // The atlas is full: start over with only what is asked for now; other sizes bake again
        // when next used.
        baked_.clear();
        restart();
        pack();
        // All rows go up again, because the texture may still hold old glyphs where new ones now
        // sit.
        dirtyLow_ = 0;
        dirtyHigh_ = kAtlasSide;
    }
    // Only the rows the new glyphs landed in go to the texture (the padding row around each
    // included): sending the whole atlas for each new size stalls a browser for a frame.
    for (const stbtt_packedchar& c : b->chars) {
        // A glyph without pixels, such as the space, has no rows to send.
        if (c.x1 <= c.x0)
            continue;
        // The range grows until Upload empties it, so sizes baked while measuring go up together
        // at the next draw.
        dirtyLow_ = std::min(dirtyLow_, std::max(int(c.y0) - 1, 0));
        dirtyHigh_ = std::max(dirtyHigh_, std::min(int(c.y1) + 1, kAtlasSide));
    }
    return *(baked_[key] = std::move(b));
}

float TextRenderer::LineHeight(float size, bool bold) {
    if (!Loaded())
        return size * 1.2f;
    Baked& b = Bake(size, bold);
    // With ascent 15, descent -4 and gap 0, a line is 19 px high.
    return std::round(b.ascent - b.descent + b.lineGap);
}

float TextRenderer::LineWidth(Baked& b, const std::string& line) {
    float pen = 0;
    int prev = 0;
    // The pen must move as it does in DrawLine, kerning included, or wrapping and alignment would
    // not fit what is drawn.
    for (size_t i = 0; i < line.size();) {
        int cp = NextCodepoint(line, i);
        if (prev)
            pen += float(stbtt_GetCodepointKernAdvance(&b.face->info, prev, cp)) * b.scale;
        pen += b.chars[size_t(GlyphIndex(cp))].xadvance;
        prev = cp;
    }
    return std::ceil(pen);
}

std::vector<std::string> TextRenderer::Lines(const std::string& text, float size, bool bold,
                                             float wrapWidth) {
    std::vector<std::string> out;
    if (!Loaded())
        return out;
    Baked& b = Bake(size, bold);
    size_t start = 0;
    // The <= keeps empty lines: empty text gives one empty line and text ending in a line break
    // gives an extra one, which Measure counts in the height.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (wrapWidth <= 0 || LineWidth(b, para) <= wrapWidth) {
            out.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string word =
                    para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                // An empty line takes the word without a space before it, so a leading space is
                // dropped when a paragraph has to be wrapped.
                std::string tryLine = line.empty() ? word : line + " " + word;
                // A line is closed only when it already holds something, so a single word wider
                // than wrapWidth stays whole on its own line.
                if (!line.empty() && LineWidth(b, tryLine) > wrapWidth) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = tryLine;
                }
                if (sp == std::string::npos)
                    break;
                i = sp + 1;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return out;
}

Vec2 TextRenderer::Measure(const std::string& text, float size, bool bold, float wrapWidth) {
    if (!Loaded())
        return Vec2(0);
    auto lines = Lines(text, size, bold, wrapWidth);
    Baked& b = Bake(size, bold);
    float w = 0;
    for (auto& l : lines)
        w = std::max(w, LineWidth(b, l));
    return Vec2(w, LineHeight(size, bold) * float(lines.size()));
}

void TextRenderer::Upload() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // DrawLine puts glyphs on whole pixels at their baked size, so one texel maps to one pixel
        // and no smoothing is wanted.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Rows no glyph uses are never sampled, so they need no contents.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSide, kAtlasSide, 0, GL_RED, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    if (dirtyLow_ >= dirtyHigh_)
        return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Whole rows are sent: a range of 100 to 130 uploads 30 rows, starting at byte 100 * 4096 of
    // bitmap_.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyLow_, kAtlasSide, dirtyHigh_ - dirtyLow_, GL_RED,
                    GL_UNSIGNED_BYTE, bitmap_.data() + size_t(dirtyLow_) * kAtlasSide);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // An empty range, set so that the min and max in Bake can grow it again from any glyph.
    dirtyLow_ = kAtlasSide;
    dirtyHigh_ = 0;
}

float TextRenderer::DrawLine(Draw2D& out, const std::string& line, Vec2 topLeft,
                             const TextStyle& style) {
    if (!Loaded())
        return 0;
    Baked& b = Bake(style.size, style.bold);
    // After Bake, which may have added glyphs or refilled the atlas, and before the quads that
    // sample them.
    Upload();
    // y runs upward, so the baseline lies the ascent below the top edge.
    float baseline = std::round(topLeft.y - b.ascent);
    float pen = std::round(topLeft.x);
    int prev = 0;
    const float inv = 1.0f / float(kAtlasSide);
    Color shadow(0, 0, 0, style.color.a * 0.6f);
    for (size_t i = 0; i < line.size();) {
        int cp = NextCodepoint(line, i);
        if (prev)
            pen += float(stbtt_GetCodepointKernAdvance(&b.face->info, prev, cp)) * b.scale;
        const stbtt_packedchar& pc = b.chars[size_t(GlyphIndex(cp))];
        float w = float(pc.x1 - pc.x0), h = float(pc.y1 - pc.y0);
        if (w > 0 && h > 0) {
            float left = std::round(pen + pc.xoff);
            // yoff counts downward from the baseline: -12 puts the glyph's top 12 px above it.
            float top = baseline - pc.yoff;
            Rect r{left, top - h, w, h};
            Vec2 uv0(float(pc.x0) * inv, float(pc.y0) * inv),
                uv1(float(pc.x1) * inv, float(pc.y1) * inv);
            // The shadow goes into the batch first so that the glyph covers it.
            if (style.shadow)
                out.DrawGlyph({r.x + 1, r.y - 1, w, h}, uv0, uv1, shadow, texture_);
            out.DrawGlyph(r, uv0, uv1, style.color, texture_);
        }
        pen += pc.xadvance;
        prev = cp;
    }
    return pen - topLeft.x;
}

void TextRenderer::Draw(Draw2D& out, const std::string& text, const Rect& rect,
                        const TextStyle& style) {
    if (!Loaded())
        return;
    auto lines = Lines(text, style.size, style.bold, style.wrap ? rect.width : 0);
    // Lines has just baked this size and weight, so this call and those below find it in the map
    // and b stays valid through the loop.
    Baked& b = Bake(style.size, style.bold);
    float lineHeight = LineHeight(style.size, style.bold);
    float total = lineHeight * float(lines.size());
    float top = rect.y + rect.height;
    // top is the upper edge of the whole block. In a rectangle at y = 0 and 100 high, 40 px of
    // text runs from 70 down to 30 in the middle and from 40 down to 0 at the bottom. Taller text
    // runs past the rectangle; nothing here clips it.
    if (style.vertical == VAlign::Middle)
        top = rect.y + (rect.height + total) * 0.5f;
    else if (style.vertical == VAlign::Bottom)
        top = rect.y + total;
    for (const std::string& line : lines) {
        float w = LineWidth(b, line);
        float x = rect.x;
        if (style.horizontal == HAlign::Center)
            x = rect.x + (rect.width - w) * 0.5f;
        else if (style.horizontal == HAlign::Right)
            x = rect.x + rect.width - w;
        DrawLine(out, line, Vec2(x, top), style);
        top -= lineHeight;
    }
}

}  // namespace bb
