// Registration of the contact log used by the physics tests.
#include "platform/physics/PhysicsTestSupport.h"

#include <algorithm>

namespace bb::test {

BB_REFLECT(PhysicsContactLog) {}

int PhysicsContactLog::Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace bb::test
