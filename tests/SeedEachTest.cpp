// Every test starts from the same random sequence, so creatures' random pauses and draws repeat.
#include <gtest/gtest.h>

#include "platform/core/Random.h"

namespace {

class SeedEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { bb::Random::Seed(12345); }
};

[[maybe_unused]] const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeedEachTest);
    return true;
}();

}  // namespace
