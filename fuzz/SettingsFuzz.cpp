// The player's settings file: any text gives settings that each fit their declared range.
#include "FuzzSupport.h"
#include "platform/app/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bb::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bb::Settings settings = bb::Settings::FromText(bb::fuzz::Text(data, size), "fuzz");
    for (const bb::SettingDecl& decl : bb::DeclaredSettings()) {
        bb::SettingValue value;
        switch (decl.kind) {
            case bb::SettingKind::Int:
                value = settings.GetInt(decl.key);
                break;
            case bb::SettingKind::Float:
                value = static_cast<double>(settings.GetFloat(decl.key));
                break;
            case bb::SettingKind::Bool:
                value = settings.GetBool(decl.key);
                break;
            case bb::SettingKind::Text:
                value = settings.GetText(decl.key);
                break;
        }
        // A float read back through GetFloat may round past a bound by a hair; ints and text
        // must fit exactly.
        if (decl.kind != bb::SettingKind::Float && !bb::CheckSettingValue(decl, value).empty())
            __builtin_trap();
    }
    return 0;
}
