// The brain of a walking creature: steers its navigation agent at one target and feeds the body.
#pragma once

#include <vector>

#include "platform/scene/Engine.h"

namespace bb {

class NavMeshAgent;
class ThirdPersonCharacter;

class AICharacterControl : public Behaviour {
    BB_COMPONENT(AICharacterControl, Behaviour)
  public:
    Ref<GameObject> target;  // none: no destination is set
    std::vector<Ref<GameObject>> Waypoints;
    int WayIndex = 0;
    float WaitTimeMin = 2;
    float WaitTimeMax = 6;
    RoutineHandle MainNextWay;
    std::vector<Ref<GameObject>> EscapePoints;
    int SelectedEscapePoint = 0;
    Ref<GameObject> PrisonerEscapeHint;
    Ref<GameObject> HomePoint;
    float TimeToExitMin = 60;
    float TimeToExitMax = 120;
    bool Alarmed = false;
    std::vector<Ref<GameObject>> AnimationPoints;
    float MoveAnimationTime = 1;
    int MoveAnimIndexStep = 0;
    bool Zombie = false;
    bool Creeper = false;
    bool Skeleton = false;
    bool Pillager = false;
    Ref<GameObject> Mesh;  // the model child "Enemy/Archer"; only creepers need it
    bool Agred = false;
    bool Dead = false;  // set by the body at death

    NavMeshAgent* agent() const { return agent_.Get(); }
    ThirdPersonCharacter* character() const { return character_.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    void Agr();
    void StopAgr();
    void StopCoroutineNextWay();
    void Escape();
    void ToPlayer();
    void Alarm();
    void EscapeToHome();
    void SetTarget(Ref<GameObject> newTarget);
    void NextMoveAnimation();
    void FallFromWindow();
    void NextWay();

    Routine NextWayDelay();
    Routine TimerToExit();
    /// Starts TimerToExit; scenes bind this.
    void StartTimerToExit();

  private:
    Routine MoveToTarget();
    Routine LookAtTarget();
    Routine ImpulseDelay();
    void HideWaypoints();

    Ref<NavMeshAgent> agent_;
    Ref<ThirdPersonCharacter> character_;
    bool patrolStarted_ = false;
};

}  // namespace bb
