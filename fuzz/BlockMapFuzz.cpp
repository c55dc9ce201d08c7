// Block map text: any input either gives a grid within the size limits or a LoadError.
#include "FuzzSupport.h"
#include "platform/render/BlockGrid.h"
#include "platform/scene/Reflection.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bb::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        bb::BlockGrid grid = bb::ParseBlockMap(bb::fuzz::Text(data, size), "fuzz.map");
        if (grid.Width() < 1 || grid.Height() < 1 || grid.Depth() < 1)
            __builtin_trap();
    } catch (const bb::LoadError&) {
    }
    return 0;
}
