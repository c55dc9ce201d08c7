// Damage numbers: each arrow hit on a creature shows what it took, rising and fading from the
// hit point.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

class DamageNumbers : public Behaviour {
    BB_COMPONENT(DamageNumbers, Behaviour)
  public:
    static constexpr const char* kSetting = "gameplay.damage_numbers";

    /// The label copied for each number: a Text (its shadow) with a Text child "Face".
    Ref<GameObject> Template;
    float Lifetime = 0.9f;
    /// World units a number rises over its life.
    float Rise = 1.1f;
    Color BodyColor{1, 1, 1, 1};
    Color HeadColor{1, 0.84f, 0.2f, 1};
    int FontSize = 34;
    int HeadFontSize = 46;

    struct Number {
        Vec3 point;  // where it started, in the world
        float age = 0;
        bool head = false;
        Ref<GameObject> label;
    };

    /// Shows `damage` at `point` on the level's numbers, when the player has them on.
    static void Report(const Vec3& point, float damage, bool head);
    void Show(const Vec3& point, float damage, bool head);
    /// Where a number is in the world now: it rises from its hit point as it ages.
    Vec3 PointNow(const Number& number) const;
    const std::vector<Number>& Numbers() const { return numbers_; }

    void LateUpdate() override;

  private:
    void Place(Number& number) const;
    std::vector<Number> numbers_;
};

}  // namespace bb
