// A test component that records every callback it gets, in order, in one shared journal.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Event.h"

namespace bb::test {

std::vector<std::string>& Journal();

class Probe : public Behaviour {
    BB_COMPONENT(Probe, Behaviour)
  public:
    std::string label = "probe";
    int count = 0;
    float speed = 1;
    bool flag = false;
    Vec3 offset{0};
    Color tint;
    Ref<GameObject> target;
    Ref<Probe> other;
    Ref<Transform> anchor;
    std::vector<Ref<GameObject>> list;
    std::vector<int> numbers;
    Event onPoke;

    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;
    int pokes = 0;
    int lastArg = 0;

    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override {
        ++updates;
        Note("update");
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        Note("fixed");
    }
    void LateUpdate() override {
        ++lateUpdates;
        Note("late");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void Poke() { ++pokes; }
    void PokeWith(int v) {
        ++pokes;
        lastArg = v;
    }

    void Note(const std::string& what) { Journal().push_back(label + ":" + what); }
};

/// Journal entries of one label, in order.
std::vector<std::string> EntriesOf(const std::string& label);
/// Index of the first entry equal to `entry`, or -1.
int IndexOf(const std::string& entry);

/// Runs `frames` frames of 1/60 s.
inline void RunFrames(Engine& engine, int frames, double dt = 1.0 / 60) {
    for (int i = 0; i < frames; ++i)
        engine.RunOneFrame(dt);
}

}  // namespace bb::test
