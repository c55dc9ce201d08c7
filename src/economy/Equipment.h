// One item's shop entry: its owned and worn state from the store, its marks, and the only place
// where an item is bought, equipped or taken off.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

/// The entry's object is named with its item name ("HelmetWood" ... "BowDiamond"); an entry
/// with any other name keeps its fields and marks but stores nothing. Never touches the coins:
/// the shop debits `Cost` once `Buy` returns.
class Equipment : public Behaviour {
    BB_COMPONENT(Equipment, Behaviour)
  public:
    int Buyed = 0;
    int Equiped = 0;
    int Cost = 0;
    Ref<GameObject> EquipSign;  // shown while worn
    Ref<GameObject> PriceSign;  // shown while not owned

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void EquipmentUpd();
    void Buy();
    /// Makes this item the worn one of its slot, then refreshes the stats panel.
    void Equip();
    void Unequip();
    void UnequipHelmets();
    void UnequipChest();
    void UnequipPants();
    void UnequipBoots();
    /// Back to the Wood bow: the four better bows' keys go, "BowWoodEqd" is set and saved.
    void UnequipBow();
    void UnequipWoodBow();

  private:
    void UnequipSlot(int slot);
};

}  // namespace bb
