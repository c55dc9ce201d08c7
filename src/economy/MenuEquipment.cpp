// The menu character's worn items, shown from the equipped keys.
#include "economy/MenuEquipment.h"

#include "economy/ItemKeys.h"
#include "economy/WornModels.h"

namespace bb {

// Dresses the menu character whenever its object is enabled: the four armour slots go through
// `ShowWornTier`, then the bow through `ShowBow`, which also gets the four flags.
BB_REFLECT(MenuEquipment) {
    r.Field("Helmet", &MenuEquipment::Helmet);
    r.Field("Chest", &MenuEquipment::Chest);
    r.Field("Pants", &MenuEquipment::Pants);
    r.Field("Boots", &MenuEquipment::Boots);
    r.Field("Bow", &MenuEquipment::Bow);
    r.Field("BowStoneEqd", &MenuEquipment::BowStoneEqd);
    r.Field("BowIronEqd", &MenuEquipment::BowIronEqd);
    r.Field("BowGoldEqd", &MenuEquipment::BowGoldEqd);
    r.Field("BowDiamondEqd", &MenuEquipment::BowDiamondEqd);
    r.Op("Equip", &MenuEquipment::Equip);
}

void MenuEquipment::OnEnable() {
    Equip();
}

void MenuEquipment::Equip() {
    // Indexed by slot number, so the order must match `Items::Slot`: Helmet 0, Chest 1, Pants 2,
    // Boots 3.
    const Objects* armour[] = {&Helmet, &Chest, &Pants, &Boots};
    for (int slot = Items::Helmet; slot <= Items::Boots; ++slot)
        WornModels::ShowWornTier(*armour[slot], slot);
    WornModels::ShowBow(Bow, {&BowStoneEqd, &BowIronEqd, &BowGoldEqd, &BowDiamondEqd});
}

}  // namespace bb
