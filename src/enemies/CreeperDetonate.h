// A creeper's fuse and blast: it explodes on reaching the player or when the fuse runs out.
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class CreeperDetonate : public Behaviour {
    BB_COMPONENT(CreeperDetonate, Behaviour)
  public:
    float Timer = 10;
    float time = 0;
    Ref<GameObject> Explosion;
    Ref<GameObject> SmallExplosion;
    bool StartTimer = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    /// The big blast; a dead creeper, or one already gone, does nothing.
    void Bang();
    /// The pop of a creeper killed before it could blow up.
    void SmallBang();

  private:
    void SpawnAndHide(const Ref<GameObject>& effect);
    bool gone_ = false;
};

}  // namespace bb
