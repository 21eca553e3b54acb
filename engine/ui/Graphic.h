#pragma once

#include "engine/anim/AlphaTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// Something drawn in an object's rect (an image, a text). With raycastTarget on it also
// catches taps in that rect. Graphics need a RectTransform; one on a plain transform is
// reported when it wakes and is neither drawn nor hit.
class Graphic : public Component, public AlphaTarget {
public:
    Color color = Color::White();

    // Clips fade a graphic through its colour's alpha.
    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The alpha to draw with: the colour's alpha times the canvas groups above.
    float EffectiveAlpha() const;

    void Awake() override;

protected:
    template <class T>
    static void DescribeGraphic(TypeBuilder<T>& t) {
        t.Field("color", &Graphic::color);
        t.Field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace engine
