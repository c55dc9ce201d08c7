// Object identity and the failure for a handle used after its target was removed.
#include "platform/scene/Object.h"

#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace bb {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++), life_(std::make_shared<LifeBlock>()) {}

Object::~Object() {
    life_->alive = false;
}

void FailDeadReference(const char* what) {
    Log::Error(std::string("use of a destroyed or missing object through a handle (") + what +
               "); check the handle before using it");
    std::abort();
}

}  // namespace bb
