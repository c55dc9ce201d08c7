// An enderman: cannot be shot dead; a long look or an arrow makes it teleport and strike.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class Enderman : public Behaviour {
    BB_COMPONENT(Enderman, Behaviour)
  public:
    Ref<GameObject> TeleportEffect;
    Ref<GameObject> TeleportTarget;
    bool Looked = false;  // written each frame by the player's aim ray
    bool Teleported = false;
    float Timer = 2;
    float currentTime = 0;
    float EffectLife = 4;
    float EffectRise = 1;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void Teleport();
    /// Gone in a puff; endermen are not counted as level enemies, so no kill is reported.
    void Disappear();

  private:
    GameObject* Puff();
    Routine EnderHitDelay();
};

}  // namespace bb
