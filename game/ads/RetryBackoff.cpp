/*
 * Hands out doubling retry delays; 32 s would lead to 64 s, so 60 s follows it.
 */
#include "game/ads/RetryBackoff.h"

#include <algorithm>

namespace game {

std::chrono::milliseconds RetryBackoff::Next() {
    const auto delay = next_;
    next_ = std::min(next_ * 2, kLimit);
    return delay;
}

}  // namespace game
