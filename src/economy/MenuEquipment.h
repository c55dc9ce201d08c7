// The menu's character wearing the equipped items, one prepared model per item.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

/// Refreshed each time its object is shown again.
class MenuEquipment : public Behaviour {
    BB_COMPONENT(MenuEquipment, Behaviour)
  public:
    using Objects = std::vector<Ref<GameObject>>;
    Objects Helmet, Chest, Pants, Boots, Bow;  // by tier
    bool BowStoneEqd = false;
    bool BowIronEqd = false;
    bool BowGoldEqd = false;
    bool BowDiamondEqd = false;

    void OnEnable() override;

    void Equip();
};

}  // namespace bb
