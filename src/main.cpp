// The blockbow executable: parses the command line and hands over to the host.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/Host.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = bb::ParseLaunchOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "blockbow: %s\n%s", error.c_str(), bb::UsageText().c_str());
        return 2;
    }
    return bb::RunHost(*options, argv[0]);
}
