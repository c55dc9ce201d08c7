// Scene data: fields of every kind, references, prefab instances, copies and the errors for bad
// data.
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>

#include "platform/scene/SceneTestSupport.h"
#include "support/TempDir.h"

namespace bb::test {

using Loader = SceneTest;

// JSON text goes through the loader, and the resulting objects are checked for field values,
// resolved references and event bindings. Further tests copy prefab templates and live objects to
// see which references move into the copy and which stay outside it. A table of faulty inputs then
// checks that each one raises a LoadError with the expected text and leaves no objects behind, and
// the largest accepted inputs are loaded beside it. The last test writes a small asset folder to
// disk, because a build list is read from files.
TEST_F(Loader, ReadsFieldsOfEveryKindAndResolvesReferences) {
    // The first object refers to Other, Kid and otherProbe, which come later in the text, so
    // references can be resolved only once the objects they name exist. The fields mix path
    // strings, id objects, relative paths and null.
    auto roots = Build(R"({"objects": [
      {"name": "Hub", "id": "hub", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
       "components": [{"type": "Probe", "id": "hubProbe", "fields": {
          "label": "hub", "count": 3, "speed": 2.5, "flag": true, "offset": [1, 0, -1], "tint": "#FF000080",
          "target": "Other/Kid", "other": {"id": "otherProbe"}, "anchor": ".", "list": ["Other", {"id": "hub"}, null],
          "numbers": [1, 2, 3], "onPoke": [{"target": "Other", "component": "Probe", "op": "PokeWith", "arg": 9}]}}]},
      {"name": "Other", "components": [{"type": "Probe", "id": "otherProbe", "fields": {"label": "other", "other": "./Kid"}}],
       "children": [{"name": "Kid", "components": [{"type": "Probe", "fields": {"label": "kid", "target": ".."}}]}]}]})");
    auto* hub = roots[0]->GetComponent<Probe>();
    auto* other = roots[1]->GetComponent<Probe>();
    GameObject* kid = &roots[1]->GetTransform().Find("Kid")->GetGameObject();
    EXPECT_EQ(hub->count, 3);
    EXPECT_FLOAT_EQ(hub->speed, 2.5f);
    EXPECT_TRUE(hub->flag);
    EXPECT_EQ(hub->offset, Vec3(1, 0, -1));
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(hub->tint.a, 128 / 255.0f, 1e-6);
    // A plain path such as "Other/Kid" starts from a root object, not from the object that holds
    // the field.
    EXPECT_EQ(hub->target.Get(), kid);
    EXPECT_EQ(hub->other.Get(), other);
    // The path "." means the object that owns the component; since the field is a Ref<Transform>,
    // it yields that object's transform.
    EXPECT_EQ(hub->anchor.Get(), &roots[0]->GetTransform());
    ASSERT_EQ(hub->list.size(), 3u);
    EXPECT_EQ(hub->list[0].Get(), roots[1]);
    EXPECT_EQ(hub->list[1].Get(), roots[0]);
    // A null item keeps its place in the list as an empty reference, so later items do not shift.
    EXPECT_FALSE(hub->list[2]);
    EXPECT_EQ(hub->numbers, (std::vector<int>{1, 2, 3}));
    // "./Kid" searches below the component's own object, and for a Ref<Probe> field the loader
    // takes the Probe on the object it finds.
    EXPECT_EQ(other->other.Get(), kid->GetComponent<Probe>());
    // ".." climbs from Kid to its parent, Other.
    EXPECT_EQ(kid->GetComponent<Probe>()->target.Get(), roots[1]);
    EXPECT_NEAR(roots[0]->GetTransform().Forward().x, 1.0f, 1e-5);  // yaw 90 faces +X
    // Invoke follows the binding to Other's Probe and calls PokeWith with the stored argument 9,
    // so one poke is counted there and lastArg becomes 9.
    hub->onPoke.Invoke();
    EXPECT_EQ(other->pokes, 1);
    EXPECT_EQ(other->lastArg, 9);
}

TEST_F(Loader, PrefabInstanceTakesOverridesAndCopiesPointIntoTheCopy) {
    ASSERT_TRUE(engine->LoadSceneNow("First"));
    GameObject* spawned = GameObject::Find("Spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->Tag(), "Thing");
    EXPECT_EQ(spawned->GetTransform().Position(), Vec3(1, 2, 3));
    GameObject* part = &spawned->GetTransform().Find("Part")->GetGameObject();
    // The value 7 is the instance's override; the template still holds 1, as checked below.
    EXPECT_EQ(part->GetComponent<Probe>()->count, 7);
    // References inside the prefab point into this instance, not into the template.
    EXPECT_EQ(spawned->GetComponent<Probe>()->target.Get(), part);
    EXPECT_EQ(part->GetComponent<Probe>()->target.Get(), spawned);
    EXPECT_EQ(engine->Loader()
                  .Prefab("Thing")
                  ->GetTransform()
                  .Find("Part")
                  ->GetGameObject()
                  .GetComponent<Probe>()
                  ->count,
              1);  // the template is untouched

    GameObject* copy = Instantiate(*spawned, Vec3(5, 0, 0), Math::Euler(0, 0, 0));
    GameObject* copyPart = &copy->GetTransform().Find("Part")->GetGameObject();
    EXPECT_NE(copyPart, part);
    // The copied reference must lead to the copy's own Part. Copying the handle unchanged would
    // leave two objects driving the same part.
    EXPECT_EQ(copy->GetComponent<Probe>()->target.Get(), copyPart);
    EXPECT_EQ(copy->GetComponent<Probe>()->other.Get(), copyPart->GetComponent<Probe>());
    EXPECT_EQ(copyPart->GetComponent<Probe>()->count, 7);  // field values come along
    EXPECT_TRUE(copy->GetComponent<Probe>()->Awoken());    // creation step runs at the copy
    // A reference to something outside the copied tree keeps pointing there.
    GameObject* a = GameObject::Find("A");
    // B is not below A, so the copy of A has no counterpart for it and keeps the original target.
    GameObject* aCopy = Instantiate(*a);
    EXPECT_EQ(aCopy->GetComponent<Probe>()->target.Get(), GameObject::Find("B"));
}

TEST_F(Loader, InstantiatedTemplatesStartAsTheTemplateSays) {
    GameObject* tmpl = engine->Loader().Prefab("Thing");
    EXPECT_FALSE(tmpl->GetComponent<Probe>()->Awoken());  // templates never run
    // A template stays out of tag searches, so after the Instantiate call below the same search
    // finds the copy alone.
    EXPECT_EQ(GameObject::FindWithTag("Thing"), nullptr);
    GameObject* copy = Instantiate(*tmpl, Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_EQ(GameObject::FindWithTag("Thing"), copy);
    // The copy can be found as soon as Instantiate returns, but its start step waits for a frame.
    Frames(1);
    EXPECT_GE(IndexOf("thing:start"), 0);
}

// One row of the error table. The pointers are not owned, so the text behind them must outlive the
// test run; string literals do, and NestedChildren keeps its strings in a static map.
struct BadCase {
    const char* name;
    const char* json;
    const char* message;  // a part of the error text
    // GoogleTest picks up this overload and prints the case name in place of the raw bytes of the
    // struct.
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

// A root with `levels` objects nested below it, one per level.
const char* NestedChildren(int levels) {
    // The map keeps each text alive for pointers handed out earlier. Its nodes do not move when
    // entries are added, so a later call with another depth leaves those pointers valid.
    static std::map<int, std::string> texts;
    std::string& text = texts[levels];
    // A finished text is never empty, so an empty one means this depth has not been built yet.
    if (text.empty()) {
        // For levels = 2 the pieces give {"objects": [{"name": "L", "children": [{"name": "L",
        // "children": [{"name": "L"}]}]}]}, which is three objects: the root and two below it.
        text = R"({"objects": [{"name": "L")";
        for (int i = 0; i < levels; ++i)
            text += R"(, "children": [{"name": "L")";
        for (int i = 0; i < levels; ++i)
            text += "}]";
        text += "}]}";
    }
    return text.c_str();
}

class LoaderErrors : public SceneTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LoaderErrors, NamesFileObjectAndFieldAndLeavesNothingBehind) {
    const BadCase& c = GetParam();
    // The count is taken before loading, so objects the fixture may already hold do not disturb
    // the comparison.
    size_t before = engine->Objects().size();
    try {
        engine->Loader().BuildFromText(c.json, "level.json");
        // FAIL returns from the test, so reaching the checks after the catch block means an error
        // was thrown.
        FAIL() << "no error for " << c.name;
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        // rfind with position 0 can match only at the start, which makes this a test that the
        // message begins with the file name.
        EXPECT_EQ(std::string(e.what()).rfind("level.json", 0), 0u) << e.what();
    }
    // Destruction takes effect at the end of a frame, so one frame passes before leftovers are
    // counted. It would also let a half-built object run its callbacks.
    Frames(1);
    EXPECT_EQ(engine->Objects().size(), before);
    EXPECT_EQ(IndexOf("x:awake"), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BadCase{"MalformedJson", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}",
                "level.json:2:16: malformed JSON"},
        BadCase{
            "UnknownType",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
            "object 'A/B': unknown component type 'Nope'"},
        BadCase{
            "UnknownField",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"label": "x", "sped": 1}}]}]})",
            "object 'A': component 'Probe': unknown field 'sped'"},
        BadCase{
            "WrongType",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"label": "x", "count": 1.5}}]}]})",
            "object 'A': component 'Probe': field 'count': expected int, got number 1.5"},
        BadCase{
            "WrongTypeInList",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"numbers": [1, "two"]}}]}]})",
            "field 'numbers': item 1: expected int"},
        BadCase{
            "DanglingPath",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"label": "x", "target": "A/Missing"}}]}]})",
            "field 'target': dangling reference: no object at path \"A/Missing\""},
        BadCase{
            "DanglingId",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"target": {"id": "ghost"}}}]}]})",
            "dangling reference: no object with id \"ghost\""},
        BadCase{
            "WrongComponentRef",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"other": "B"}}]}, {"name": "B"}]})",
            "field 'other': the object \"B\" has no Probe component"},
        BadCase{"DuplicateId",
                R"({"objects": [{"name": "A", "id": "same"}, {"name": "B", "id": "same"}]})",
                "object 'B': duplicate id \"same\""},
        BadCase{"UnknownPrefab",
                R"({"objects": [{"name": "A", "children": [{"prefab": "Dragon"}]}]})",
                "object 'A/Dragon': unknown prefab 'Dragon'"},
        BadCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})",
                "object 'A': unknown key 'positon'"},
        BadCase{
            "BadBinding",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"onPoke": [{"target": "A", "component": "Probe", "op": "Explode"}]}}]}]})",
            "field 'onPoke': binding 0: Probe has no bindable operation 'Explode'"},
        BadCase{
            "BindingArgMissing",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"onPoke": [{"target": "A", "component": "Probe", "op": "PokeWith"}]}}]}]})",
            "PokeWith takes an argument"},
        // Numbers beyond what a field can hold are refused, never wrapped or made infinite.
        BadCase{"NumberBeyondADouble",
                "{\"objects\": [{\"name\": \"A\", \"position\": [1e400, 0, 0]}]}",
                "level.json:1:41: malformed JSON: a number out of range"},
        BadCase{
            "IntBeyondInt",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": 3000000000}}]}]})",
            "field 'count': expected int, got int 3000000000, beyond the range of an int"},
        BadCase{
            "IntWrappingToASmallOne",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"numbers": [4294967301]}}]}]})",
            "field 'numbers': item 0: expected int, got int 4294967301"},
        BadCase{
            "NegativeIntBeyondInt",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"count": -2147483649}}]}]})",
            "beyond the range of an int"},
        BadCase{
            "FloatBeyondFloat",
            R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"speed": 1e39}}]}]})",
            "field 'speed': expected float, got number 1e+39, beyond the range of a float"},
        BadCase{"VectorBeyondFloat", R"({"objects": [{"name": "A", "scale": [1, -1e39, 1]}]})",
                "object 'A': expected scale [x, y, z] or a number, got number -1e+39"},
        BadCase{"LayerOf2To32", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
                "object 'A': layer: expected an int from 0 to 31, got int 4294967296"},
        // Deep trees: a clear error, not a stack overflow.
        BadCase{"ChildrenTooDeep", NestedChildren(64),
                "children: objects nested deeper than 64 levels"},
        BadCase{"JsonTooDeep", NestedChildren(50000),
                "malformed JSON: nested deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Loader, TheDeepestTreeAllowedLoadsWithNumbersAtTheirLimits) {
    // Sixty-three levels below the root make 64 objects in a line, one fewer than the refused
    // ChildrenTooDeep case.
    auto roots = Build(NestedChildren(63));
    Transform* t = &roots[0]->GetTransform();
    int depth = 0;
    // Each object has at most one child, so following the first child visits the whole tree, and
    // depth counts the steps below the root.
    while (!t->Children().empty()) {
        t = t->Children()[0];
        ++depth;
    }
    EXPECT_EQ(depth, 63);
    // These values sit at the edge of what is accepted: -2147483648 loads while -2147483649 is
    // refused in the table, 31 is the highest layer, and -3.4e38 lies just inside the range of a
    // float.
    auto edge = Build(R"({"objects": [{"name": "A", "layer": 31, "components": [{"type": "Probe",
        "fields": {"count": -2147483648, "numbers": [2147483647], "speed": -3.4e38}}]}]})");
    auto* probe = edge[0]->GetComponent<Probe>();
    EXPECT_EQ(probe->count, std::numeric_limits<int>::min());
    EXPECT_EQ(probe->numbers, std::vector<int>{std::numeric_limits<int>::max()});
    EXPECT_FLOAT_EQ(probe->speed, -3.4e38f);
}

TEST_F(Loader, BuildListNamesAMissingScene) {
    namespace fs = std::filesystem;
    TempDir scratch("build-list");
    const fs::path dir = scratch.Path();
    // An output stream does not create directories, so both levels must exist before the files are
    // written.
    fs::create_directories(dir / "scenes");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the loader reads it. The list names two scenes, but just Menu gets a file.
    std::ofstream(dir / "build.json") << R"({"scenes": ["Menu", "GameScene 9"]})";
    std::ofstream(dir / "scenes" / "Menu.json") << R"({"objects": []})";
    Assets::SetRoot(dir);
    LogCapture log;
    // The missing scene does not surface as an exception here; the test reads it from FatalError.
    engine->LoadBuildList();
    EXPECT_NE(engine->FatalError().find("unknown scene 'GameScene 9' in the build list"),
              std::string::npos)
        << engine->FatalError();
}

}  // namespace bb::test
