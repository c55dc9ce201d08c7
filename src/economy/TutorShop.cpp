// The shop tutorial's progress rule and its button operations.
#include "economy/TutorShop.h"

#include "flow/SavedKeys.h"
#include "flow/SavedState.h"
#include "flow/SceneVocabulary.h"

namespace bb {

namespace {
// Objects the scene left empty are skipped: the overlays are optional scene wiring.
void Show(const Ref<GameObject>& object, bool on) {
    if (object)
        object->SetActive(on);
}
}  // namespace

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
            Show(object, false);
        for (const auto& object : Replace)
            Show(object, true);
    }
    if (SceneManager::GetActiveScene().name == Scenes::Menu && TutorProgress == 1) {
        Show(TutorFirstScreen, true);
        Show(ShopTutorScreen, true);
    }
}

void TutorShop::StartTutorScreen() {
    Show(ScreenStartTutor, true);
}

void TutorShop::ShopOffButtonsON() {
    for (const auto& object : ShopOffButtons)
        Show(object, true);
}

void TutorShop::EquipSignOn() {
    Show(EquipSign, true);
    Show(CostSign, false);
    Show(BuyText, false);
    Show(DoneText, true);
}

void TutorShop::TutorDone() {
    Show(TutorFirstScreen, false);
    Show(ShopTutorScreen, false);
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
