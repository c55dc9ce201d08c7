// Owning, wearing and taking off one item, with the slot rules the saved keys keep.
#include "economy/Equipment.h"

#include "economy/EquipmentStats.h"
#include "economy/ItemKeys.h"
#include "economy/SoundSwapper.h"
#include "flow/SavedState.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"

namespace bb {

// Keeps one shop entry in step with the saved keys. EquipmentUpd reads the owned and worn keys
// into the fields and marks, while Buy, Equip and Unequip write the keys. In each armour slot at
// most one item is to be worn, so Equip clears the slot before setting its own key. Bows differ:
// the Wood bow is the fallback that returns whenever a better one is taken off.
BB_REFLECT(Equipment) {
    r.Field("Buyed", &Equipment::Buyed);
    r.Field("Equiped", &Equipment::Equiped);
    r.Field("Cost", &Equipment::Cost);
    r.Field("EquipSign", &Equipment::EquipSign);
    r.Field("PriceSign", &Equipment::PriceSign);
    r.Op("EquipmentUpd", &Equipment::EquipmentUpd);
    r.Op("Buy", &Equipment::Buy);
    r.Op("Equip", &Equipment::Equip);
    r.Op("Unequip", &Equipment::Unequip);
    r.Op("UnequipHelmets", &Equipment::UnequipHelmets);
    r.Op("UnequipChest", &Equipment::UnequipChest);
    r.Op("UnequipPants", &Equipment::UnequipPants);
    r.Op("UnequipBoots", &Equipment::UnequipBoots);
    r.Op("UnequipBow", &Equipment::UnequipBow);
    r.Op("UnequipWoodBow", &Equipment::UnequipWoodBow);
}

namespace {
const std::string kWoodBow = "BowWood";
}

void Equipment::Awake() {
    EquipmentUpd();
}

void Equipment::OnEnable() {
    EquipmentUpd();
}

void Equipment::Update() {
    if (Input::GetActionDown(Action::Screenshot)) {
        EquipmentUpd();
        Log::Info("ok");
    }
}

void Equipment::EquipmentUpd() {
    const std::string& name = GetGameObject().Name();
    const std::optional<Items::Item> item = Items::Parse(name);
    if (item && name != kWoodBow) {
        Buyed = Prefs::GetInt(Items::OwnedKey(name));
        Equiped = Prefs::GetInt(Items::EquippedKey(name));
    }
    SetActiveIfSet(PriceSign, Buyed != 1);
    SetActiveIfSet(EquipSign, Equiped == 1);
    // The Wood bow is handled last so that its marks override the two set above from the fields.
    // Its sign follows the bow in use and not its own key.
    if (name == kWoodBow) {
        Buyed = Prefs::GetInt(Items::OwnedKey(name));
        Equiped = Prefs::GetInt(Items::EquippedKey(name));
        // The Wood bow is in use whenever no better bow is, bought or not, so it has no price.
        SetActiveIfSet(EquipSign, Items::BowInUse() == Items::Wood);
        SetActiveIfSet(PriceSign, false);
    }
}

void Equipment::Buy() {
    Buyed = 1;
    const std::string& name = GetGameObject().Name();
    if (Items::Parse(name))
        SavedState::SetIntAndSave(Items::OwnedKey(name), 1);
    Equip();
    SetActiveIfSet(PriceSign, false);
}

// Clearing comes before the write at the end, because the slot's keys include this item's own.
void Equipment::Equip() {
    if (auto* sounds = GetComponent<SoundSwapper>())
        sounds->Equip();
    Equiped = 1;
    const std::string& name = GetGameObject().Name();
    if (const std::optional<Items::Item> item = Items::Parse(name)) {
        if (item->slot != Items::Bow) {
            UnequipSlot(item->slot);
        } else {
            // UnequipBow also sets the Wood bow's key, so that key can only be removed after it.
            // Turned round, the Wood bow and the better one would both be marked as worn.
            UnequipBow();
            if (item->tier != Items::Wood)
                UnequipWoodBow();
        }
        SavedState::SetIntAndSave(Items::EquippedKey(name), 1);
    }
    SetActiveIfSet(EquipSign, true);
    // Comes after the keys are stored, since the panel reads the worn items from them. Without a
    // tagged object or a panel on it, the item is still equipped.
    if (GameObject* hub = GameObject::FindWithTag(Tags::GameManager)) {
        if (auto* stats = hub->GetComponent<EquipmentStats>())
            stats->AllStatsUpd();
    }
}

// The Wood bow matches neither branch below and keeps its key and sign, as there is nothing to
// fall back to. Armour leaves its slot empty.
void Equipment::Unequip() {
    if (auto* sounds = GetComponent<SoundSwapper>())
        sounds->SoundSwap();
    Equiped = 0;
    const std::string& name = GetGameObject().Name();
    const std::optional<Items::Item> item = Items::Parse(name);
    if (item && item->slot != Items::Bow)
        UnequipSlot(item->slot);
    else if (item && item->tier != Items::Wood)
        UnequipBow();
    if (name != kWoodBow)
        SetActiveIfSet(EquipSign, false);
}

// Deletes the keys of every tier in the slot, whichever item is worn. Bows go through UnequipBow
// instead, which leaves the Wood bow in use.
void Equipment::UnequipSlot(int slot) {
    for (const std::string& key : Items::SlotEquippedKeys(slot))
        Prefs::DeleteKey(key);
}

void Equipment::UnequipHelmets() {
    UnequipSlot(Items::Helmet);
}
void Equipment::UnequipChest() {
    UnequipSlot(Items::Chest);
}
void Equipment::UnequipPants() {
    UnequipSlot(Items::Pants);
}
void Equipment::UnequipBoots() {
    UnequipSlot(Items::Boots);
}

void Equipment::UnequipBow() {
    for (const std::string& key : Items::BetterBowKeys())
        Prefs::DeleteKey(key);
    SavedState::SetIntAndSave(Items::EquippedKey(Items::Bow, Items::Wood), 1);
}

// Leaves no bow marked as worn by itself, so the caller has to set a better bow's key next, as
// Equip does.
void Equipment::UnequipWoodBow() {
    Prefs::DeleteKey(Items::EquippedKey(Items::Bow, Items::Wood));
}

}  // namespace bb
