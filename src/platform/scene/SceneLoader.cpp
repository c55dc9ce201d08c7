// Scene and prefab files: objects, components, fields, references and prefab instances.
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <functional>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace bb {
namespace {
// Turns JSON scene and prefab documents into trees of game objects with components. BuildDocument
// gives each document its own FileContext, which first builds the whole tree while collecting ids
// and unread field values, and then applies the fields, so that a reference can point to an object
// further down the file. Prefab builds a prefab file on first use and caches the result as a
// template, which BuildObject clones for each instance. Problems are thrown as LoadError, with the
// file label and object path added on the way up, and BuildDocument marks what it had built as
// dead before passing the error on.
constexpr int kMaxObjectDepth = 64;
}  // namespace

// A syntax error becomes a LoadError that starts with label, line and column, such as
// "level.json:12:5: malformed JSON", followed by the parser's reason.
Json ParseJsonText(const std::string& text, const std::string& label) {
    Json doc;
    if (auto fault = ParseJson(text, doc)) {
        throw LoadError(label + ":" + std::to_string(fault->line) + ":" +
                        std::to_string(fault->column) + ": malformed JSON: " + fault->reason);
    }
    return doc;
}

Json ReadJsonAsset(const std::string& relative) {
    auto text = Assets::ReadText(relative);
    std::string label = (Assets::Root() / relative).string();
    if (!text)
        throw LoadError(label + ": cannot read the file");
    return ParseJsonText(*text, label);
}

/// State of one file being read: its objects, ids and the field values still to apply.
class FileContext : public RefResolver {
  public:
    FileContext(SceneLoader& loader, std::string label)
        : loader_(loader), label_(std::move(label)) {}

    // The fields pointer leads into the parsed document and is not a copy, so that document must
    // stay alive and unchanged until ApplyFields has run. BuildDocument holds it for the whole
    // build.
    struct PendingFields {
        GameObject* object;
        Component* component;
        const Json* fields;
        std::string where;
    };

    // Builds one entry and, by recursion, its children. Component fields are only queued here. The
    // order of the steps matters: the object is recorded before anything else can fail, and
    // overrides are resolved before the children listed in this entry exist.
    GameObject* BuildObject(const Json& j, Transform* parent, const std::string& parentPath,
                            int depth = 0) {
        if (!j.is_object())
            Fail(parentPath, "expected an object entry, got " + JsonKind(j));
        // The name falls back to the prefab's name and then to "GameObject". A name that is not
        // text also falls through here, so that the check further down has a path to put in its
        // message.
        std::string name =
            j.contains("name") && j["name"].is_string()
                ? j["name"].get<std::string>()
                : (j.contains("prefab") && j["prefab"].is_string() ? j["prefab"].get<std::string>()
                                                                   : std::string("GameObject"));
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        static const char* kKeys[] = {"name",       "id",       "tag",      "active",
                                      "layer",      "position", "rotation", "scale",
                                      "components", "children", "prefab",   "overrides"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            // An unlisted key is an error, so a misspelt key such as "postion" is reported instead
            // of being ignored.
            if (std::find_if(std::begin(kKeys), std::end(kKeys),
                             [&](const char* k) { return it.key() == k; }) == std::end(kKeys)) {
                Fail(path, "unknown key '" + it.key() + "'");
            }
        }
        if (j.contains("name") && !j["name"].is_string())
            Fail(path, "name: expected text");

        GameObject* object = nullptr;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string())
                Fail(path, "prefab: expected a prefab name");
            GameObject* tmpl = nullptr;
            try {
                tmpl = loader_.Prefab(j["prefab"].get<std::string>());
            } catch (const LoadError& e) {
                // The inner message names the prefab's file. Failing again here puts this file and
                // object in front, so nested prefabs give a chain that leads to the cause.
                Fail(path, e.what());
            }
            object = loader_.engine_.CloneInto(*tmpl, ObjectSet::Staging);
            // Without a name of its own, an instance keeps the name of the prefab's root.
            if (j.contains("name")) {
                object->SetName(name);
            } else {
                // The path follows the name the instance really has, because messages for its
                // components and children are built from it.
                name = tmpl->Name();
                path = parentPath.empty() ? name : parentPath + "/" + name;
            }
        } else {
            object = loader_.engine_.CreateObject(name, ObjectSet::Staging);
        }
        // BuildDocument cleans up from this list after an error, so the object has to be in it
        // before any later check can throw. For a prefab instance only the root of the clone is
        // listed, and its descendants are reached through the tree.
        created_.push_back(object);
        if (parent)
            object->GetTransform().SetParent(parent, false);
        object->set_ = ObjectSet::Staging;

        if (j.contains("id"))
            Register(j["id"], object, path);
        if (j.contains("tag")) {
            if (!j["tag"].is_string())
                Fail(path, "tag: expected text, got " + JsonKind(j["tag"]));
            object->SetTag(j["tag"].get<std::string>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                Fail(path, "active: expected bool, got " + JsonKind(j["active"]));
            object->activeSelf_ = j["active"].get<bool>();
        }
        if (j.contains("layer")) {
            const Json& layer = j["layer"];
            // The integer test comes first, so 3.0 or "3" is rejected before any conversion. An
            // unsigned value too large for int64_t turns negative and fails the range test as
            // well.
            if (!layer.is_number_integer() || layer.get<int64_t>() < 0 ||
                layer.get<int64_t>() > 31) {
                Fail(path, "layer: expected an int from 0 to 31, got " + JsonKind(layer));
            }
            object->SetLayer(static_cast<int>(layer.get<int64_t>()));
        }
        Transform& t = object->GetTransform();
        try {
            if (j.contains("position")) {
                Vec4 v = ReadFloats(j["position"], 3, "position [x, y, z]");
                t.SetLocalPosition({v.x, v.y, v.z});
            }
            if (j.contains("rotation")) {
                Vec4 v = ReadFloats(j["rotation"], 3, "rotation [x, y, z] in degrees");
                t.SetLocalEulerAngles({v.x, v.y, v.z});
            }
            if (j.contains("scale")) {
                if (j["scale"].is_number()) {
                    t.SetLocalScale(Vec3(JsonFloat(j["scale"], "scale [x, y, z] or a number")));
                } else {
                    Vec4 v = ReadFloats(j["scale"], 3, "scale [x, y, z] or a number");
                    t.SetLocalScale({v.x, v.y, v.z});
                }
            }
        } catch (const LoadError& e) {
            // The number readers know nothing of the object being built, so their errors are
            // thrown again with its path.
            Fail(path, e.what());
        }

        if (j.contains("components")) {
            const Json& list = j["components"];
            if (!list.is_array())
                Fail(path, "components: expected a list");
            // On a prefab instance these are added to the components that came with the clone.
            for (const Json& c : list)
                BuildComponent(c, object, path);
        }
        if (j.contains("overrides")) {
            if (!j.contains("prefab"))
                Fail(path, "overrides: only prefab instances have overrides");
            const Json& list = j["overrides"];
            if (!list.is_array())
                Fail(path, "overrides: expected a list");
            // This runs before the children below are built, so an override path can reach only
            // children that came from the prefab. It can, however, name a component that this
            // entry's own list has just added.
            for (const Json& o : list)
                Override(o, object, path);
        }
        if (j.contains("children")) {
            const Json& list = j["children"];
            if (!list.is_array())
                Fail(path, "children: expected a list");
            // Every object below is built, moved and drawn by walking the tree.
            if (!list.empty() && depth + 1 >= kMaxObjectDepth) {
                // Roots have depth 0, so an object at depth 63 may exist but may not have
                // children, which allows 64 levels. The count follows the nesting in this file and
                // does not include levels inside a cloned prefab.
                Fail(path, "children: objects nested deeper than " +
                               std::to_string(kMaxObjectDepth) + " levels");
            }
            for (const Json& c : list)
                BuildObject(c, &t, path, depth + 1);
        }
        return object;
    }

    // Creates the component and attaches it to the object straight away, but leaves its fields for
    // ApplyFields. An id is registered here so that fields anywhere in the file can refer to it.
    void BuildComponent(const Json& c, GameObject* object, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Fail(path, "a component entry needs \"type\"");
        }
        std::string typeName = c["type"].get<std::string>();
        // The quotes look unbalanced on purpose, because Fail puts the text between quotes of its
        // own. A path "Root/Door" and a type "Mover" come out as: object 'Root/Door': component
        // 'Mover': and then the problem.
        std::string where = path + "': component '" + typeName;
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled" &&
                it.key() != "id") {
                Fail(where, "unknown key '" + it.key() + "'");
            }
        }
        const TypeInfo* type = TypeInfo::Find(typeName);
        if (!type)
            Fail(path, "unknown component type '" + typeName + "'");
        if (!type->CanCreate())
            Fail(path, "component type '" + typeName + "' cannot be created");
        // An object already has its transform when it is created, and a second one would compete
        // with it.
        if (type == &Transform::StaticType()) {
            Fail(path, "the transform is given by position, rotation and scale");
        }
        std::unique_ptr<Component> component = type->Create();
        Component* raw = component.get();
        raw->gameObject_ = object;
        // The object owns the component from here on, and the raw pointer is used for the rest of
        // the setup.
        object->components_.push_back(std::move(component));
        if (c.contains("enabled")) {
            // The cast gives null for a component that is not a Behaviour, and such a component
            // has no enabled state to set.
            auto* b = dynamic_cast<Behaviour*>(raw);
            if (!c["enabled"].is_boolean() || !b)
                Fail(where, "enabled: expected bool on a behaviour");
            b->SetEnabled(c["enabled"].get<bool>());
        }
        if (c.contains("id"))
            Register(c["id"], raw, where);
        if (c.contains("fields")) {
            if (!c["fields"].is_object())
                Fail(where, "fields: expected an object");
            // Reading is put off because a field may refer to an object that comes later in the
            // file.
            pending_.push_back({object, raw, &c["fields"], where});
        }
    }

    // Finds an existing component in the cloned instance and queues new values for it. The
    // template is not touched, so other instances keep the prefab's values.
    void Override(const Json& o, GameObject* instance, const std::string& path) {
        if (!o.is_object() || !o.contains("component") || !o["component"].is_string() ||
            !o.contains("fields")) {
            Fail(
                path,
                "an override needs \"component\" and \"fields\" (and \"path\" below the instance)");
        }
        std::string sub =
            o.contains("path") && o["path"].is_string() ? o["path"].get<std::string>() : "";
        Transform* target = instance->GetTransform().Find(sub);
        std::string where = path + (sub.empty() ? "" : "/" + sub);
        if (!target)
            Fail(path, "override: the prefab has no child '" + sub + "'");
        std::string typeName = o["component"].get<std::string>();
        const TypeInfo* type = TypeInfo::Find(typeName);
        if (!type)
            Fail(where, "override: unknown component type '" + typeName + "'");
        Component* c = target->GetGameObject().GetComponent(*type);
        if (!c)
            Fail(where, "override: the object has no " + typeName + " component");
        if (!o["fields"].is_object())
            Fail(where, "override fields: expected an object");
        // The holder is the object that has the component, not the root of the instance, so a
        // relative reference in an override starts from that child. Overrides are queued after the
        // components listed in the same entry and are therefore read after them.
        pending_.push_back(
            {&target->GetGameObject(), c, &o["fields"], where + "': component '" + typeName});
    }

    // Must run once the whole tree is built and roots_ is filled, since references are looked up
    // by id and by root name. Entries are read in the order they were queued, so when two set the
    // same field, the later one is read last.
    void ApplyFields() {
        for (const PendingFields& p : pending_) {
            const TypeInfo& type = p.component->GetType();
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                const FieldInfo* f = type.FindField(it.key());
                if (!f)
                    Fail(p.where, "unknown field '" + it.key() + "'");
                FieldContext ctx{*this, p.object};
                try {
                    f->read(*p.component, it.value(), ctx);
                } catch (const LoadError& e) {
                    // Readers and resolvers throw without a location. This adds the component, the
                    // field name and the expected type.
                    Fail(p.where + "': field '" + it.key(),
                         std::string(e.what()) + " (" + f->typeName() + ")");
                }
            }
        }
        pending_.clear();
    }

    // Null gives no object, {"id"} looks in this file, {"prefab"} gives a template, and text is a
    // path. Anything that cannot be resolved throws a LoadError, which ApplyFields completes with
    // the place of the field.
    GameObject* ResolveObject(const Json& v, GameObject* holder) override {
        if (v.is_null())
            return nullptr;
        if (v.is_object()) {
            if (v.size() == 1 && v.contains("id")) {
                auto it = ids_.find(IdText(v["id"]));
                if (it == ids_.end())
                    throw LoadError("dangling reference: no object with id " + v["id"].dump());
                if (auto* go = dynamic_cast<GameObject*>(it->second))
                    return go;
                // An id may name a component, in which case the reference means the object that
                // holds it. The static cast holds because Register is given only game objects and
                // components.
                return &static_cast<Component*>(it->second)->GetGameObject();
            }
            if (v.size() == 1 && v.contains("prefab") && v["prefab"].is_string()) {
                // This yields the shared template itself and not a new instance, and it may load
                // another file in the middle of applying fields. A prefab that refers to itself in
                // this way fails, since it is still being loaded.
                return loader_.Prefab(v["prefab"].get<std::string>());
            }
            throw LoadError("a reference is a path, {\"id\": ...} or {\"prefab\": ...}, got " +
                            v.dump());
        }
        if (!v.is_string())
            ThrowExpected("a reference (path, {\"id\"} or {\"prefab\"}) or null", v);
        std::string path = v.get<std::string>();
        GameObject* found = nullptr;
        // The rfind calls with position 0 are prefix tests. A name that merely begins with a dot,
        // such as ".door", is therefore looked up among the roots.
        if (path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) {
            // Relative to the object that holds the field: "." is itself, ".." its parent.
            Transform* t = holder ? &holder->GetTransform() : nullptr;
            size_t at = 0;
            // Takes one part at a time: "../Door" first moves to the parent and then finds "Door"
            // below it. Going above a root, or missing a child, makes t null and ends the walk as
            // a dangling reference. Empty parts, as after a trailing slash, are skipped.
            while (t && at <= path.size()) {
                size_t slash = path.find('/', at);
                std::string part =
                    path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
                if (part == "..") {
                    t = t->Parent();
                } else if (!part.empty() && part != ".") {
                    t = t->Find(part);
                }
                if (slash == std::string::npos)
                    break;
                at = slash + 1;
            }
            found = t ? &t->GetGameObject() : nullptr;
        } else {
            size_t slash = path.find('/');
            std::string first = path.substr(0, slash);
            // The first part names a root and the rest is searched below it, so "Level/Door/Key"
            // looks for "Door/Key" under "Level". Roots may share a name, so the search goes on to
            // the next one when the rest is not found, and the first full match in file order
            // wins.
            for (GameObject* root : roots_) {
                if (root->Name() != first)
                    continue;
                Transform* r = slash == std::string::npos
                                   ? &root->GetTransform()
                                   : root->GetTransform().Find(path.substr(slash + 1));
                if (r) {
                    found = &r->GetGameObject();
                    break;
                }
            }
        }
        if (!found)
            throw LoadError("dangling reference: no object at path \"" + path + "\"");
        return found;
    }

    // Unlike ResolveObject this returns null instead of throwing, also when the id belongs to a
    // game object, so the caller decides what a miss means.
    Component* ResolveComponentId(const Json& v) override {
        if (!v.is_object() || v.size() != 1 || !v.contains("id"))
            return nullptr;
        auto it = ids_.find(IdText(v["id"]));
        if (it == ids_.end())
            return nullptr;
        return dynamic_cast<Component*>(it->second);
    }

    // Never returns. Callers rely on this and go on to use pointers right after a failed check
    // without a return of their own.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) {
        throw LoadError(label_ + ": object '" + where + "': " + what);
    }

    // Top-level objects in file order, which absolute paths search and BuildDocument returns.
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> created_;

  private:
    // Text and integer ids share one key space: 7 and "7" both become the key 7, so they count as
    // duplicates and either form finds the other.
    static std::string IdText(const Json& id) {
        return id.is_string() ? id.get<std::string>() : id.dump();
    }

    void Register(const Json& id, Object* target, const std::string& where) {
        if (!id.is_string() && !id.is_number_integer())
            Fail(where, "id: expected text or int");
        std::string key = IdText(id);
        // An insertion that finds the key taken leaves the first target in place and reports
        // false, which is treated as an error.
        if (!ids_.emplace(key, target).second)
            Fail(where, "duplicate id " + id.dump());
    }

    SceneLoader& loader_;
    std::string label_;
    // Objects and components share this map, so an id must be unique among both. It belongs to one
    // document: ids inside a prefab's file cannot be seen from a file that places the prefab.
    std::map<std::string, Object*> ids_;
    std::vector<PendingFields> pending_;
};

SceneLoader::~SceneLoader() = default;

// Returns the scene names in build order. Each name must have a scene file and may appear only
// once, so a bad entry is reported here and not when the scene is first loaded.
std::vector<std::string> SceneLoader::ReadBuildList() {
    Json doc = ReadJsonAsset("build.json");
    std::string label = Assets::Path("build.json").string();
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        throw LoadError(label + ": expected {\"scenes\": [names in build order]}");
    }
    std::vector<std::string> scenes;
    for (const Json& s : doc["scenes"]) {
        if (!s.is_string())
            throw LoadError(label + ": scenes: expected scene names, got " + JsonKind(s));
        std::string name = s.get<std::string>();
        if (!Assets::Exists(ScenePath(name))) {
            throw LoadError(label + ": unknown scene '" + name + "' in the build list (no " +
                            ScenePath(name) + ")");
        }
        if (std::find(scenes.begin(), scenes.end(), name) != scenes.end()) {
            throw LoadError(label + ": scene '" + name + "' is listed twice");
        }
        scenes.push_back(name);
    }
    return scenes;
}

// Builds a scene from a list under "objects" or a prefab from the single entry under "root".
// Either the full set of roots is returned or a LoadError leaves, after the partly built objects
// have been discarded.
std::vector<GameObject*> SceneLoader::BuildDocument(const Json& doc, const std::string& label,
                                                    bool prefab) {
    FileContext ctx(*this, label);
    try {
        if (!doc.is_object())
            throw LoadError(label + ": expected a JSON object at the top");
        const char* listKey = prefab ? "root" : "objects";
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            // Checking for unknown keys first means that a misspelt list key is named in the
            // message instead of being reported as missing. A scene document read as a prefab also
            // stops here, at "objects".
            if (it.key() != listKey)
                throw LoadError(label + ": unknown top-level key '" + it.key() + "'");
        }
        if (!doc.contains(listKey))
            throw LoadError(label + ": missing \"" + listKey + "\"");
        if (prefab) {
            ctx.roots_.push_back(ctx.BuildObject(doc["root"], nullptr, ""));
        } else {
            if (!doc["objects"].is_array())
                throw LoadError(label + ": objects: expected a list");
            for (const Json& o : doc["objects"])
                ctx.roots_.push_back(ctx.BuildObject(o, nullptr, ""));
        }
        // Comes last because paths are resolved through roots_, which is complete only now.
        ctx.ApplyFields();
    } catch (const LoadError&) {
        for (GameObject* o : ctx.created_) {
            // Discard walks down from a root, so objects that have a parent are covered by the
            // call for their topmost ancestor.
            if (!o->GetTransform().Parent())
                Discard(o);
        }
        throw;
    }
    return ctx.roots_;
}

// Marks the whole tree and its components dead without freeing anything here, and flags the
// engine's lists as out of date. An explicit stack replaces recursion, and the order of the visits
// does not matter for marking.
void SceneLoader::Discard(GameObject* root) {
    std::vector<Transform*> stack{&root->GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (Transform* c : t->Children())
            stack.push_back(c);
        for (auto& c : t->GetGameObject().Components())
            c->MarkDead();
        t->GetGameObject().MarkDead();
    }
    engine_.listsDirty_ = true;
}

std::vector<GameObject*> SceneLoader::BuildScene(const std::string& name) {
    std::string rel = ScenePath(name);
    Json doc = ReadJsonAsset(rel);
    return BuildDocument(doc, Assets::Path(rel).string(), false);
}

std::vector<GameObject*> SceneLoader::BuildFromText(const std::string& text,
                                                    const std::string& label) {
    return BuildDocument(ParseJsonText(text, label), label, false);
}

GameObject* SceneLoader::PrefabFromText(const std::string& text, const std::string& label) {
    // A prefab document gives exactly one root or throws, so front always has an element. The
    // result is neither cached nor moved to the template set, unlike that of Prefab.
    return BuildDocument(ParseJsonText(text, label), label, true).front();
}

// Returns the template shared by all users of the name, loading it on first use. A failed load is
// not cached, so a later call tries again.
GameObject* SceneLoader::Prefab(const std::string& name) {
    auto it = prefabs_.find(name);
    if (it != prefabs_.end())
        return it->second;
    // Names stay in this list while their files are being built. If A contains B and B contains A,
    // the second request for A finds it here. The cache could not stop that recursion, as it is
    // filled only after a build succeeds.
    if (std::find(loadingPrefabs_.begin(), loadingPrefabs_.end(), name) != loadingPrefabs_.end()) {
        throw LoadError("prefab '" + name + "' contains an instance of itself");
    }
    std::string rel = PrefabPath(name);
    if (!Assets::Exists(rel))
        throw LoadError("unknown prefab '" + name + "' (no " + rel + ")");
    Json doc = ReadJsonAsset(rel);
    loadingPrefabs_.push_back(name);
    std::vector<GameObject*> roots;
    try {
        roots = BuildDocument(doc, Assets::Path(rel).string(), true);
    } catch (...) {
        // The name must come off after a failure too, or the next attempt would be reported as a
        // prefab that contains itself.
        loadingPrefabs_.pop_back();
        throw;
    }
    loadingPrefabs_.pop_back();
    GameObject* root = roots.front();
    std::vector<Transform*> stack{&root->GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // The tree was built in the staging set, nested instances included, so each object in it
        // has to be moved and not just the root.
        t->GetGameObject().set_ = ObjectSet::Template;
        for (Transform* c : t->Children())
            stack.push_back(c);
    }
    prefabs_[name] = root;
    return root;
}

}  // namespace bb
