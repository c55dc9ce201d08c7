// The shop tutorial's progress rule and its button operations.
#include "economy/TutorShop.h"

#include <array>

#include "economy/Equipment.h"
#include "economy/ItemKeys.h"
#include "economy/Shop.h"
#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "flow/SceneVocabulary.h"
#include "platform/core/Log.h"

namespace bb {

// Switches the tutorial's prepared objects according to a saved progress number, and performs the
// tutorial purchase by driving the real shop panel. Start reads the number and sets the scene up,
// BuyTutorItem taps and buys through Shop, and TutorDone closes the overlays and saves the final
// value. ObjOffer shares no state with this: it is a pop-up that ends by a timer or by its button.
BB_REFLECT(TutorShop) {
    r.Field("TutorProgress", &TutorShop::TutorProgress);
    r.Field("NeedReplace", &TutorShop::NeedReplace);
    r.Field("Replace", &TutorShop::Replace);
    r.Field("TutorFirstScreen", &TutorShop::TutorFirstScreen);
    r.Field("ShopTutorScreen", &TutorShop::ShopTutorScreen);
    r.Field("ScreenStartTutor", &TutorShop::ScreenStartTutor);
    r.Field("ShopOffButtons", &TutorShop::ShopOffButtons);
    r.Field("EquipSign", &TutorShop::EquipSign);
    r.Field("CostSign", &TutorShop::CostSign);
    r.Field("BuyText", &TutorShop::BuyText);
    r.Field("DoneText", &TutorShop::DoneText);
    r.Field("TutorItem", &TutorShop::TutorItem);
    r.Field("ShopPanel", &TutorShop::ShopPanel);
    r.Op("StartTutorScreen", &TutorShop::StartTutorScreen);
    r.Op("ShopOffButtonsON", &TutorShop::ShopOffButtonsON);
    r.Op("EquipSignOn", &TutorShop::EquipSignOn);
    r.Op("TutorDone", &TutorShop::TutorDone);
    r.Op("ToMenu", &TutorShop::ToMenu);
    r.Op("BuyTutorItem", &TutorShop::BuyTutorItem);
}

void TutorShop::Start() {
    // The saved value has to be in place before the two checks below, which both branch on it.
    SavedState::ReadGuarded(Keys::TutorProgress, TutorProgress);
    if (TutorProgress == 0) {
        for (const auto& object : NeedReplace)
            SetActiveIfSet(object, false);
        for (const auto& object : Replace)
            SetActiveIfSet(object, true);
    }
    if (SceneManager::GetActiveScene().name == Scenes::Menu && TutorProgress == 1) {
        SetActiveIfSet(TutorFirstScreen, true);
        SetActiveIfSet(ShopTutorScreen, true);
    }
}

void TutorShop::StartTutorScreen() {
    SetActiveIfSet(ScreenStartTutor, true);
}

void TutorShop::ShopOffButtonsON() {
    for (const auto& object : ShopOffButtons)
        SetActiveIfSet(object, true);
}

void TutorShop::EquipSignOn() {
    SetActiveIfSet(EquipSign, true);
    SetActiveIfSet(CostSign, false);
    SetActiveIfSet(BuyText, false);
    SetActiveIfSet(DoneText, true);
}

void TutorShop::TutorDone() {
    SetActiveIfSet(TutorFirstScreen, false);
    SetActiveIfSet(ShopTutorScreen, false);
    // 2 matches neither check in Start, so later starts leave the prepared objects as they are.
    TutorProgress = 2;
    SavedState::SetIntAndSave(Keys::TutorProgress, TutorProgress);
}

void TutorShop::BuyTutorItem() {
    Equipment* item = TutorItem ? TutorItem->GetComponent<Equipment>() : nullptr;
    // The object's name supplies the slot, which later picks the matching tap method.
    std::optional<Items::Item> kind = TutorItem ? Items::Parse(TutorItem->Name()) : std::nullopt;
    if (!item || !kind || !ShopPanel) {
        Log::Error("TutorShop on '" + GetTransform().Path() +
                   "': 'TutorItem' must be a shop entry and 'ShopPanel' the shop");
        return;
    }
    // An item that is already bought and worn skips the shop and goes straight to the signs.
    if (item->Buyed != 1 || item->Equiped != 1) {
        // Browse the item's row until the entry is the selected one, then press its button.
        static constexpr std::array<void (Shop::*)(), Items::SlotCount> kTapRight = {
            &Shop::HelmetsTapRight, &Shop::ChestTapRight, &Shop::PantsTapRight,
            &Shop::BootsTapRight, &Shop::BowTapRight};
        // The loop stops at once if the entry is already showing. Otherwise it taps at most
        // TierCount times, enough to go round the slot's carousel, so an entry that never shows
        // cannot hang it.
        for (int tap = 0; tap < Items::TierCount && !TutorItem->ActiveSelf(); ++tap)
            (ShopPanel.Get()->*kTapRight[size_t(kind->slot)])();
        ShopPanel->currentObject = TutorItem;
        ShopPanel->BuyItem();
    }
    // The flags are read again because the purchase can fail. With too few coins the signs stay
    // unchanged, but the buttons below still come on.
    if (item->Buyed == 1 && item->Equiped == 1)
        EquipSignOn();
    ShopOffButtonsON();
}

BB_REFLECT(ObjOffer) {
    r.Field("Timer", &ObjOffer::Timer);
    r.Field("offByTimer", &ObjOffer::offByTimer);
    r.Op("EnableFalse", &ObjOffer::EnableFalse);
}

void ObjOffer::Start() {
    // Without offByTimer the Timer value is ignored, and the object stays until EnableFalse, which
    // hides it rather than destroying it.
    if (offByTimer)
        Destroy(&GetGameObject(), Timer);
}

void ObjOffer::EnableFalse() {
    GetGameObject().SetActive(false);
}

}  // namespace bb
