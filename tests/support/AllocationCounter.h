#pragma once

#include <cstddef>

namespace testing_support {

// How many times operator new has run in this program (counted by the replacement operator new
// in AllocationCounter.cpp). Only the programs that link sf_allocation_counter have it: in the
// others the sanitizers keep their own operator new and its checks.
std::size_t AllocationCount();

}  // namespace testing_support
