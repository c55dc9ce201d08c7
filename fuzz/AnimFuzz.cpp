// Animation clip and controller files: any text either reads or is refused with a LoadError.
#include "FuzzSupport.h"
#include "platform/anim/AnimReaders.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bb::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = bb::fuzz::Text(data, size);
    // Clips a controller names come from the shipped assets and are kept between inputs.
    static bb::AnimationLibrary library;
    try {
        bb::Json doc = bb::ParseJsonText(text, "fuzz.json");
        // A controller has "states"; anything else is read as a clip.
        if (doc.is_object() && doc.contains("states"))
            bb::ReadController(doc, "Fuzz", library);
        else
            bb::ReadClip(doc, "Fuzz");
    } catch (const bb::LoadError&) {
    }
    return 0;
}
