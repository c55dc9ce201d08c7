// The one-time shop tutorial: its saved progress, and the prepared objects it switches.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

class Shop;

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
    Ref<GameObject> TutorItem;  // the shop entry of the item the tutorial buys
    Ref<Shop> ShopPanel;

    void Start() override;

    void StartTutorScreen();
    void ShopOffButtonsON();
    void EquipSignOn();
    void TutorDone();
    void ToMenu() {}
    /// Buys and wears `TutorItem` through the shop, as its buy button would; the marks say
    /// so only once it is worn. When the coins fall short, the tutorial lets the player go on
    /// to the shop's own not-enough-money panel instead.
    void BuyTutorItem();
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
