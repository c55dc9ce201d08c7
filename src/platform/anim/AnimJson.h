// Reading helpers shared by the clip and controller file readers; errors carry their place.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/scene/Reflection.h"

namespace bb::animjson {

/// Runs `fn`; a LoadError from inside gets `where` put in front, so messages read
/// "file: state 'Run': transition 0: 'to': unknown state 'Rnu'".
template <class Fn>
auto Within(const std::string& where, Fn&& fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const LoadError& e) {
        throw LoadError(where + ": " + e.what());
    }
}

inline std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

/// Fails on a key outside `allowed`, so a misspelt field is not silently ignored.
void CheckKeys(const Json& object, std::initializer_list<const char*> allowed);
void RequireObject(const Json& j, const char* what);
float Number(const Json& object, const char* key, float fallback);
float RequiredNumber(const Json& object, const char* key);
float NonNegative(const Json& object, const char* key, float fallback);
bool Bool(const Json& object, const char* key, bool fallback);
std::string RequiredText(const Json& object, const char* key);
/// Clip and controller names become file paths: only plain names and sub-folders pass.
void CheckAssetName(const std::string& name, const char* kind);

}  // namespace bb::animjson
