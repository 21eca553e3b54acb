#pragma once

namespace game::ads::sdk {

// A banner's size in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;

    // The standard banner.
    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize LargeBanner() { return {320, 100}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    static constexpr AdSize Leaderboard() { return {728, 90}; }

    bool operator==(const AdSize&) const = default;
};

}  // namespace game::ads::sdk
