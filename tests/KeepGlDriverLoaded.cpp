// Sanitizer builds keep the software GL driver loaded to the end of the run: its allocations at
// exit then name its module, which tests/lsan.supp sets aside, instead of an unloaded one.
#if defined(BLOCKBOW_SANITIZED)
#include <dlfcn.h>

#include <initializer_list>

namespace {

[[maybe_unused]] const bool kKept = [] {
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
          "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (dlopen(path, RTLD_LAZY | RTLD_NODELETE) != nullptr) {
            break;
        }
    }
    return true;
}();

}  // namespace
#endif
