// Number-to-text forms shared by labels and file names.
#pragma once

#include <string>

namespace bb {

/// The shortest decimal text that reads back as the same float: "0.5", "1", "1920", "0.33333334".
std::string FloatToText(float value);

}  // namespace bb
