// Clip and controller cache over the asset root.
#include "platform/anim/AnimationLibrary.h"

#include "platform/anim/AnimJson.h"
#include "platform/anim/AnimReaders.h"
#include "platform/core/Assets.h"
#include "platform/scene/SceneLoader.h"

namespace bb {

// Serves controllers and clips by name, from a map once loaded and from their files before that.
// Reading a controller passes this library on to ReadController, so controllers that name the same
// clip share one object. A result is stored only after the whole read has succeeded, so a failure
// throws, leaves the maps without that entry, and the next request tries the file again.
std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& name) {
    if (auto it = controllers_.find(name); it != controllers_.end())
        return it->second;
    animjson::CheckAssetName(name, "controller");
    std::string rel = ControllerPath(name);
    if (!Assets::Exists(rel))
        throw LoadError("unknown animation controller '" + name + "' (no " + rel + ")");
    Json doc = ReadJsonAsset(rel);
    std::shared_ptr<const AnimatorController> c = animjson::Within(
        Assets::Path(rel).string(), [&] { return ReadController(doc, name, *this); });
    controllers_[name] = c;
    return c;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end())
        return it->second;
    animjson::CheckAssetName(name, "clip");
    std::string rel = ClipPath(name);
    Json doc = ReadJsonAsset(rel);
    std::shared_ptr<const AnimationClip> clip =
        animjson::Within(Assets::Path(rel).string(), [&] { return ReadClip(doc, name); });
    clips_[name] = clip;
    return clip;
}

// Holders of a shared_ptr keep their old data alive and unchanged. The warning keys go too, so a
// warning already given can appear again.
void AnimationLibrary::Clear() {
    controllers_.clear();
    clips_.clear();
    warned_.clear();
}

}  // namespace bb
