// The worn items on the player's body in a level: helmet, chest, pants, boots and bow models.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

/// Switches the prepared models on from the equipped keys at creation, before the player's
/// defence is summed from the shown pieces tagged "Armor".
class PlayerEquipment : public Behaviour {
    BB_COMPONENT(PlayerEquipment, Behaviour)
  public:
    using Objects = std::vector<Ref<GameObject>>;
    Objects Helmet;                                                     // by tier
    Objects ChestWood, ChestStone, ChestIron, ChestGold, ChestDiamond;  // three parts each
    Objects PantsWood, PantsStone, PantsIron, PantsGold, PantsDiamond;  // three parts each
    Objects BootsWood, BootsStone, BootsIron, BootsGold, BootsDiamond;  // two boots each
    Objects Bow;                                                        // by tier
    bool BowStoneEqd = false;
    bool BowIronEqd = false;
    bool BowGoldEqd = false;
    bool BowDiamondEqd = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void Equip();

  private:
    /// Once the level has started: one log line with what the worn items give in it.
    Routine ReportInUse();
};

}  // namespace bb
