// The two freezing offers of a level: continue after a death through a rewarded video, and
// ten more arrows when the quiver is empty. Each offer panel carries its own instance.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class ChanceContinue : public Behaviour {
    BB_COMPONENT(ChanceContinue, Behaviour)
  public:
    Ref<GameObject> ContinueBtn;
    Ref<GameObject> BuyArrowsBtn;
    Ref<GameObject> Manager;
    Ref<GameObject> ShootBtn;
    Ref<GameObject> Player;

    void Start() override;

    /// Back to life through a rewarded video: full health, five more arrows.
    void Continue();
    void ContinueBtnOff();
    /// Ten more arrows, and time runs again.
    void BuyArrows();
    void ShowAd();
    /// The buy-arrows offer's decline: the level is lost, without the continue offer.
    void GiveUp();

  private:
    void Revive();
    void AddArrows(int count);
    void FindReferences();
};

}  // namespace bb
