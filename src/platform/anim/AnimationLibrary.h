// Loads clip and controller files once and hands out the shared copies.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/anim/AnimData.h"

namespace bb {

class AnimationLibrary {
  public:
    static std::string ClipPath(const std::string& name) { return "anim/clips/" + name + ".json"; }
    static std::string ControllerPath(const std::string& name) {
        return "anim/controllers/" + name + ".json";
    }

    /// The controller of that name with its clips, read on first use. Throws LoadError naming
    /// the file, the place inside it and the field.
    std::shared_ptr<const AnimatorController> Controller(const std::string& name);
    std::shared_ptr<const AnimationClip> Clip(const std::string& name);

    /// True the first time a key is seen: for warnings that 100 copies must not repeat.
    bool FirstTime(const std::string& key) { return warned_.insert(key).second; }
    /// Forgets every loaded file (the next use reads them again).
    void Clear();

  private:
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
    std::set<std::string> warned_;
};

}  // namespace bb
