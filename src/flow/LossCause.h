// What ended a lost level: marked on what deals the blow, said by the lose screen and the offer.
#pragma once

#include <string>

#include "platform/scene/Engine.h"

namespace bb {

enum class LossCause : uint8_t {
    Unknown,
    ZombieEscaped,   // a zombie reached its gate
    ZombieStrike,    // a zombie reached the player
    CreeperBlast,    // a creeper went off
    Shot,            // an enemy arrow
    EndermanStrike,  // the enderman's blow
};

/// On an object whose contact with the player can end the level: the blow it stands for.
class CauseOfLoss : public Component {
    BB_COMPONENT(CauseOfLoss, Component)
  public:
    LossCause Cause = LossCause::Unknown;

    /// The cause marked on `object` or its parents; Unknown where none is.
    static LossCause Of(const GameObject& object);
};

/// On a label of an end-of-level panel: one text per cause, put on the label when the panel
/// shows, from the cause the level's win checker holds.
class CauseText : public Behaviour {
    BB_COMPONENT(CauseText, Behaviour)
  public:
    std::string ZombieEscaped;
    std::string ZombieStrike;
    std::string CreeperBlast;
    std::string Shot;
    std::string EndermanStrike;
    std::string Unknown;

    const std::string& TextFor(LossCause cause) const;
    void OnEnable() override;
};

}  // namespace bb
