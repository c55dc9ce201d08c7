// Static colliders for a block map, built once its blocks are loaded.
#include "platform/physics/BlockMapColliders.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/BlockMap.h"

namespace bb {

BB_REFLECT(BlockMapColliders) {}

void BlockMapColliders::Start() {
    auto* map = GetComponent<BlockMap>();
    if (!map) {
        Log::Warning("BlockMapColliders on '" + GetTransform().Path() +
                     "' has no BlockMap beside it");
        return;
    }
    for (const BlockBox& box : map->SolidBoxes()) {
        GameObject* solid = Engine::Current().CreateObject("Solid");
        solid->SetActive(false);  // the collider takes its shape when shown, with its size set
        solid->SetLayer(GetGameObject().Layer());
        solid->SetTag(GetGameObject().Tag());
        solid->GetTransform().SetParent(&GetTransform(), false);
        Vec3 min(box.min), max(box.max);
        solid->GetTransform().SetLocalPosition((min + max) * 0.5f);
        auto* collider = solid->AddComponent<BoxCollider>();
        collider->size = max - min;
        collider->feedsNavigation = false;  // the map gives navigation its blocks itself
        solid->SetActive(true);
        ++count_;
    }
}

}  // namespace bb
