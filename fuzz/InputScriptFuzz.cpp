// Input scripts: any text either parses into steps in frame order or names its bad lines.
#include "FuzzSupport.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bb::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = bb::InputScript::Parse(bb::fuzz::Text(data, size), "fuzz.input", error);
    if (script.has_value() != error.empty())
        __builtin_trap();  // a refusal always says why, and only a refusal does
    if (script) {
        uint64_t last = 0;
        for (const bb::ScriptStep& step : script->Steps()) {
            if (step.frame < last)
                __builtin_trap();
            last = step.frame;
        }
    }
    return 0;
}
