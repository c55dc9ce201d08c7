// The numbered levels of the build list as the benchmarks measure them, and a level as the host
// sets it up.
#pragma once

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "BuildPaths.h"

namespace bb::bench {

/// Level numbers of the "GameScene N" entries of assets/build.json, in build order; levels added
/// to the build list are measured without a change here.
inline std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    std::ifstream in(std::string(BLOCKBOW_SOURCE_ASSETS) + "/build.json");
    nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    if (build.is_discarded() || !build.contains("scenes"))
        return levels;
    const std::string prefix = "GameScene ";
    for (const auto& entry : build["scenes"]) {
        if (!entry.is_string())
            continue;
        const std::string name = entry.get<std::string>();
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size())
            continue;
        const std::string number = name.substr(prefix.size());
        if (std::all_of(number.begin(), number.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; }))
            levels.push_back(std::stoi(number));
    }
    return levels;
}

/// Registers one run per shipped level, its argument named "level".
inline void OneRunPerLevel(benchmark::internal::Benchmark* b) {
    b->ArgName("level");
    for (int level : ShippedLevels())
        b->Arg(level);
}

inline double Least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

}  // namespace bb::bench
