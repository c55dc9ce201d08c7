// The scene runtime: owns every object, runs the frame, schedules routines and scene loads.
//
// One frame, as the host calls it (RunOneFrame):
//   1. the physics steps due by scaled time, each with FixedUpdate, the physics systems and
//      their contact callbacks;
//   2. Update; 3. routines and delayed calls; 4. systems' AfterUpdate (navigation, animation);
//   5. LateUpdate; 6. rendering; 7. end-of-frame routines, destruction, a requested scene load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

namespace bb {

class SceneLoader;

/// A subsystem that the frame loop drives (physics, navigation, animation, audio, renderer).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    /// Once per physics step, after the FixedUpdate callbacks.
    virtual void FixedStep(float /*dt*/) {}
    /// Once per frame after Update and the routines.
    virtual void AfterUpdate(float /*dt*/) {}
    /// Once per frame after LateUpdate.
    virtual void LateFrame(float /*dt*/) {}
    virtual void Render() {}
    /// Before the objects of the active scene are destroyed for a scene load.
    virtual void BeforeSceneUnload() {}
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0 || !name.empty(); }
};

/// Clock state of the run. Scaled time advances by real time × time scale.
struct TimeState {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // real seconds since start
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    // A screen of the platform's own (a full-screen ad) covers the game: no scaled time
    // passes, whatever the time scale, as on a phone where that screen stops the game.
    bool covered = false;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxStepsPerFrame = 8;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    double accumulator = 0;
    int stepsLastFrame = 0;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process; there is at most one at a time.
    static Engine& Current();
    static bool HasCurrent();

    // --- frame -----------------------------------------------------------------------------
    /// Runs one whole frame that took `realDeltaSeconds` of real time. Never blocks.
    void RunOneFrame(double realDeltaSeconds);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_ || !fatalError_.empty(); }
    /// Stops the run with a message (bad data); the host exits non-zero.
    void Fail(const std::string& message);
    const std::string& FatalError() const { return fatalError_; }
    TimeState& Time() { return time_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// The application went to the background (true) or came back (false); behaviours hear
    /// it through OnApplicationPause at the start of the next frame.
    void SendApplicationPause(bool paused) { pendingPause_.push_back(paused); }

    // --- objects ---------------------------------------------------------------------------
    /// A new empty active object in the running world (or in the given set).
    GameObject* CreateObject(const std::string& name, ObjectSet set = ObjectSet::Scene);
    /// Copies a template or scene object with its children, components and field values;
    /// references inside the copy point into the copy. The copy's creation steps run at once.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    /// Copy without callbacks, in the given set (the loader uses it for prefab instances).
    GameObject* CloneInto(const GameObject& original, ObjectSet set);
    /// Marks for removal at the end of this frame, or after `delay` seconds of scaled time.
    void Destroy(Object* target, float delay = 0);
    void DontDestroyOnLoad(GameObject* object);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    size_t LiveObjectCount() const;

    GameObject* FindByName(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

    // --- scenes ----------------------------------------------------------------------------
    /// Reads the build list (scene names in build order) from the asset root.
    void LoadBuildList();
    void SetBuildList(std::vector<std::string> scenes) { build_ = std::move(scenes); }
    const std::vector<std::string>& BuildList() const { return build_; }
    int BuildIndexOf(const std::string& name) const;
    /// Requests a load; it takes effect at the end of the frame.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    /// Loads at once (start-up, tests). Returns false and fails the run on bad data.
    bool LoadSceneNow(const std::string& name);
    /// Puts objects built by the loader into the active scene and runs their creation and
    /// enable steps, as a scene load does (tests and tools build scenes from text this way).
    void AddToScene(const std::vector<GameObject*>& stagedRoots);
    const SceneInfo& ActiveScene() const { return activeScene_; }
    using SceneLoadedFn = std::function<void(const SceneInfo&)>;
    /// Subscribes until `owner` is destroyed.
    void AddSceneLoadedListener(Object* owner, SceneLoadedFn fn);
    SceneLoader& Loader() { return *loader_; }

    // --- systems ---------------------------------------------------------------------------
    EngineSystem* AddSystem(std::unique_ptr<EngineSystem> system);
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        }
        return nullptr;
    }

    // --- routines and delayed calls ----------------------------------------------------------
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Object* owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    size_t RoutineCount() const;
    void SuspendCurrent(Routine::Handle h, WaitKind kind, double seconds,
                        std::function<bool()> until);
    void AddInvoke(Behaviour* owner, std::function<void()> fn, float delay, float rate,
                   bool repeat);
    void CancelInvokes(const Object* owner);
    bool HasInvokes(const Object* owner) const;

    // --- lifecycle plumbing used by objects and components ------------------------------------
    void ApplyActivity(GameObject& object, bool parentActive);
    void OnComponentAdded(GameObject& object, Component& component);
    void OnBehaviourEnabledChanged(Behaviour& behaviour, bool enabled);

  private:
    friend class SceneLoader;
    struct InvokeEntry {
        Object* owner;
        std::shared_ptr<LifeBlock> life;
        std::function<void()> fn;
        double deadline;
        float rate;
        bool repeat;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Object* target;
        std::shared_ptr<LifeBlock> life;
        double deadline;
    };
    struct Listener {
        Object* owner;
        std::shared_ptr<LifeBlock> life;
        SceneLoadedFn fn;
    };

    void RunPendingStarts();
    template <class Fn>
    void ForEachRunning(Fn&& fn);
    void ResumeRoutines(bool endOfFrame);
    void Resume(RoutineState& state);
    void RunInvokes();
    void ProcessDestroys();
    void DestroyNow(GameObject& object);
    void RemoveComponentNow(Component& component);
    void CollectTree(GameObject& root, std::vector<GameObject*>& out);
    void AwakeComponent(Component& c);
    void RegisterBehaviour(Behaviour& b);
    void UnregisterBehaviour(Behaviour& b);
    void ActivateTree(const std::vector<GameObject*>& objects);
    void SetSetRecursive(GameObject& object, ObjectSet set);
    void UnloadActiveScene();
    void ApplySceneLoad();
    void CompactLists();

    TimeState time_;
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    std::vector<bool> pendingPause_;
    std::string fatalError_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    size_t unstarted_ = 0;
    bool listsDirty_ = false;
    std::vector<Object*> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;

    std::vector<std::unique_ptr<RoutineState>> routines_;
    uint64_t nextRoutineId_ = 1;
    RoutineState* runningRoutine_ = nullptr;
    std::vector<InvokeEntry> invokes_;

    std::vector<std::string> build_;
    SceneInfo activeScene_;
    std::optional<std::string> pendingLoad_;
    std::vector<Listener> listeners_;
    std::unique_ptr<SceneLoader> loader_;

    // Systems may be added from inside a system callback: loops over them go by index.
    std::vector<std::unique_ptr<EngineSystem>> systems_;
};

// --- the game-facing facade --------------------------------------------------------------------

GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& component, const Vec3& position, const Quat& rotation) {
    GameObject* copy = Instantiate(component.GetGameObject(), position, rotation);
    return copy->template GetComponent<T>();
}
void Destroy(Object* target, float delay = 0);
void DontDestroyOnLoad(GameObject* object);

/// Scaled and real time of the run.
class Time {
  public:
    static float DeltaTime();  // fixed step length inside FixedUpdate
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static double Seconds();          // scaled time since start
    static double UnscaledSeconds();  // real time since start
    static float TimeScale();
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();
};

/// Scene loading by name or build index, and what is loaded now.
class SceneManager {
  public:
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static const SceneInfo& GetActiveScene();
    static int SceneCountInBuildSettings();
    static void AddSceneLoadedListener(Object* owner, Engine::SceneLoadedFn fn);
};

}  // namespace bb
