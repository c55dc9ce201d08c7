// Makes every enemy of a level aggressive from the start, the runners and creepers after a
// delay if set.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class AICharacterControl;

class AgrEnemies : public Behaviour {
    BB_COMPONENT(AgrEnemies, Behaviour)
  public:
    /// Seconds the zombies stand (or patrol) before they run for their escape points.
    float RunnersAfter = 0;
    /// Seconds the creepers wait before they come for the player and their fuses burn.
    float CreepersAfter = 0;

    void Start() override;
    void agrEnemies();

  private:
    enum class Kind { Runner, Creeper, Other };
    static Kind KindOf(const AICharacterControl& ai);
    void Agr(Kind kind);
    Routine AgrAfter(Kind kind, float seconds);
};

}  // namespace bb
