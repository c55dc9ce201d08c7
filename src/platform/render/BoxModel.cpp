// Box model fields, tile names in data and the emission switch.
#include "platform/render/BoxModel.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/BlockKinds.h"

namespace bb {

// Connects box models to their data and works out what each box shows. Tile names are turned into
// tiles while fields are read, and a value that is not a string or names no known tile raises an
// error. Each ModelBox then gives the tile for a face and its matrix, while BoxModel handles
// colour and emission for the whole model.
void FieldCodec<TileRef>::Read(const Json& j, TileRef& out, FieldContext&) {
    if (!j.is_string())
        ThrowExpected("a tile name", j);
    auto tile = ParseTile(j.get<std::string>());
    if (!tile)
        throw LoadError("unknown tile '" + j.get<std::string>() + "' (known: " + TileNames() + ")");
    out.tile = *tile;
}

void ModelBox::ReflectStruct(StructReflector<ModelBox>& r) {
    r.Field("size", &ModelBox::size);
    r.Field("offset", &ModelBox::offset);
    r.Field("rotation", &ModelBox::rotation);
    r.Field("color", &ModelBox::color);
    r.Field("tile", &ModelBox::tile);
    r.Field("front", &ModelBox::front);
    r.Field("top", &ModelBox::top);
    r.Field("glow", &ModelBox::glow);
}

// Cloth in front or top means "not set", so the general tile is used. Neither can therefore force
// Cloth over a different general tile.
Tile ModelBox::FaceTile(int face) const {
    if (face == static_cast<int>(Face::PosZ) && front.tile != Tile::Cloth)
        return front.tile;
    if (face == static_cast<int>(Face::PosY) && top.tile != Tile::Cloth)
        return top.tile;
    return tile.tile;
}

// A point is scaled first, then rotated, then moved, so size applies along the box's own axes.
Mat4 ModelBox::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1), offset);
    if (rotation != Vec3(0))
        m *= glm::mat4_cast(Math::Euler(rotation));
    return glm::scale(m, size);
}

BB_REFLECT(BoxModel) {
    r.Field("boxes", &BoxModel::boxes);
    r.Field("emission", &BoxModel::emission);
    r.Field("emissionEnabled", &BoxModel::emissionEnabled);
    r.Field("shadowSize", &BoxModel::shadowSize);
    r.Op("EnableEmission", &BoxModel::EnableEmission);
    r.Op("DisableEmission", &BoxModel::DisableEmission);
}

void BoxModel::SetEmission(Color color) {
    emission = color;
    emissionEnabled = true;
}

// Black while switched off; the stored colour is left as it was.
Color BoxModel::EmissionNow() const {
    return emissionEnabled ? emission : Color(0, 0, 0, 1);
}

void BoxModel::SetColor(Color color) {
    // Each box keeps its own alpha, and the alpha of the argument is ignored.
    for (ModelBox& b : boxes)
        b.color = Color(color.r, color.g, color.b, b.color.a);
}

}  // namespace bb
