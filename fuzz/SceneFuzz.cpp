// Scene and prefab files: any text either builds objects or is refused with a LoadError.
#include "FuzzSupport.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bb::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = bb::fuzz::Text(data, size);
    // Instances of the shipped prefabs are read from the assets, so those stay in the mix.
    bb::Engine engine;
    try {
        // A prefab file holds one "root"; a scene file a list of "objects".
        if (text.find("\"root\"") != std::string::npos)
            engine.Loader().PrefabFromText(text, "fuzz.json");
        else
            engine.Loader().BuildFromText(text, "fuzz.json");
    } catch (const bb::LoadError&) {
    }
    return 0;
}
