// The last kill of a level in slow motion: once the arrow in flight will surely kill the last
// enemy, time slows and a camera follows the arrow to its kill and stays on the fall for a
// moment. Any click, touch or gamepad press skips it.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

class Camera;
class CanvasGroup;
class ThirdPersonCharacter;

class LastKillCam : public Behaviour {
    BB_COMPONENT(LastKillCam, Behaviour)
  public:
    /// The follow camera, shown only while the slow motion lasts.
    Ref<Camera> View;
    float SlowScale = 0.3f;
    /// Seconds of flight ahead within which a coming kill is trusted to happen.
    float LookAhead = 0.6f;
    float Behind = 1.6f;
    float Above = 0.35f;
    /// Real seconds on the falling creature after the arrow struck.
    float HoldSeconds = 1.1f;
    /// How far the view backs off from the creature to watch it fall.
    float StandOff = 3.5f;
    /// The HUD parts hidden while it plays; the level's own canvases (hints) go too.
    std::vector<Ref<GameObject>> Hud;

    bool Active() const { return active_; }
    /// Ends the slow motion now.
    void Skip();

    void Update() override;
    void LateUpdate() override;

  private:
    ThirdPersonCharacter* LastVictimOf(GameObject& arrow) const;
    bool OneEnemyLeft() const;
    void Begin(GameObject& arrow, ThirdPersonCharacter& victim);
    void End();
    void HideHud();
    void ShowHud();

    bool active_ = false;
    Ref<GameObject> arrow_;
    Ref<GameObject> skipped_;
    Ref<GameObject> victim_;
    float hold_ = -1;  // real seconds left on the fall; below 0 while the arrow flies
    bool backedOff_ = false;
    Vec3 watchFrom_{0};
    struct Hidden {
        Ref<CanvasGroup> group;
        float alpha;
        bool blocksRaycasts;
        Ref<Behaviour> keeper;  // what shows the part each frame, held off meanwhile
    };
    std::vector<Hidden> hidden_;
};

}  // namespace bb
