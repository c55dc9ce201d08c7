// The floating on-screen stick: appears under the finger and reads its offset as two axes.
#pragma once

#include <string>

#include "platform/scene/Engine.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIRect.h"

namespace bb {

enum class JoyStickDirection : int { Horizontal = 0, Vertical = 1, Both = 2 };

/// On the joystick's touch area. The base (`Background`) is hidden until a finger presses and
/// is centred on the press; `Handle` is the knob inside it.
class DinamicJoystick : public Behaviour,
                        public PointerDownHandler,
                        public DragHandler,
                        public PointerUpHandler {
    BB_COMPONENT(DinamicJoystick, Behaviour)
  public:
    /// The first active joystick of the running scene, or nullptr.
    static DinamicJoystick* FirstInScene();

    JoyStickDirection JoystickDirection = JoyStickDirection::Both;
    Ref<UIRect> Background;
    Ref<UIRect> Handle;
    /// Knob travel as a share of half the base width.
    float HandleLimit = 1;
    /// Each component in -1..1.
    Vec2 input{0};
    /// Screen pixels of the stick's centre.
    Vec2 JoyPosition{0};
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }

    void Start() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

  private:
    void DragTo(Vec2 position);
    void HandleAtRest();
};

}  // namespace bb
