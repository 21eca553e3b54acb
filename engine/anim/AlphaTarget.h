#pragma once

namespace engine {

// Something whose opacity clips may animate (an image's colour alpha, a canvas group's alpha).
// The animation layer knows only this interface, so it needs nothing of the UI layer; UI
// components implement it next to their own fields.
class AlphaTarget {
public:
    virtual float GetAlpha() const = 0;
    // Called with a value in [0, 1].
    virtual void SetAlpha(float alpha) = 0;

protected:
    ~AlphaTarget() = default;
};

}  // namespace engine
