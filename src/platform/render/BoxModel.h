// Models made of boxes: a creature is a tree of parts ("Body", "Head", "ArmL" ...) each with one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Atlas.h"
#include "platform/scene/Component.h"

namespace bb {

/// An atlas tile named in data ("zombie_face"); an unknown name is a load error.
struct TileRef {
    Tile tile = Tile::Cloth;
    TileRef() = default;
    TileRef(Tile t) : tile(t) {}
    bool operator==(const TileRef&) const = default;
};

template <>
struct FieldCodec<TileRef> {
    static std::string TypeName() { return "tile name"; }
    static void Read(const Json& j, TileRef& out, FieldContext&);
    static void Copy(TileRef& d, const TileRef& s, const RefRemap&) { d = s; }
};

/// One box of a model, in its object's local space.
struct ModelBox {
    Vec3 size{1, 1, 1};
    Vec3 offset{0, 0, 0};     // the box's centre
    Vec3 rotation{0, 0, 0};   // Euler degrees about the centre
    Color color{1, 1, 1, 1};  // multiplies the tile; alpha below 1 draws it see-through
    TileRef tile;             // every face
    TileRef front;            // the +Z face (a creature's face); cloth means "as tile"
    TileRef top;              // the +Y face; cloth means "as tile"
    bool glow = false;        // lit by itself: eyes, embers

    Tile FaceTile(int face) const;
    /// The box's pose in its object's space: translate, rotate, scale to size.
    Mat4 LocalMatrix() const;
    static void ReflectStruct(StructReflector<ModelBox>& r);
};

class BoxModel : public Behaviour {
    BB_COMPONENT(BoxModel, Behaviour)
  public:
    std::vector<ModelBox> boxes;
    /// Added to the lit colour of every box while emissionEnabled (a creeper about to burst).
    Color emission{0, 0, 0, 1};
    bool emissionEnabled = false;
    /// Width of the soft square shadow cast on the blocks below the object (0: none). Creature
    /// models set it on their Body.
    float shadowSize = 0;

    /// Sets the emission colour and turns emission on.
    void SetEmission(Color color);
    void EnableEmission() { emissionEnabled = true; }
    void DisableEmission() { emissionEnabled = false; }
    bool IsEmissionEnabled() const { return emissionEnabled; }
    /// The colour added now: emission when enabled, else black.
    Color EmissionNow() const;
    /// Sets the colour of every box (keeps each box's alpha).
    void SetColor(Color color);
};

}  // namespace bb
