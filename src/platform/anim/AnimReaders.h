// Turns parsed clip and controller files into their data (used by the library).
#pragma once

#include <memory>
#include <string>

#include "platform/anim/AnimData.h"
#include "platform/scene/Reflection.h"

namespace bb {

class AnimationLibrary;

/// Throws LoadError naming the place inside the document (not the file: the caller adds it).
std::shared_ptr<AnimationClip> ReadClip(const Json& doc, const std::string& name);
/// Clips named by the states are taken from `library`.
std::shared_ptr<AnimatorController> ReadController(const Json& doc, const std::string& name,
                                                   AnimationLibrary& library);

}  // namespace bb
