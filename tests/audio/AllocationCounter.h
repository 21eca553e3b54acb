#pragma once

#include <cstddef>

namespace testing_support {

// How many times operator new has run in this test program (counted by the replacement
// operator new in AllocationCounter.cpp).
std::size_t AllocationCount();

}  // namespace testing_support
