// The player's hit target: turns enemy arrows, strikes and end-of-level triggers into health
// loss, death or a lost level.
#pragma once

#include <vector>

#include "flow/LossCause.h"
#include "platform/scene/Engine.h"

namespace bb {

class Player;

class PlayerHit : public Behaviour {
    BB_COMPONENT(PlayerHit, Behaviour)
  public:
    bool CanHited = false;
    Ref<GameObject> Player;
    int Damage = 0;
    int Defence = 0;
    std::vector<Ref<GameObject>> Armor;
    int EnderStrikeDamage = 30;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    /// The hit flash, then death at no health left.
    void Hit();
    void Die();
    /// A lost level without the death animation.
    void JustLoose();

  private:
    bb::Player* Body() const;
    void SetBodyBool(const char* name, bool value) const;
    void HideHealthBar() const;
    void StartLoss() const;

    LossCause lastBlow_ = LossCause::Unknown;  // what the last harmful contact was
};

}  // namespace bb
