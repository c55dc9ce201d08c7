// Declared fields and bindable operations of component types, used by the loader, the copier
// and the event bindings. A component lists them once, beside its definition:
//
//   class Arrow : public Behaviour {
//       BB_COMPONENT(Arrow, Behaviour)
//   public:
//       float Speed = 1;
//       void Fire();
//   };
//   BB_REFLECT(Arrow) { r.Field("Speed", &Arrow::Speed); r.Op("Fire", &Arrow::Fire); }
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace bb {

class Component;
class GameObject;
class TypeInfo;
using Json = nlohmann::json;

/// Bad scene or prefab data. The loader adds the file, object path and field to the message.
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// How a field's reference text becomes an object while a file is read.
class RefResolver {
  public:
    virtual ~RefResolver() = default;
    /// Resolves a reference value (null, a path, {"id": ...} or {"prefab": ...}). Throws LoadError.
    virtual GameObject* ResolveObject(const Json& value, GameObject* holder) = 0;
    /// A component named by {"id": ...} on a component entry; nullptr when the id names an object.
    virtual Component* ResolveComponentId(const Json& value) = 0;
};

/// While copying a template: maps an original object or component to its copy, if it has one.
class RefRemap {
  public:
    virtual ~RefRemap() = default;
    virtual Object* Map(Object* original) const = 0;
};

struct FieldContext {
    RefResolver& refs;
    GameObject* holder;
};

/// Text of a JSON value's kind, for error messages.
std::string JsonKind(const Json& value);
[[noreturn]] void ThrowExpected(const char* what, const Json& got);

template <class T, class Enable = void>
struct FieldCodec;

#define BB_SIMPLE_CODEC(Type, Name, Check, Conv)                                     \
    template <>                                                                      \
    struct FieldCodec<Type> {                                                        \
        static std::string TypeName() { return Name; }                               \
        static void Read(const Json& j, Type& out, FieldContext&) {                  \
            if (!(Check))                                                            \
                ThrowExpected(Name, j);                                              \
            out = Conv;                                                              \
        }                                                                            \
        static void Copy(Type& dst, const Type& src, const RefRemap&) { dst = src; } \
    };

/// A whole number that fits an int; anything else (a fraction, 3000000000) throws "expected WHAT".
int JsonInt(const Json& j, const char* what = "int");
/// A number that stays finite as a float (1e39 does not); anything else throws "expected WHAT".
float JsonFloat(const Json& j, const char* what = "float");

BB_SIMPLE_CODEC(int, "int", true, JsonInt(j))
BB_SIMPLE_CODEC(float, "float", true, JsonFloat(j))
BB_SIMPLE_CODEC(bool, "bool", j.is_boolean(), j.get<bool>())
BB_SIMPLE_CODEC(std::string, "text", j.is_string(), j.get<std::string>())
#undef BB_SIMPLE_CODEC

Vec4 ReadFloats(const Json& j, int count, const char* name);
Color ReadColor(const Json& j);

template <>
struct FieldCodec<Vec2> {
    static std::string TypeName() { return "vector2"; }
    static void Read(const Json& j, Vec2& out, FieldContext&) {
        Vec4 v = ReadFloats(j, 2, "vector2 [x, y]");
        out = {v.x, v.y};
    }
    static void Copy(Vec2& d, const Vec2& s, const RefRemap&) { d = s; }
};
template <>
struct FieldCodec<Vec3> {
    static std::string TypeName() { return "vector3"; }
    static void Read(const Json& j, Vec3& out, FieldContext&) {
        Vec4 v = ReadFloats(j, 3, "vector3 [x, y, z]");
        out = {v.x, v.y, v.z};
    }
    static void Copy(Vec3& d, const Vec3& s, const RefRemap&) { d = s; }
};
template <>
struct FieldCodec<Vec4> {
    static std::string TypeName() { return "vector4"; }
    static void Read(const Json& j, Vec4& out, FieldContext&) {
        out = ReadFloats(j, 4, "vector4 [x, y, z, w]");
    }
    static void Copy(Vec4& d, const Vec4& s, const RefRemap&) { d = s; }
};
template <>
struct FieldCodec<Color> {
    static std::string TypeName() { return "colour"; }
    static void Read(const Json& j, Color& out, FieldContext&) { out = ReadColor(j); }
    static void Copy(Color& d, const Color& s, const RefRemap&) { d = s; }
};

GameObject* ReadObjectRef(const Json& j, FieldContext& ctx);
Component* ReadComponentRef(const Json& j, const TypeInfo& type, FieldContext& ctx);

template <>
struct FieldCodec<Ref<GameObject>> {
    static std::string TypeName() { return "object reference"; }
    static void Read(const Json& j, Ref<GameObject>& out, FieldContext& ctx);
    static void Copy(Ref<GameObject>& d, const Ref<GameObject>& s, const RefRemap& remap);
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string TypeName() { return "reference to " + C::StaticType().Name(); }
    static void Read(const Json& j, Ref<C>& out, FieldContext& ctx) {
        out = static_cast<C*>(ReadComponentRef(j, C::StaticType(), ctx));
    }
    static void Copy(Ref<C>& d, const Ref<C>& s, const RefRemap& remap) {
        C* target = s.Get();
        d = target ? static_cast<C*>(remap.Map(target)) : nullptr;
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string TypeName() { return "list of " + FieldCodec<T>::TypeName(); }
    static void Read(const Json& j, std::vector<T>& out, FieldContext& ctx) {
        if (!j.is_array())
            ThrowExpected("a list", j);
        std::vector<T> values(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(j[i], values[i], ctx);
            } catch (const LoadError& e) {
                throw LoadError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        out = std::move(values);
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const RefRemap& remap) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            FieldCodec<T>::Copy(d[i], s[i], remap);
    }
};

/// std::vector<bool> packs its items, so they cannot be read into by reference.
template <>
struct FieldCodec<std::vector<bool>> {
    static std::string TypeName() { return "list of bool"; }
    static void Read(const Json& j, std::vector<bool>& out, FieldContext&) {
        if (!j.is_array())
            ThrowExpected("a list", j);
        std::vector<bool> values(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_boolean())
                throw LoadError("item " + std::to_string(i) + ": expected bool, got " +
                                JsonKind(j[i]));
            values[i] = j[i].get<bool>();
        }
        out = std::move(values);
    }
    static void Copy(std::vector<bool>& d, const std::vector<bool>& s, const RefRemap&) { d = s; }
};

/// Plain helper objects held by value in a component (a look helper, a curve) declare their
/// fields with `static void ReflectStruct(StructReflector<T>&)`; files set them as a JSON object.
template <class T>
class StructReflector {
  public:
    struct Entry {
        std::string name;
        std::function<void(T&, const Json&, FieldContext&)> read;
        std::function<void(T&, const T&, const RefRemap&)> copy;
    };
    template <class F>
    void Field(const char* name, F T::*member) {
        entries.push_back(Entry{name,
                                [member](T& t, const Json& j, FieldContext& ctx) {
                                    FieldCodec<F>::Read(j, t.*member, ctx);
                                },
                                [member](T& d, const T& s, const RefRemap& r) {
                                    FieldCodec<F>::Copy(d.*member, s.*member, r);
                                }});
    }
    std::vector<Entry> entries;
};

template <class T>
const std::vector<typename StructReflector<T>::Entry>& StructFields() {
    static const std::vector<typename StructReflector<T>::Entry> fields = [] {
        StructReflector<T> r;
        T::ReflectStruct(r);
        return r.entries;
    }();
    return fields;
}

template <class T>
concept ReflectedStruct = requires(StructReflector<T>& r) {
    T::ReflectStruct(r);
};

template <ReflectedStruct T>
struct FieldCodec<T> {
    static std::string TypeName() { return "an object of fields"; }
    static void Read(const Json& j, T& out, FieldContext& ctx) {
        if (!j.is_object())
            ThrowExpected("an object of fields", j);
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (auto& e : StructFields<T>()) {
                if (e.name != it.key())
                    continue;
                known = true;
                try {
                    e.read(out, it.value(), ctx);
                } catch (const LoadError& err) {
                    throw LoadError("'" + it.key() + "': " + err.what());
                }
            }
            if (!known)
                throw LoadError("unknown field '" + it.key() + "'");
        }
    }
    static void Copy(T& dst, const T& src, const RefRemap& remap) {
        for (auto& e : StructFields<T>())
            e.copy(dst, src, remap);
    }
};

/// The value passed to a bound operation that takes one argument.
using OpArg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

struct FieldInfo {
    std::string name;
    std::function<std::string()> typeName;
    std::function<void(Component&, const Json&, FieldContext&)> read;
    std::function<void(Component&, const Component&, const RefRemap&)> copy;
};

struct OpInfo {
    std::string name;
    /// Index of the OpArg alternative the operation takes (0: none).
    size_t argKind = 0;
    std::function<void(Component&, const OpArg&)> call;
};

/// What the runtime knows of a component type: name, base, factory, fields and operations.
class TypeInfo {
  public:
    TypeInfo(std::string name, const TypeInfo* base) : name_(std::move(name)), base_(base) {}

    const std::string& Name() const { return name_; }
    const TypeInfo* Base() const { return base_; }
    bool IsA(const TypeInfo& other) const;
    /// A new default-constructed instance; nullptr for abstract types.
    std::unique_ptr<Component> Create() const;
    bool CanCreate() const { return static_cast<bool>(factory_); }

    /// Fields of this type and its bases, bases first.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;
    const OpInfo* FindOp(std::string_view name) const;

    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();

  private:
    template <class T>
    friend class Reflector;
    template <class T>
    friend const TypeInfo& MakeTypeInfo(const char* name);
    static void Register(const TypeInfo* info);

    std::string name_;
    const TypeInfo* base_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<FieldInfo> fields_;
    std::vector<OpInfo> ops_;
};

template <class Arg>
constexpr size_t OpArgIndex() {
    using A = std::decay_t<Arg>;
    if constexpr (std::is_same_v<A, int>)
        return 1;
    else if constexpr (std::is_same_v<A, float>)
        return 2;
    else if constexpr (std::is_same_v<A, bool>)
        return 3;
    else if constexpr (std::is_same_v<A, std::string>)
        return 4;
    else
        return 5;
}

/// Collects the declarations of one component type.
template <class T>
class Reflector {
  public:
    explicit Reflector(TypeInfo& info) : info_(info) {}

    template <class F>
    void Field(const char* name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = [] {
            return FieldCodec<F>::TypeName();
        };  // lazy: types may refer to themselves
        f.read = [member](Component& c, const Json& j, FieldContext& ctx) {
            FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        f.copy = [member](Component& dst, const Component& src, const RefRemap& remap) {
            FieldCodec<F>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member,
                                remap);
        };
        info_.fields_.push_back(std::move(f));
    }

    /// A field whose file value must also pass `check`, which throws LoadError saying why (the
    /// loader adds the file, object and field).
    template <class F, class Check>
    void Field(const char* name, F T::*member, Check check) {
        Field(name, member);
        auto read = std::move(info_.fields_.back().read);
        info_.fields_.back().read = [member, check, read](Component& c, const Json& j,
                                                          FieldContext& ctx) {
            read(c, j, ctx);
            check(static_cast<const T&>(c).*member);
        };
    }

    /// An enum field, written in files by the names given here.
    template <class E>
    void Enum(const char* name, E T::*member, std::vector<std::pair<std::string, E>> names) {
        FieldInfo f;
        f.name = name;
        std::string all;
        for (auto& [n, v] : names)
            all += (all.empty() ? "" : ", ") + n;
        f.typeName = [all] { return "one of " + all; };
        f.read = [member, names, all](Component& c, const Json& j, FieldContext&) {
            if (j.is_string()) {
                for (auto& [n, v] : names) {
                    if (n == j.get<std::string>()) {
                        static_cast<T&>(c).*member = v;
                        return;
                    }
                }
            }
            throw LoadError("expected one of " + all + ", got " + j.dump());
        };
        f.copy = [member](Component& dst, const Component& src, const RefRemap&) {
            static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
        };
        info_.fields_.push_back(std::move(f));
    }

    void Op(const char* name, void (T::*fn)()) {
        info_.ops_.push_back(
            OpInfo{name, 0, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    }

    template <class A>
    void Op(const char* name, void (T::*fn)(A)) {
        using D = std::decay_t<A>;
        constexpr size_t index = OpArgIndex<D>();
        info_.ops_.push_back(OpInfo{name, index, [fn](Component& c, const OpArg& arg) {
                                        if (const auto* v = std::get_if<index>(&arg)) {
                                            (static_cast<T&>(c).*fn)(*v);
                                        } else {
                                            (static_cast<T&>(c).*fn)(D{});
                                        }
                                    }});
    }

  private:
    TypeInfo& info_;
};

template <class T>
const TypeInfo& MakeTypeInfo(const char* name) {
    auto* info = new TypeInfo(name, &T::Super::StaticType());  // lives for the process
    if constexpr (!std::is_abstract_v<T>) {
        info->factory_ = [] { return std::unique_ptr<Component>(new T()); };
    }
    Reflector<T> r(*info);
    T::Reflect(r);
    TypeInfo::Register(info);
    return *info;
}

}  // namespace bb

/// Inside a component class: declares its type information.
#define BB_COMPONENT(Type, Base)                     \
  public:                                            \
    using Super = Base;                              \
    static const ::bb::TypeInfo& StaticType();       \
    const ::bb::TypeInfo& GetType() const override { \
        return StaticType();                         \
    }                                                \
    static void Reflect(::bb::Reflector<Type>& r);   \
                                                     \
  private:

/// In the component's source file: registers the type and opens the body that declares
/// its fields and operations through `r`.
#define BB_REFLECT(Type)                                                                \
    const ::bb::TypeInfo& Type::StaticType() {                                          \
        static const ::bb::TypeInfo& info = ::bb::MakeTypeInfo<Type>(#Type);            \
        return info;                                                                    \
    }                                                                                   \
    [[maybe_unused]] static const bool bbRegistered##Type = (Type::StaticType(), true); \
    void Type::Reflect([[maybe_unused]] ::bb::Reflector<Type>& r)
