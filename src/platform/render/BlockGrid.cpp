// The block map text reader: size, palette, then layers of rows, with errors naming the line.
#include "platform/render/BlockGrid.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "platform/scene/Reflection.h"

namespace bb {

// Turns map text into a filled BlockGrid in one pass over its lines. Each line loses its comment
// and outer white space; what remains goes to Directive if it has several words and to Row if it
// is a single one. The size line creates the grid as all air, so it must precede layers and rows,
// and a palette character must be defined before a row or fill uses it. Layers arrive from the
// bottom up, and each is checked for missing rows when the next begins or the text ends. The first
// error throws, so a half-read grid is not returned.
BlockGrid::BlockGrid(int width, int height, int depth)
    : width_(width),
      height_(height),
      depth_(depth),
      blocks_(static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(depth),
              BlockKind::Air) {}

namespace {

// The same white space that splits words (the C locale's), so a trimmed line always has one.
constexpr const char* kSpace = " \t\r\f\v";

// Text of nothing but white space gives an empty string. Otherwise both ends are kept: in "  ab "
// b is 2 and e is 3, so the length is 3 - 2 + 1 = 2.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(kSpace);
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(kSpace);
    return s.substr(b, e - b + 1);
}

std::vector<std::string> Words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Accepts digits alone, so signs, spaces and an empty string give nullopt. The limit of six
// characters keeps the value at 999999 or less, which atoi can return without overflow.
std::optional<int> ParseWhole(const std::string& s) {
    if (s.empty() || s.size() > 6)
        return std::nullopt;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return std::atoi(s.c_str());
}

std::string Quoted(char c) {
    if (c >= 33 && c < 127)
        return std::string("'") + c + "'";
    // The cast matters where char is signed: byte 195 would otherwise be reported as -61.
    return "byte " + std::to_string(static_cast<unsigned char>(c));
}

class MapReader {
  public:
    // Unset entries are -1 because 0 is a real value, BlockKind::Air.
    MapReader(const std::string& label) : label_(label) { palette_.fill(-1); }

    BlockGrid Read(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        while (std::getline(in, raw)) {
            // Counted before blank and comment lines are skipped, so that errors give the line
            // number an editor shows.
            ++line_;
            // Without a '#', find gives npos and substr keeps the whole line. The cut comes before
            // any parsing, so '#' cannot serve as a block character.
            std::string s = raw.substr(0, raw.find('#'));
            s = Trim(s);
            if (s.empty())
                continue;
            // The line is already trimmed, so white space here means at least two words. A keyword
            // on its own, such as a bare "layer", is therefore treated as a row.
            if (s.find_first_of(kSpace) != std::string::npos)
                Directive(Words(s));
            else
                Row(s);
        }
        if (!grid_)
            Fail("the map has no 'size WIDTH HEIGHT DEPTH' line");
        // No further layer line follows the last layer, so its row count has to be checked here.
        CloseLayer();
        // Layers are accepted without gaps from 0, so the next expected number is also the count
        // of layers read.
        if (nextLayer_ != grid_->Height()) {
            Fail("the map has " + std::to_string(nextLayer_) + " layers, expected " +
                 std::to_string(grid_->Height()) + " (the height)");
        }
        return std::move(*grid_);
    }

  private:
    // A negative line means the line being read. CloseLayer passes the layer's own line, because
    // missing rows are noticed only later.
    [[noreturn]] void Fail(const std::string& what, int line = -1) const {
        throw LoadError(label_ + ":" + std::to_string(line < 0 ? line_ : line) + ": " + what);
    }

    void Directive(const std::vector<std::string>& w) {
        if (w[0] == "size")
            Size(w);
        else if (w[0] == "palette")
            Palette(w);
        else if (w[0] == "layer")
            Layer(w);
        else
            Fail("unknown line '" + w[0] + " ...' (expected size, palette, layer or a row)");
    }

    void Size(const std::vector<std::string>& w) {
        if (grid_)
            Fail("a second 'size' line");
        if (w.size() != 4)
            Fail("expected 'size WIDTH HEIGHT DEPTH'");
        int v[3];
        for (int i = 0; i < 3; ++i) {
            auto n = ParseWhole(w[static_cast<size_t>(i) + 1]);
            if (!n || *n < 1 || *n > MaxMapSide) {
                Fail("size: '" + w[static_cast<size_t>(i) + 1] +
                     "' is not a whole number from 1 to " + std::to_string(MaxMapSide));
            }
            v[i] = *n;
        }
        // The side limit alone would let through 1024 × 1024 × 1024. With this one, 1024 × 1024 ×
        // 16 is exactly 16777216 and passes, while 1024 × 1024 × 17 fails.
        if (static_cast<int64_t>(v[0]) * v[1] * v[2] > MaxMapBlocks)
            Fail("size: more than " + std::to_string(MaxMapBlocks) + " blocks");
        grid_.emplace(v[0], v[1], v[2]);
    }

    void Palette(const std::vector<std::string>& w) {
        if (w.size() != 3 || w[1].size() != 1)
            Fail("expected 'palette CHARACTER KIND', e.g. 'palette S stone'");
        char c = w[1][0];
        // Kind answers '.' before it looks at the palette, so an entry for it would have no
        // effect.
        if (c == '.')
            Fail("'.' is always air and cannot be given a kind");
        auto kind = ParseBlockKind(w[2]);
        if (!kind)
            Fail("unknown block kind '" + w[2] + "' (known: " + BlockKindNames() + ")");
        // A signed char could be negative, so it is converted before it indexes the 256 entries.
        auto& slot = palette_[static_cast<unsigned char>(c)];
        if (slot >= 0)
            Fail("palette character " + Quoted(c) + " is given twice");
        slot = static_cast<int>(*kind);
    }

    void Layer(const std::vector<std::string>& w) {
        if (!grid_)
            Fail("'layer' before the 'size' line");
        // Must run before the layer fields are overwritten, since it checks the previous layer's
        // rows against them.
        CloseLayer();
        bool fill = w.size() == 4 && w[2] == "fill";
        if (w.size() != 2 && !fill)
            Fail("expected 'layer Y', 'layer Y1-Y2' or 'layer Y fill CHARACTER'");
        std::string range = w[1];
        size_t dash = range.find('-');
        // For "2-5" the parts are "2" and "5". Without a dash, substr takes the whole word and
        // last equals first. "2-3-4" fails because "3-4" is not all digits.
        auto first = ParseWhole(range.substr(0, dash));
        auto last = dash == std::string::npos ? first : ParseWhole(range.substr(dash + 1));
        if (!first || !last || *last < *first)
            Fail("layer: '" + range + "' is not a layer number or a range like 2-5");
        if (*first != nextLayer_) {
            Fail("expected layer " + std::to_string(nextLayer_) + ", found layer " +
                 std::to_string(*first) + " (layers go from 0 upward, each once)");
        }
        if (*last >= grid_->Height()) {
            Fail("layer " + std::to_string(*last) + " is above the top (the height is " +
                 std::to_string(grid_->Height()) + ")");
        }
        layerFirst_ = *first;
        layerLast_ = *last;
        layerLine_ = line_;
        rows_ = 0;
        // After "layer 2-5" the next layer line must start at 6.
        nextLayer_ = *last + 1;
        if (fill) {
            if (w[3].size() != 1)
                Fail("fill: expected one palette character");
            // Column 0 leaves the column out of the error text, as the character is not part of a
            // row.
            BlockKind kind = Kind(w[3][0], 0);
            for (int y = layerFirst_; y <= layerLast_; ++y)
                for (int z = 0; z < grid_->Depth(); ++z)
                    for (int x = 0; x < grid_->Width(); ++x)
                        grid_->Set(x, y, z, kind);
            // A filled layer takes no rows, so it is closed at once; CloseLayer then skips the row
            // count, and a row that follows is an error.
            layerFirst_ = -1;
        }
    }

    void CloseLayer() {
        // Only too few rows can be found here, because Row rejects a surplus row as soon as it
        // appears.
        if (layerFirst_ >= 0 && rows_ != grid_->Depth()) {
            Fail(LayerName() + " has " + std::to_string(rows_) + " rows, expected " +
                     std::to_string(grid_->Depth()) + " (the depth)",
                 layerLine_);
        }
        layerFirst_ = -1;
    }

    std::string LayerName() const {
        if (layerFirst_ == layerLast_)
            return "layer " + std::to_string(layerFirst_);
        return "layer " + std::to_string(layerFirst_) + "-" + std::to_string(layerLast_);
    }

    // The column counts from 1 at the first character of the trimmed row, so indentation is not
    // included.
    BlockKind Kind(char c, int column) const {
        if (c == '.')
            return BlockKind::Air;
        int k = palette_[static_cast<unsigned char>(c)];
        if (k < 0) {
            Fail("unknown block character " + Quoted(c) +
                 (column > 0 ? " at column " + std::to_string(column) : std::string()) +
                 " (not in the palette)");
        }
        return static_cast<BlockKind>(k);
    }

    void Row(const std::string& s) {
        // A layer opens only once the grid exists, so this one test covers both mistakes, and
        // grid_ holds a value below it.
        if (layerFirst_ < 0) {
            Fail(grid_ ? "a row outside a layer (a 'layer Y' line must come first)"
                       : "a row before the 'size' line");
        }
        if (rows_ == grid_->Depth()) {
            Fail(LayerName() + " has more than " + std::to_string(grid_->Depth()) +
                 " rows (the depth)");
        }
        if (static_cast<int>(s.size()) != grid_->Width()) {
            Fail("row " + std::to_string(rows_ + 1) + " of " + LayerName() + " has " +
                 std::to_string(s.size()) + " blocks, expected " + std::to_string(grid_->Width()) +
                 " (the width)");
        }
        // The first row of a layer is the far edge (largest z), like a map seen from above.
        int z = grid_->Depth() - 1 - rows_;
        // With a depth of 4, the first row has z = 3 and the fourth z = 0. Each block is copied to
        // all layers of the range, so a row under "layer 2-5" is written four times.
        for (int x = 0; x < grid_->Width(); ++x) {
            BlockKind kind = Kind(s[static_cast<size_t>(x)], x + 1);
            for (int y = layerFirst_; y <= layerLast_; ++y)
                grid_->Set(x, y, z, kind);
        }
        ++rows_;
    }

    std::string label_;
    int line_ = 0;
    std::optional<BlockGrid> grid_;
    // BlockKind value for each byte, or -1 where none was given.
    std::array<int, 256> palette_;
    int nextLayer_ = 0;
    // layerFirst_ is -1 while no layer is open; layerLast_ is inclusive.
    int layerFirst_ = -1, layerLast_ = -1, layerLine_ = 0;
    int rows_ = 0;
};

}  // namespace

// Each call uses a new reader, so palette and line count do not carry over between maps.
BlockGrid ParseBlockMap(const std::string& text, const std::string& label) {
    return MapReader(label).Read(text);
}

}  // namespace bb
