// The one-time shop tutorial: its saved progress, and the prepared objects it switches.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

/// Progress "TutorProgress": 0 until the tutorial level is won, 1 while the shop tutorial is
/// due, 2 once it is done. On the tutorial level's hub it only marks the level (the win checker
/// looks for it); in the menu progress 1 opens the tutorial overlays.
class TutorShop : public Behaviour {
    BB_COMPONENT(TutorShop, Behaviour)
  public:
    int TutorProgress = 0;
    std::vector<Ref<GameObject>> NeedReplace;  // hidden while the progress is 0
    std::vector<Ref<GameObject>> Replace;      // shown in their place meanwhile
    Ref<GameObject> TutorFirstScreen;
    Ref<GameObject> ShopTutorScreen;
    Ref<GameObject> ScreenStartTutor;
    std::vector<Ref<GameObject>> ShopOffButtons;
    Ref<GameObject> EquipSign;
    Ref<GameObject> CostSign;
    Ref<GameObject> BuyText;
    Ref<GameObject> DoneText;

    void Start() override;

    void StartTutorScreen();
    void ShopOffButtonsON();
    void EquipSignOn();
    void TutorDone();
    void ToMenu() {}
};

/// A pop-up that removes itself after `Timer` seconds, or waits for its close button.
class ObjOffer : public Behaviour {
    BB_COMPONENT(ObjOffer, Behaviour)
  public:
    float Timer = 4;
    bool offByTimer = false;

    void Start() override;
    void EnableFalse();
};

}  // namespace bb
