// The browser keeps the saved state: files under the persistent folder go to IndexedDB.
#pragma once

#include <cstdint>
#include <string>

namespace bb {

/// Watches the files under the persistent folder (the store and the settings) and asks the page
/// to copy them to IndexedDB whenever one changed, so a save survives a reload or a closed tab.
class WebSaves {
  public:
    /// Called after every frame; cheap when nothing changed.
    static void AfterFrame();
    /// Copies now, changed or not (the run is ending).
    static void Flush();

  private:
    static uint64_t Signature();
};

}  // namespace bb
