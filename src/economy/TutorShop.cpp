// The shop tutorial's progress rule and its button operations.
#include "economy/TutorShop.h"

#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "flow/SceneVocabulary.h"

namespace bb {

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
    r.Op("StartTutorScreen", &TutorShop::StartTutorScreen);
    r.Op("ShopOffButtonsON", &TutorShop::ShopOffButtonsON);
    r.Op("EquipSignOn", &TutorShop::EquipSignOn);
    r.Op("TutorDone", &TutorShop::TutorDone);
    r.Op("ToMenu", &TutorShop::ToMenu);
}

void TutorShop::Start() {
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
    TutorProgress = 2;
    SavedState::SetIntAndSave(Keys::TutorProgress, TutorProgress);
}

BB_REFLECT(ObjOffer) {
    r.Field("Timer", &ObjOffer::Timer);
    r.Field("offByTimer", &ObjOffer::offByTimer);
    r.Op("EnableFalse", &ObjOffer::EnableFalse);
}

void ObjOffer::Start() {
    if (offByTimer)
        Destroy(&GetGameObject(), Timer);
}

void ObjOffer::EnableFalse() {
    GetGameObject().SetActive(false);
}

}  // namespace bb
