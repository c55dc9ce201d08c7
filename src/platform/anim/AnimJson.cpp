// Field readers for the animation files.
#include "platform/anim/AnimJson.h"

#include "platform/core/Assets.h"

namespace bb::animjson {

// Reads single fields out of parsed JSON objects and turns bad ones into a LoadError. Optional
// readers return their fallback only when the key is absent; a key that is present is always read
// and checked. Values are read inside Within, which puts the key in front of the message, and
// callers can wrap further places around that.
void CheckKeys(const Json& object, std::initializer_list<const char*> allowed) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* a : allowed)
            known = known || it.key() == a;
        // The message lists the accepted keys in the caller's order, such as "time, op" for those
        // two.
        if (!known) {
            std::string list;
            for (const char* a : allowed)
                list += (list.empty() ? "" : ", ") + std::string(a);
            throw LoadError("unknown field " + Quoted(it.key()) + " (known: " + list + ")");
        }
    }
}

void RequireObject(const Json& j, const char* what) {
    if (!j.is_object())
        ThrowExpected(what, j);
}

float Number(const Json& object, const char* key, float fallback) {
    if (!object.contains(key))
        return fallback;
    return Within(Quoted(key), [&] { return JsonFloat(object[key], "a number"); });
}

float RequiredNumber(const Json& object, const char* key) {
    if (!object.contains(key))
        throw LoadError("missing " + Quoted(key));
    // The fallback is never used here, since the key is known to exist.
    return Number(object, key, 0);
}

float NonNegative(const Json& object, const char* key, float fallback) {
    float v = Number(object, key, fallback);
    // `fallback` must not be negative itself: the message reads object[key], which on a const
    // object requires the key to exist.
    if (v < 0)
        throw LoadError(Quoted(key) + ": must not be negative, got " + object[key].dump());
    return v;
}

bool Bool(const Json& object, const char* key, bool fallback) {
    if (!object.contains(key))
        return fallback;
    return Within(Quoted(key), [&] {
        const Json& v = object[key];
        if (!v.is_boolean())
            ThrowExpected("true or false", v);
        return v.get<bool>();
    });
}

std::string RequiredText(const Json& object, const char* key) {
    if (!object.contains(key))
        throw LoadError("missing " + Quoted(key));
    return Within(Quoted(key), [&] {
        const Json& v = object[key];
        // The type is tested first because get<std::string>() on another type would throw the JSON
        // library's own exception instead of a LoadError.
        if (!v.is_string() || v.get<std::string>().empty())
            ThrowExpected("a name", v);
        return v.get<std::string>();
    });
}

void CheckAssetName(const std::string& name, const char* kind) {
    const std::string problem = Assets::NameProblem(name);
    if (!problem.empty())
        throw LoadError("bad " + std::string(kind) + " name " + Quoted(name) + ": " + problem);
}

}  // namespace bb::animjson
