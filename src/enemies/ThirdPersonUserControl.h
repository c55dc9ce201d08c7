// Drives a creature body from player input instead of an AI (camera-relative walking).
#pragma once

#include "platform/scene/Engine.h"

namespace bb {

class DinamicJoystick;
class ThirdPersonCharacter;

class ThirdPersonUserControl : public Behaviour {
    BB_COMPONENT(ThirdPersonUserControl, Behaviour)
  public:
    bool PcControls = false;
    Ref<ThirdPersonCharacter> m_Character;
    Ref<GameObject> m_Cam;
    Vec3 m_CamForward{0};
    Vec3 m_Move{0};
    bool m_Jump = false;
    Ref<DinamicJoystick> DJstick;
    float horizontal = 0;
    float vertical = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace bb
