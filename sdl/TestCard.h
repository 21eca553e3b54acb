#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sdlfront {

// What a full-screen test advertisement shows while it is up.
struct TestCard {
    std::string label;
    std::string closeHint = "Tap to close";
};

// How the front end learns about the ads layer's test card without knowing the ads code: the
// host passes in what the card on screen is (nothing while none is up) and how to close it.
// Both are called on the main thread, once or a few times a frame.
struct TestCardHooks {
    std::function<std::optional<TestCard>()> current;
    std::function<void()> close;

    std::optional<TestCard> Showing() const { return current ? current() : std::nullopt; }
    void Close() const {
        if (close) close();
    }
};

}  // namespace sdlfront
