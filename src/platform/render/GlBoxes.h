// Instanced drawing of boxes: the parts of box models and the cubes of particle bursts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/BoxModel.h"
#include "platform/render/RenderView.h"

namespace bb {

/// One box as the GPU reads it.
struct BoxInstance {
    float row[3][4];  // local-to-world affine transform of the unit cube, by rows
    float color[4];
    float emission[4];  // rgb added to the lit colour; w = 1: lit by itself
    float tilesA[4];    // tiles of +X, -X, +Y, -Y
    float tilesB[4];    // tiles of +Z, -Z; sunlit share; 1 when the +Z tile stretches
};

struct BoxDrawStats {
    int boxesDrawn = 0;
    int drawCalls = 0;
};

class BoxRenderer {
  public:
    ~BoxRenderer();
    bool Init(std::string& error);
    /// Forgets the boxes of the last frame.
    void Reset();
    /// A box of a model whose object has `toWorld`; sunlit 0..1 from the map's shadow.
    void Add(const Mat4& toWorld, const ModelBox& box, const Color& emission, float sunlit,
             int layer);
    /// A particle cube.
    void AddCube(const Vec3& position, const Quat& rotation, float size, const Color& color,
                 bool glow, float sunlit, int layer);
    size_t Count() const { return entries_.size(); }
    /// Draws the opaque boxes, or the see-through ones back to front.
    void Draw(const RenderView& view, unsigned atlasTexture, bool transparent, BoxDrawStats& stats);

  private:
    struct Entry {
        BoxInstance instance;
        Vec3 centre;
        float radius;
        int layer;
        bool transparent;
    };
    std::vector<Entry> entries_;
    std::vector<BoxInstance> upload_;
    unsigned program_ = 0, vao_ = 0, cubeVbo_ = 0, instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
};

}  // namespace bb
