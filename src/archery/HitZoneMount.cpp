// Puts a hit zone onto a part of an animated model, so that the zone follows the part.
#include "archery/HitZoneMount.h"

namespace bb {

BB_REFLECT(HitZoneMount) {
    r.Field("Part", &HitZoneMount::Part);
}

void HitZoneMount::Awake() {
    if (Part && Part.Get() != GetTransform().Parent())
        GetTransform().SetParent(Part.Get(), false);
}

}  // namespace bb
