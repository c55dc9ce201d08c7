// Type registry, value readers for the scene files, and event bindings.
#include "platform/scene/Reflection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"

namespace bb {
namespace {
// The map lives inside a function so that it is built on the first call. BB_REFLECT registers
// types while statics are initialised, and the order of that across source files is not fixed.
// std::less<> lets Find search by string_view without building a string.
std::map<std::string, const TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, const TypeInfo*, std::less<>> registry;
    return registry;
}
}  // namespace

// Scalars carry their value, as in "int 7"; lists and objects are only named, which keeps error
// messages short however large the data is.
std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "bool " + j.dump();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "int " + j.dump();
        case Json::value_t::number_float:
            return "number " + j.dump();
        case Json::value_t::string:
            return "text " + j.dump();
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

void ThrowExpected(const char* what, const Json& got) {
    throw LoadError(std::string("expected ") + what + ", got " + JsonKind(got));
}

int JsonInt(const Json& j, const char* what) {
    // Unsigned must be tested first, because is_number_integer is also true for unsigned values.
    // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range test below.
    if (j.is_number_unsigned()) {
        if (j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return static_cast<int>(j.get<uint64_t>());
    } else if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    } else {
        ThrowExpected(what, j);
    }
    // Reached only by whole numbers outside the int range, such as 3000000000, since ThrowExpected
    // does not return.
    throw LoadError(std::string("expected ") + what + ", got " + JsonKind(j) +
                    ", beyond the range of an int (" +
                    std::to_string(std::numeric_limits<int>::min()) + " to " +
                    std::to_string(std::numeric_limits<int>::max()) + ")");
}

float JsonFloat(const Json& j, const char* what) {
    if (!j.is_number())
        ThrowExpected(what, j);
    const double v = j.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is rejected too. The test
    // must come before the cast, as converting an out-of-range double to float is undefined.
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        throw LoadError(std::string("expected ") + what + ", got " + JsonKind(j) +
                        ", beyond the range of a float (about 3.4e38)");
    }
    return static_cast<float>(v);
}

// The list must hold exactly count numbers, and count may be at most 4. Components past count stay
// 0.
Vec4 ReadFloats(const Json& j, int count, const char* name) {
    if (!j.is_array() || static_cast<int>(j.size()) != count)
        ThrowExpected(name, j);
    Vec4 v(0);
    for (int i = 0; i < count; ++i)
        v[i] = JsonFloat(j[static_cast<size_t>(i)], name);
    return v;
}

Color ReadColor(const Json& j) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        auto hex = [&](size_t at) -> float {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        // The length is tested first, so s[0] exists. Checking every digit here means std::stoi in
        // hex never meets text it cannot parse, which would throw something other than a
        // LoadError.
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(c); });
        if (!ok)
            ThrowExpected("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", j);
        // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because there are
        // no eighth and ninth characters.
        return Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
    }
    if (j.is_array() && j.size() == 3) {
        Vec4 v = ReadFloats(j, 3, "a colour [r, g, b]");
        return Color(v.x, v.y, v.z, 1);
    }
    // Everything else ends here, so a number, an object or a list of the wrong length gets this
    // message. List components are not clamped to 0..1.
    Vec4 v = ReadFloats(j, 4, "a colour \"#RRGGBB\", [r, g, b] or [r, g, b, a]");
    return Color(v.x, v.y, v.z, v.w);
}

GameObject* ReadObjectRef(const Json& j, FieldContext& ctx) {
    return ctx.refs.ResolveObject(j, ctx.holder);
}

// Accepts a component id, or an object reference from which the component of the wanted type is
// taken. The result is null or passes the type test, which the static_cast in the Ref<C> codec
// relies on.
Component* ReadComponentRef(const Json& j, const TypeInfo& type, FieldContext& ctx) {
    if (j.is_null())
        return nullptr;
    // A null here is not an error: the id may name an object, so the value is then resolved as an
    // object reference.
    if (Component* byId = ctx.refs.ResolveComponentId(j)) {
        if (!byId->GetType().IsA(type)) {
            throw LoadError("the component " + j.dump() + " is a " + byId->GetType().Name() +
                            ", not a " + type.Name());
        }
        return byId;
    }
    GameObject* object = ctx.refs.ResolveObject(j, ctx.holder);
    if (!object)
        return nullptr;
    Component* c = object->GetComponent(type);
    if (!c) {
        throw LoadError("the object " + j.dump() + " has no " + type.Name() + " component");
    }
    return c;
}

void FieldCodec<Ref<GameObject>>::Read(const Json& j, Ref<GameObject>& out, FieldContext& ctx) {
    out = ReadObjectRef(j, ctx);
}

std::unique_ptr<Component> TypeInfo::Create() const {
    return factory_ ? factory_() : nullptr;
}

// A source whose target is gone is copied as none, so the remap is never asked about a removed
// object.
void FieldCodec<Ref<GameObject>>::Copy(Ref<GameObject>& d, const Ref<GameObject>& s,
                                       const RefRemap& remap) {
    GameObject* target = s.Get();
    d = target ? static_cast<GameObject*>(remap.Map(target)) : nullptr;
}

// Compares addresses, not names, which works because StaticType keeps a single TypeInfo per type.
// A type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        if (t == &other)
            return true;
    }
    return false;
}

// The pointers lead into each type's fields_ vector, so they hold only while no field is added.
// MakeTypeInfo declares all fields before it registers the type.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (base_)
        out = base_->AllFields();
    for (auto& f : fields_)
        out.push_back(&f);
    return out;
}

// Searches from the derived type upwards, so a field redeclared in a derived type hides the base
// one here, while AllFields lists both.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (auto& f : t->fields_) {
            if (f.name == name)
                return &f;
        }
    }
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_) {
        for (auto& o : t->ops_) {
            if (o.name == name)
                return &o;
        }
    }
    return nullptr;
}

void TypeInfo::Register(const TypeInfo* info) {
    // A second type with the same name replaces the first.
    Registry()[info->name_] = info;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    auto& r = Registry();
    // Uses find, not [], so asking for an unknown name does not add a null entry.
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeInfo::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Registry())
        out.push_back(info);
    return out;
}

// --- events --------------------------------------------------------------------------------------

void Event::Invoke() const {
    // Copies: a call may change the bindings or listeners (a button that rebinds itself).
    std::vector<Binding> bindings = bindings_;
    for (const Binding& b : bindings) {
        // Looked up afresh for each binding, because an earlier call in this loop may have removed
        // the target or its component. Such bindings are skipped silently.
        GameObject* target = b.target.Get();
        if (!target)
            continue;
        if (Component* c = target->GetComponent(*b.type))
            b.op->call(*c, b.arg);
    }
    // Copied only after the bindings have run, so a listener added by a bound operation is called
    // in this same Invoke, while one added by another listener waits for the next.
    std::vector<std::function<void()>> listeners = listeners_;
    for (auto& fn : listeners)
        fn();
}

namespace {
// The case numbers are the OpArg indices that OpArgIndex yields, and the value returned must hold
// that same alternative. A file's 5 for a float operation is therefore stored as 5.0f; stored as
// an int, it would make the operation receive a default value instead.
OpArg ReadArg(const Json& j, size_t kind, FieldContext& ctx) {
    switch (kind) {
        case 0:
            return std::monostate{};
        case 1:
            return JsonInt(j, "an int argument");
        case 2:
            return JsonFloat(j, "a number argument");
        case 3:
            if (!j.is_boolean())
                ThrowExpected("a bool argument", j);
            return j.get<bool>();
        case 4:
            if (!j.is_string())
                ThrowExpected("a text argument", j);
            return j.get<std::string>();
        default:
            return Ref<GameObject>(ctx.refs.ResolveObject(j, ctx.holder));
    }
}
}  // namespace

void FieldCodec<Event>::Read(const Json& j, Event& out, FieldContext& ctx) {
    if (!j.is_array())
        ThrowExpected("a list of bindings", j);
    // Bindings gather in a local Event, so a failure part way leaves the caller's event as it was.
    Event result;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& b = j[i];
        std::string where = "binding " + std::to_string(i) + ": ";
        if (!b.is_object())
            throw LoadError(where + "expected {\"target\", \"component\", \"op\"}");
        // Unknown keys are refused so that a misspelling such as "args" is reported, not ignored.
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (it.key() != "target" && it.key() != "component" && it.key() != "op" &&
                it.key() != "arg") {
                throw LoadError(where + "unknown key '" + it.key() + "'");
            }
        }
        if (!b.contains("target") || !b.contains("component") || !b.contains("op")) {
            throw LoadError(where + "needs \"target\", \"component\" and \"op\"");
        }
        Event::Binding binding;
        try {
            binding.target = ctx.refs.ResolveObject(b["target"], ctx.holder);
        } catch (const LoadError& e) {
            throw LoadError(where + "target: " + e.what());
        }
        if (!binding.target)
            throw LoadError(where + "the target is null");
        if (!b["component"].is_string())
            throw LoadError(where + "component must be a type name");
        std::string typeName = b["component"].get<std::string>();
        binding.type = TypeInfo::Find(typeName);
        if (!binding.type)
            throw LoadError(where + "unknown component type '" + typeName + "'");
        // The target's components must already exist when the event is read, or this check fails.
        if (!binding.target->GetComponent(*binding.type)) {
            throw LoadError(where + "the target '" + binding.target->Name() + "' has no " +
                            typeName + " component");
        }
        if (!b["op"].is_string())
            throw LoadError(where + "op must be an operation name");
        std::string opName = b["op"].get<std::string>();
        binding.op = binding.type->FindOp(opName);
        if (!binding.op) {
            throw LoadError(where + typeName + " has no bindable operation '" + opName + "'");
        }
        // Together with the next test this makes "arg" present exactly when the operation takes
        // one. An explicit null counts as present and goes to ReadArg.
        if (binding.op->argKind != 0 && !b.contains("arg")) {
            throw LoadError(where + opName + " takes an argument (\"arg\")");
        }
        if (binding.op->argKind == 0 && b.contains("arg")) {
            throw LoadError(where + opName + " takes no argument");
        }
        try {
            if (b.contains("arg"))
                binding.arg = ReadArg(b["arg"], binding.op->argKind, ctx);
        } catch (const LoadError& e) {
            throw LoadError(where + "arg: " + e.what());
        }
        result.bindings_.push_back(std::move(binding));
    }
    // Replaces only the bindings; listeners already added to the event stay.
    out.bindings_ = std::move(result.bindings_);
}

// Type and operation pointers are shared with the source, as they describe types, not instances.
// Targets and object arguments are remapped, so a copied button calls into its own copy and not
// the template. Listeners are not copied.
void FieldCodec<Event>::Copy(Event& dst, const Event& src, const RefRemap& remap) {
    dst.bindings_ = src.bindings_;
    for (auto& b : dst.bindings_) {
        if (GameObject* t = b.target.Get())
            b.target = static_cast<GameObject*>(remap.Map(t));
        if (auto* r = std::get_if<Ref<GameObject>>(&b.arg)) {
            if (GameObject* t = r->Get())
                *r = static_cast<GameObject*>(remap.Map(t));
        }
    }
}

}  // namespace bb
