#pragma once

#include <chrono>

namespace game {

// How long an ad unit waits before it asks again after a failed load: 1 s, doubling after
// each further failure up to 60 s, back to 1 s after a load succeeds. An offline device would
// otherwise have the SDK fail and retry in a tight loop. Not thread-safe: the unit guards it.
class RetryBackoff {
public:
    static constexpr std::chrono::milliseconds kFirst{1000};
    static constexpr std::chrono::milliseconds kLimit{60000};

    // The delay before the next attempt; the one after it is twice as long, up to the limit.
    std::chrono::milliseconds Next();
    void Reset() { next_ = kFirst; }

private:
    std::chrono::milliseconds next_ = kFirst;
};

}  // namespace game
