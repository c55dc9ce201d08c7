// What the three worn-equipment views share: showing a tier's objects and the bow rule.
#pragma once

#include <array>
#include <vector>

#include "platform/scene/Engine.h"

namespace bb::WornModels {

/// Shows or hides every object of `objects`, in order; missing ones are skipped.
void Show(const std::vector<Ref<GameObject>>& objects, bool shown);
/// Shows `objects[tier]` exactly when that item of `slot` is worn; a shorter list skips the rest.
void ShowWornTier(const std::vector<Ref<GameObject>>& objects, int slot);

/// The view's "found worn" flags for the Stone, Iron, Gold and Diamond bows: set when seen worn,
/// never cleared while the view lives.
using BowFlags = std::array<bool*, 4>;
/// The Wood bow shows when "BowWoodEqd" is worn, or when no better bow was ever found worn; a
/// better bow shows while its key is worn.
void ShowBow(const std::vector<Ref<GameObject>>& bows, const BowFlags& found);

}  // namespace bb::WornModels
