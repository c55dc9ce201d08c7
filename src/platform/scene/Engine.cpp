// Frame loop, object lifecycle and scene switching.
#include "platform/scene/Engine.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/scene/SceneLoader.h"

namespace bb {
namespace {
// Runs the game frame by frame and owns the game objects, the systems and the list of behaviours
// to call. A frame goes from starts and fixed steps through updates, routines and rendering to a
// closing phase that destroys objects, switches the scene and tidies the lists. Callbacks may
// create or destroy things at any point, so removal is split: requests are queued, the dead are
// marked, and memory is released in CompactLists when no list is being walked. Instantiation,
// scene loading and showing an object share one rule: Awake runs across the group before OnEnable.
// The facade functions at the end forward to the current engine.
Engine* g_current = nullptr;
}

Engine::Engine() : loader_(std::make_unique<SceneLoader>(*this)) {
    if (g_current)
        Log::Warning("a second engine was created; the newest one is current");
    g_current = this;
}

Engine::~Engine() {
    // Objects go first, while the systems their components talk to still exist.
    for (auto& r : routines_) {
        // Destroying a suspended coroutine also destroys its locals, so this is done while the
        // objects they may refer to still exist.
        if (r->handle)
            r->handle.destroy();
    }
    routines_.clear();
    for (auto& o : objects_) {
        if (o->set_ == ObjectSet::Scene || o->set_ == ObjectSet::Persistent) {
            // Queueing the roots is enough, as DestroyNow gathers the children itself.
            if (!o->transform_->parent_)
                pendingDestroy_.push_back(o.get());
        }
    }
    ProcessDestroys();
    objects_.clear();
    systems_.clear();
    // An older engine that goes away must not clear the pointer of a newer one.
    if (g_current == this)
        g_current = nullptr;
}

Engine& Engine::Current() {
    // Asking for an engine when none runs ends the program. Code that can run without one asks
    // HasCurrent first, as SetEnabled does.
    if (!g_current) {
        Log::Error("no engine is running");
        std::abort();
    }
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::Fail(const std::string& message) {
    // The first failure is kept as the fatal one; later ones are just logged, since they are often
    // consequences of it.
    if (fatalError_.empty())
        fatalError_ = message;
    Log::Error(message);
}

// --- frame ---------------------------------------------------------------------------------------

template <class Fn>
void Engine::ForEachRunning(Fn&& fn) {
    // New behaviours appended during the pass wait for the next frame.
    const size_t n = behaviours_.size();
    // Walked by index because a callback can append and so move the list. Behaviours removed
    // meanwhile leave a null entry, which is skipped.
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || !b->enabled_ || !b->gameObject_->activeInHierarchy_)
            continue;
        fn(*b);
    }
}

void Engine::RunPendingStarts() {
    if (unstarted_ == 0)
        return;
    // The size is read again each round, so a behaviour registered by another's Start is started
    // in this same pass, unlike in ForEachRunning.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->started_ || !b->enabled_ || !b->gameObject_->activeInHierarchy_)
            continue;
        // Flag and count change before the call: if Start gets this behaviour unregistered,
        // UnregisterBehaviour sees it as started and does not count it down twice.
        b->started_ = true;
        --unstarted_;
        b->Start();
    }
}

void Engine::RunOneFrame(double realDt) {
    if (realDt < 0)
        realDt = 0;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(realDt);
    t.unscaledTime += realDt;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a frame of 0.5 s
    // advances game time by 0.2 s. While covered, game time stands still but unscaled time goes
    // on.
    float dt =
        t.covered ? 0.0f : std::min(static_cast<float>(realDt), t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = dt;
    t.time += dt;

    // Must precede the pause callbacks and fixed steps, because ForEachRunning passes over
    // behaviours that have not started.
    RunPendingStarts();
    if (!pendingPause_.empty()) {
        std::vector<bool> pauses;
        // Swapped out first, so a pause change queued by a callback is left for the next frame
        // instead of altering the list being walked.
        pauses.swap(pendingPause_);
        for (bool paused : pauses)
            ForEachRunning([paused](Behaviour& b) { b.OnApplicationPause(paused); });
    }

    t.accumulator += dt;
    t.stepsLastFrame = 0;
    const double eps = 1e-7;
    // With a step of 0.02 s, 0.05 s in the accumulator gives two steps and carries 0.01 s over.
    // The small tolerance lets a sum that rounding left just short of a step still count as one. A
    // step length of zero would loop without end, hence the second test.
    while (t.accumulator + eps >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        // At the limit the time still owed is dropped rather than carried over, so fixedTime falls
        // behind time after a very slow frame.
        if (t.stepsLastFrame == t.maxStepsPerFrame) {
            // A slow frame must not make the next one slower still.
            t.accumulator = 0;
            break;
        }
        // While this is set, Time::DeltaTime returns the fixed step, so the same movement code
        // works in FixedUpdate and Update.
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        ForEachRunning([](Behaviour& b) { b.FixedUpdate(); });
        // Systems are walked by index because AddSystem may be called from a callback and move the
        // list.
        for (size_t si = 0; si < systems_.size(); ++si)
            systems_[si]->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        t.accumulator -= t.fixedDeltaTime;
        ++t.stepsLastFrame;
    }
    // The tolerance above can take a step slightly too early and leave a tiny negative rest.
    if (t.accumulator < 0)
        t.accumulator = 0;

    // Behaviours created by the pause callbacks or fixed steps get their Start here, before their
    // first Update.
    RunPendingStarts();
    ForEachRunning([](Behaviour& b) { b.Update(); });
    // Routines and delayed calls run between Update and LateUpdate, so LateUpdate sees the
    // positions they have set.
    ResumeRoutines(false);
    RunInvokes();
    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->AfterUpdate(dt);
    ForEachRunning([](Behaviour& b) { b.LateUpdate(); });
    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->LateFrame(dt);
    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->Render();
    // The second routine pass comes after Render, so the routines it resumes run once this frame
    // has been drawn.
    ResumeRoutines(true);

    // The order matters: objects destroyed during the frame stay usable until here, a scene switch
    // starts after their callbacks have run, and the lists shrink once nobody is walking them.
    ProcessDestroys();
    ApplySceneLoad();
    CompactLists();
}

// --- objects -------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, ObjectSet set) {
    auto object = std::make_unique<GameObject>(name);
    GameObject* raw = object.get();
    raw->set_ = set;
    objects_.push_back(std::move(object));
    // A new object has no parent yet, so its parent side counts as active.
    if (raw->IsLive())
        ApplyActivity(*raw, true);
    return raw;
}

size_t Engine::LiveObjectCount() const {
    // Dead objects stay in the list until CompactLists, so they have to be filtered out of the
    // count.
    return static_cast<size_t>(std::count_if(
        objects_.begin(), objects_.end(), [](auto& o) { return o->IsLive() && o->Life()->alive; }));
}

namespace {
class MapRemap : public RefRemap {
  public:
    std::unordered_map<Object*, Object*> map;
    // A reference inside the cloned tree is redirected to its copy; one that points outside is
    // kept. A door that refers to its own handle gets the new handle, but still refers to the same
    // player.
    Object* Map(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};
}  // namespace

GameObject* Engine::CloneInto(const GameObject& original, ObjectSet set) {
    MapRemap remap;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    // Build the tree first so that every reference target exists before fields are copied.
    std::function<GameObject*(const GameObject&, Transform*)> build =
        [&](const GameObject& src, Transform* parent) -> GameObject* {
        auto object = std::make_unique<GameObject>(src.name_);
        GameObject* copy = object.get();
        objects_.push_back(std::move(object));
        copy->set_ = set;
        copy->tag_ = src.tag_;
        copy->layer_ = src.layer_;
        copy->activeSelf_ = src.activeSelf_;
        Transform& ct = *copy->transform_;
        const Transform& st = *src.transform_;
        ct.localPosition_ = st.localPosition_;
        ct.localRotation_ = st.localRotation_;
        ct.localScale_ = st.localScale_;
        if (parent) {
            // Linked directly, with local values copied unchanged, so the tree keeps its shape.
            // The root gets no parent here; Instantiate attaches it.
            ct.parent_ = parent;
            parent->children_.push_back(&ct);
        }
        remap.map[const_cast<GameObject*>(&src)] = copy;
        remap.map[src.transform_] = copy->transform_;
        for (auto& c : src.components_) {
            // The new object already has its own transform, whose values were copied above.
            if (c.get() == src.transform_)
                continue;
            std::unique_ptr<Component> cc = c->GetType().Create();
            // A type that cannot be created is left out of the copy. The field pass below must
            // skip the same types to stay in step.
            if (!cc)
                continue;
            cc->gameObject_ = copy;
            if (auto* sb = dynamic_cast<Behaviour*>(c.get())) {
                // Written directly instead of through SetEnabled, so no OnEnable or OnDisable
                // fires on a half-built copy.
                static_cast<Behaviour*>(cc.get())->enabled_ = sb->enabled_;
            }
            remap.map[c.get()] = cc.get();
            copy->components_.push_back(std::move(cc));
        }
        pairs.emplace_back(&src, copy);
        for (Transform* child : st.children_)
            build(*child->gameObject_, &ct);
        return copy;
    };
    GameObject* root = build(original, nullptr);
    for (auto& [src, copy] : pairs) {
        size_t ci = 0;
        for (auto& c : src->components_) {
            if (c.get() == src->transform_)
                continue;
            if (!c->GetType().CanCreate())
                continue;
            // Slot 0 of the copy holds its transform and the created components follow in source
            // order. For a source of transform, A, one type that cannot be created, and B, A is at
            // 1 and B at 2.
            Component& dst = *copy->components_[1 + ci++];
            for (const FieldInfo* f : c->GetType().AllFields())
                f->copy(dst, *c, remap);
        }
    }
    return root;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    // The copy joins its parent's set, so a copy under a persistent object also survives scene
    // loads. Without a parent it belongs to the scene.
    ObjectSet set = parent ? parent->gameObject_->set_ : ObjectSet::Scene;
    if (set == ObjectSet::Template || set == ObjectSet::Staging)
        set = ObjectSet::Scene;
    GameObject* copy = CloneInto(original, set);
    if (parent)
        copy->transform_->SetParent(parent, false);
    std::vector<GameObject*> tree;
    CollectTree(*copy, tree);
    // Comes last, because activation reads the new parent's state and Awake should find the fields
    // and the parent in place.
    ActivateTree(tree);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, const Vec3& position,
                                const Quat& rotation, Transform* parent) {
    ObjectSet set = parent ? parent->gameObject_->set_ : ObjectSet::Scene;
    if (set == ObjectSet::Template || set == ObjectSet::Staging)
        set = ObjectSet::Scene;
    GameObject* copy = CloneInto(original, set);
    if (parent)
        copy->transform_->SetParent(parent, false);
    // Placed after parenting and before activation, so that Awake and OnEnable already see the
    // requested position.
    copy->transform_->SetPositionAndRotation(position, rotation);
    std::vector<GameObject*> tree;
    CollectTree(*copy, tree);
    ActivateTree(tree);
    return copy;
}

void Engine::CollectTree(GameObject& root, std::vector<GameObject*>& out) {
    // Parents come before their children in the result, an order ActivateTree depends on.
    out.push_back(&root);
    for (Transform* child : root.transform_->children_)
        CollectTree(*child->gameObject_, out);
}

void Engine::ActivateTree(const std::vector<GameObject*>& objects) {
    // All creation steps, then all enable steps, as at a scene load.
    for (GameObject* o : objects) {
        Transform* p = o->transform_->parent_;
        // Reads the parent's finished flag, so the parent must come earlier in the list or be
        // settled already. An active child of a hidden parent comes out inactive.
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->gameObject_->activeInHierarchy_);
    }
    for (GameObject* o : objects) {
        if (!o->activeInHierarchy_)
            continue;
        // Walked by index, since an Awake that adds a component can move the list.
        for (size_t i = 0; i < o->components_.size(); ++i)
            AwakeComponent(*o->components_[i]);
    }
    for (GameObject* o : objects) {
        if (!o->activeInHierarchy_)
            continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
            // Activity is tested again because an earlier OnEnable may have hidden the object.
            if (b && b->enabled_ && o->activeInHierarchy_)
                b->OnEnable();
        }
    }
}

void Engine::AwakeComponent(Component& c) {
    if (c.awoken_)
        return;
    // Set before the call, so that Awake runs once even if it leads back here, for instance by
    // enabling its own behaviour.
    c.awoken_ = true;
    // Disabled behaviours are registered as well; their Start waits in the unstarted count until
    // they are enabled.
    if (auto* b = dynamic_cast<Behaviour*>(&c))
        RegisterBehaviour(*b);
    try {
        // Just LoadError is turned into a fatal error; other exceptions pass on to the caller.
        c.Awake();
    } catch (const LoadError& e) {
        // A component that reads its own data file at creation (a block map, a controller)
        // stops the run with the file's message, as a broken scene file does.
        Fail(std::string(e.what()) + " (object '" + c.GetTransform().Path() + "')");
    }
}

void Engine::RegisterBehaviour(Behaviour& b) {
    if (b.registered_)
        return;
    b.registered_ = true;
    // The remembered index lets UnregisterBehaviour find the entry without a search.
    b.slot_ = behaviours_.size();
    behaviours_.push_back(&b);
    ++unstarted_;
}

void Engine::UnregisterBehaviour(Behaviour& b) {
    if (!b.registered_)
        return;
    b.registered_ = false;
    // Cleared rather than erased, because a frame pass may be walking the list and the other
    // behaviours' slots must stay valid. CompactLists closes the gap.
    behaviours_[b.slot_] = nullptr;
    if (!b.started_)
        --unstarted_;
    listsDirty_ = true;
}

void Engine::ApplyActivity(GameObject& object, bool parentActive) {
    bool now = object.activeSelf_ && parentActive;
    if (!object.IsLive()) {
        object.activeInHierarchy_ = now;
        for (Transform* child : object.transform_->children_) {
            child->gameObject_->activeInHierarchy_ = now && child->gameObject_->activeSelf_;
        }
        return;
    }
    // Callbacks run just on a real change, but the children are visited either way.
    if (now != object.activeInHierarchy_) {
        object.activeInHierarchy_ = now;
        // Callbacks may change the list; walk a snapshot of stable handles.
        std::vector<Ref<Component>> snapshot;
        snapshot.reserve(object.components_.size());
        for (auto& c : object.components_)
            snapshot.emplace_back(c.get());
        if (now) {
            // A Ref tests false once its component is destroyed, and the object may be hidden
            // again by a callback, so both are checked before each call.
            for (auto& c : snapshot) {
                if (c && object.activeInHierarchy_)
                    AwakeComponent(*c);
            }
            for (auto& c : snapshot) {
                auto* b = dynamic_cast<Behaviour*>(c.Get());
                if (b && b->enabled_ && object.activeInHierarchy_)
                    b->OnEnable();
            }
        } else {
            for (auto& c : snapshot) {
                auto* b = dynamic_cast<Behaviour*>(c.Get());
                // A behaviour that has not been awoken has had no OnEnable, so it gets no
                // OnDisable.
                if (b && b->enabled_ && b->awoken_)
                    b->OnDisable();
            }
            // Hiding ends routines, but delayed calls stay queued, as CancelInvokes is not called
            // here.
            StopRoutinesOf(&object);
        }
    }
    // Copied as handles because callbacks may reparent or destroy children. The object's flag is
    // read afresh for each child, so a change made by a callback is respected.
    std::vector<Ref<Transform>> children(object.transform_->children_.begin(),
                                         object.transform_->children_.end());
    for (auto& child : children) {
        if (child)
            ApplyActivity(*child->gameObject_, object.activeInHierarchy_);
    }
}

void Engine::OnComponentAdded(GameObject& object, Component& component) {
    // On a hidden object nothing happens yet; ApplyActivity wakes the component when the object is
    // shown.
    if (!object.IsLive() || !object.activeInHierarchy_)
        return;
    AwakeComponent(component);
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (b && b->enabled_ && object.activeInHierarchy_)
        b->OnEnable();
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b, bool enabled) {
    GameObject& o = *b.gameObject_;
    // Under a hidden object just the flag has changed; ApplyActivity calls OnEnable when the
    // object appears.
    if (!o.IsLive() || !o.activeInHierarchy_)
        return;
    if (enabled) {
        // Has an effect when another component enables this one before its own turn to wake;
        // otherwise it returns at once.
        AwakeComponent(b);
        b.OnEnable();
    } else if (b.awoken_) {
        b.OnDisable();
    }
}

void Engine::Destroy(Object* target, float delay) {
    if (!target || !target->Life()->alive)
        return;
    if (delay > 0) {
        // The deadline is in scaled time: requested at 10 s with a delay of 2.5, the object goes
        // at the end of the first frame that reaches 12.5 s, and a time scale of 0 holds it back.
        // The shared life record lets the entry outlast its target.
        delayedDestroy_.push_back({target, target->Life(), time_.time + delay});
        return;
    }
    // Several requests in one frame queue the target once.
    if (target->destroyRequested_)
        return;
    target->destroyRequested_ = true;
    pendingDestroy_.push_back(target);
}

void Engine::ProcessDestroys() {
    for (auto& d : delayedDestroy_) {
        // The life record is asked first, because the target may have been freed since the
        // request. Destroy only queues it; the loop below does the work.
        if (d.life->alive && d.target && time_.time + 1e-9 >= d.deadline) {
            Destroy(d.target, 0);
            d.target = nullptr;
        }
    }
    std::erase_if(delayedDestroy_,
                  [](const DelayedDestroy& d) { return !d.target || !d.life->alive; });
    // Destroy callbacks may destroy more; drain until quiet.
    while (!pendingDestroy_.empty()) {
        std::vector<Object*> batch;
        // Swapping leaves an empty queue for requests made by callbacks, which the next round
        // picks up.
        batch.swap(pendingDestroy_);
        for (Object* o : batch) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                if (go->Life()->alive)
                    DestroyNow(*go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                // If the component's object died earlier in the batch, its memory is still there
                // until CompactLists, and the alive test in RemoveComponentNow stops a second
                // OnDestroy.
                RemoveComponentNow(*c);
            }
        }
    }
}

void Engine::RemoveComponentNow(Component& c) {
    if (!c.Life()->alive)
        return;
    GameObject& o = *c.gameObject_;
    if (&c == o.transform_) {
        Log::Warning("a transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    auto* b = dynamic_cast<Behaviour*>(&c);
    // Balances an earlier OnEnable, so it is skipped when the behaviour is disabled, unawoken or
    // on a hidden object.
    if (b && b->enabled_ && b->awoken_ && o.activeInHierarchy_ && o.IsLive())
        b->OnDisable();
    if (c.awoken_)
        c.OnDestroy();
    StopRoutinesOf(&c);
    CancelInvokes(&c);
    if (b)
        UnregisterBehaviour(*b);
    // Marked dead before the erase below frees it, so that handles turn empty first. The component
    // must not be touched after that.
    c.MarkDead();
    auto& list = o.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; }),
               list.end());
}

void Engine::DestroyNow(GameObject& root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // The whole tree gets OnDisable before the first OnDestroy, so no OnDisable meets a part that
    // has already been torn down.
    for (GameObject* o : tree) {
        if (!o->IsLive() || !o->activeInHierarchy_)
            continue;
        for (auto& c : o->components_) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && b->enabled_ && b->awoken_)
                b->OnDisable();
        }
    }
    for (GameObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ && c.Life()->alive)
                c.OnDestroy();
        }
    }
    // Just the root is unlinked from outside; links within the tree can stay, since it dies as a
    // whole.
    if (Transform* p = root.transform_->parent_) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root.transform_),
                       siblings.end());
        root.transform_->parent_ = nullptr;
    }
    for (GameObject* o : tree) {
        StopRoutinesOf(o);
        for (auto& c : o->components_) {
            StopRoutinesOf(c.get());
            CancelInvokes(c.get());
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                UnregisterBehaviour(*b);
            // Marks the component without freeing it; the memory goes with its object in
            // CompactLists.
            c->MarkDead();
        }
        o->MarkDead();
    }
    listsDirty_ = true;
}

void Engine::CompactLists() {
    if (!listsDirty_)
        return;
    listsDirty_ = false;
    std::erase(behaviours_, nullptr);
    // Slots are renumbered after the gaps close: with entries A, null, C, the slot of C goes from
    // 2 to 1. A stale slot would make UnregisterBehaviour clear the wrong entry.
    for (size_t i = 0; i < behaviours_.size(); ++i)
        behaviours_[i]->slot_ = i;
    // Here dead objects and their components are freed, so this must not run while either list is
    // being walked.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o->Life()->alive; });
    std::erase_if(listeners_, [](const Listener& l) { return !l.life->alive; });
}

void Engine::SetSetRecursive(GameObject& object, ObjectSet set) {
    object.set_ = set;
    for (Transform* child : object.transform_->children_)
        SetSetRecursive(*child->gameObject_, set);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // A child would still be destroyed along with its root, so the request is refused.
    if (object->transform_->parent_) {
        Log::Warning("only root objects can be kept across scene loads: " + object->Name());
        return;
    }
    // UnloadActiveScene picks roots of the Scene set, so changing the set is what keeps the tree.
    SetSetRecursive(*object, ObjectSet::Persistent);
}

GameObject* Engine::FindByName(std::string_view name) const {
    for (auto& o : objects_) {
        // Returns the first match in creation order. Hidden objects are not found, but one queued
        // for destruction is, until the frame ends.
        if (o->name_ == name && o->IsLive() && o->activeInHierarchy_ && o->Life()->alive) {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_) {
        if (o->tag_ == tag && o->IsLive() && o->activeInHierarchy_ && o->Life()->alive) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_) {
        if (o->tag_ == tag && o->IsLive() && o->activeInHierarchy_ && o->Life()->alive) {
            out.push_back(o.get());
        }
    }
    return out;
}

// --- scenes --------------------------------------------------------------------------------------

void Engine::LoadBuildList() {
    try {
        build_ = loader_->ReadBuildList();
    } catch (const LoadError& e) {
        Fail(e.what());
    }
}

int Engine::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < build_.size(); ++i) {
        if (build_[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

void Engine::LoadScene(const std::string& name) {
    // A rejected name leaves an earlier request of the same frame in place.
    if (BuildIndexOf(name) < 0) {
        Log::Error("scene '" + name + "' cannot be loaded: it is not in the build list");
        return;
    }
    // Just noted here; the switch happens at the end of the frame, and the last request wins.
    pendingLoad_ = name;
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Log::Error("scene build index " + std::to_string(buildIndex) + " is out of range");
        return;
    }
    pendingLoad_ = build_[static_cast<size_t>(buildIndex)];
}

void Engine::ApplySceneLoad() {
    if (!pendingLoad_)
        return;
    std::string name = *pendingLoad_;
    // Cleared before loading, so a LoadScene call from the new scene's Awake is kept for the next
    // frame.
    pendingLoad_.reset();
    LoadSceneNow(name);
}

void Engine::UnloadActiveScene() {
    for (size_t si = 0; si < systems_.size(); ++si)
        systems_[si]->BeforeSceneUnload();
    for (auto& o : objects_) {
        // Persistent roots and objects staged for the next scene belong to other sets and stay.
        if (o->set_ == ObjectSet::Scene && !o->transform_->parent_ && o->Life()->alive) {
            pendingDestroy_.push_back(o.get());
        }
    }
    ProcessDestroys();
    listsDirty_ = true;
    CompactLists();
}

bool Engine::LoadSceneNow(const std::string& name) {
    std::vector<GameObject*> staged;
    try {
        // Built before the old scene is unloaded, so a broken scene file leaves the current scene
        // in place.
        staged = loader_->BuildScene(name);
    } catch (const LoadError& e) {
        Fail(e.what());
        return false;
    }
    UnloadActiveScene();
    // Set before the objects are activated, so that their Awake already reads the new scene's name
    // and index.
    activeScene_ = SceneInfo{name, BuildIndexOf(name)};
    AddToScene(staged);
    Log::Info("scene '" + name + "' loaded");
    // A copy is walked because a listener may add another, which then first hears of the next
    // load. Listeners run after Awake and OnEnable but before Start.
    std::vector<Listener> listeners = listeners_;
    for (auto& l : listeners) {
        if (l.life->alive)
            l.fn(activeScene_);
    }
    return true;
}

void Engine::AddToScene(const std::vector<GameObject*>& stagedRoots) {
    std::vector<GameObject*> all;
    for (GameObject* root : stagedRoots) {
        SetSetRecursive(*root, ObjectSet::Scene);
        // The trees of all roots go into one list, so every active object in the scene is awake
        // before the first OnEnable.
        CollectTree(*root, all);
    }
    ActivateTree(all);
}

void Engine::AddSceneLoadedListener(Object* owner, SceneLoadedFn fn) {
    if (!owner)
        return;
    // The owner's life record ends the subscription: a dead owner is not called, and CompactLists
    // drops the entry.
    listeners_.push_back({owner, owner->Life(), std::move(fn)});
}

EngineSystem* Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    // Systems run in the order they were added. The engine owns them, and the returned pointer
    // stays valid when the list grows.
    systems_.push_back(std::move(system));
    return systems_.back().get();
}

// --- facade --------------------------------------------------------------------------------------

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Engine::Current().Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    return Engine::Current().Instantiate(original, position, rotation, parent);
}
void Destroy(Object* target, float delay) {
    Engine::Current().Destroy(target, delay);
}
void DontDestroyOnLoad(GameObject* object) {
    Engine::Current().DontDestroyOnLoad(object);
}

float Time::DeltaTime() {
    auto& t = Engine::Current().Time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().Time().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return Engine::Current().Time().fixedDeltaTime;
}
double Time::Seconds() {
    return Engine::Current().Time().time;
}
double Time::UnscaledSeconds() {
    return Engine::Current().Time().unscaledTime;
}
float Time::TimeScale() {
    return Engine::Current().Time().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale would run game time backwards, so it becomes 0, which stops scaled time.
    Engine::Current().Time().timeScale = std::max(0.0f, scale);
}
uint64_t Time::FrameCount() {
    return Engine::Current().Time().frameCount;
}

void SceneManager::LoadScene(const std::string& name) {
    Engine::Current().LoadScene(name);
}
void SceneManager::LoadScene(int buildIndex) {
    Engine::Current().LoadScene(buildIndex);
}
const SceneInfo& SceneManager::GetActiveScene() {
    return Engine::Current().ActiveScene();
}
int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(Engine::Current().BuildList().size());
}
void SceneManager::AddSceneLoadedListener(Object* owner, Engine::SceneLoadedFn fn) {
    Engine::Current().AddSceneLoadedListener(owner, std::move(fn));
}

}  // namespace bb
