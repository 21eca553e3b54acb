#pragma once

#include <cstddef>

namespace sdltest {

// How many times operator new has run in this test program (the replacement operator new in
// AllocationCounter.cpp counts them).
std::size_t AllocationCount();

}  // namespace sdltest
