// GPU copies of block map chunks: built when a chunk changes, drawn culled by the view frustum.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/BlockMap.h"
#include "platform/render/ChunkMesher.h"
#include "platform/render/RenderView.h"

namespace bb {

struct ChunkDrawStats {
    int chunksDrawn = 0;
    int chunksTotal = 0;
    int64_t quadsDrawn = 0;
    int drawCalls = 0;
};

class ChunkRenderer {
  public:
    ChunkRenderer();
    ~ChunkRenderer();
    bool Init(std::string& error);
    /// Rebuilds the chunks of `maps` whose blocks or sun direction changed; drops chunks of maps
    /// no longer given. Returns the milliseconds it took.
    double Sync(const std::vector<BlockMap*>& maps, const Vec3& toSunWorld, bool shadows);
    void DrawOpaque(const RenderView& view, unsigned atlasTexture, ChunkDrawStats& stats);
    void DrawTransparent(const RenderView& view, unsigned atlasTexture, ChunkDrawStats& stats);
    void Clear();

  private:
    struct Chunk;
    struct MapChunks;
    void Upload(Chunk& chunk, ChunkMesh&& mesh);
    /// The map of `mc` when it is shown and in the view's culling mask, else nullptr.
    static BlockMap* DrawnMap(const MapChunks& mc, const RenderView& view);
    void Begin(unsigned program, const RenderView& view, unsigned atlasTexture);

    unsigned opaqueProgram_ = 0;
    unsigned cutoutProgram_ = 0;
    unsigned waterProgram_ = 0;
    std::map<uint64_t, std::unique_ptr<MapChunks>> maps_;
};

}  // namespace bb
