// Shared set-up for physics tests: an engine with its world, shape helpers and a contact log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace bb::test {

/// Records contact callbacks as "enter:Other", "exit:Other" and "hit:Other".
class PhysicsContactLog : public Behaviour {
    BB_COMPONENT(PhysicsContactLog, Behaviour)
  public:
    // Triggers and collisions share one list, so a test can check the order across both kinds.
    std::vector<std::string> lines;
    // One entry for each "hit:" line, in the same order; triggers add nothing here, so the indices
    // do not match those of lines.
    std::vector<Collision> collisions;
    /// Runs after each recorded line, for tests that act inside a callback.
    std::function<void(const std::string&)> then;

    void OnTriggerEnter(Collider& other) override { Note("enter:" + other.GetGameObject().Name()); }
    void OnTriggerExit(Collider& other) override { Note("exit:" + other.GetGameObject().Name()); }
    void OnCollisionEnter(const Collision& c) override {
        // Stored before Note, so that a callback in then already finds the collision.
        collisions.push_back(c);
        Note("hit:" + c.gameObject->Name());
    }
    // Counts whole lines that match exactly, such as "hit:Floor".
    int Count(const std::string& line) const;

  private:
    void Note(const std::string& line) {
        lines.push_back(line);
        // Empty unless a test sets it, and calling an empty std::function throws.
        if (then)
            then(line);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    // Some tests call this again for a new case. The assignment destroys the previous engine, so
    // objects and components from before must not be used afterwards.
    void SetUp() override {
        engine = std::make_unique<Engine>();
        world = &PhysicsWorld::Of(*engine);
    }
    // The world goes with its engine, so do not use world after this until SetUp has run again.
    void TearDown() override { engine.reset(); }

    /// Frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->RunOneFrame(0.02);
    }
    GameObject* Make(const std::string& name, const Vec3& position) {
        GameObject* go = engine->CreateObject(name);
        go->GetTransform().SetPosition(position);
        return go;
    }
    static BoxCollider* AddBox(GameObject* go, const Vec3& size, bool trigger = false) {
        auto* b = go->AddComponent<BoxCollider>();
        // The full size, not half: a box 1 high centred at y = -0.5 has its top at 0.
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    static Rigidbody* AddBody(GameObject* go, float mass = 1, bool gravity = true) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        rb->useGravity = gravity;
        return rb;
    }
    // Static only in that it has no Rigidbody; tests add one to make it a kinematic body.
    GameObject* StaticBox(const std::string& name, const Vec3& position, const Vec3& size,
                          bool trigger = false) {
        GameObject* go = Make(name, position);
        AddBox(go, size, trigger);
        return go;
    }
    /// A 40 x 40 floor whose top is at y = 0.
    GameObject* Floor() { return StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // A dynamic body that falls under gravity; tests that need it to stay put set isKinematic
    // before the first step.
    GameObject* Ball(const std::string& name, const Vec3& position, float radius = 0.25f) {
        GameObject* go = Make(name, position);
        go->AddComponent<SphereCollider>()->radius = radius;
        AddBody(go);
        return go;
    }
    static Vec3 Pos(GameObject* go) { return go->GetTransform().Position(); }

    std::unique_ptr<Engine> engine;
    PhysicsWorld* world = nullptr;
};

}  // namespace bb::test
