#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;
class Input;

// The interface layer of a world: where every graphic lands on the canvas, in drawing order,
// and the pointer's presses, drags and clicks in the input step of each frame.
//
// Drawing and tap order: by the sorting order of the graphic's canvas (see Canvas), then by
// hierarchy order, parents before children and earlier siblings before later ones (the active
// scene before the persistent one). A tap goes to the frontmost graphic under the pointer that
// is a raycast target, is not under a canvas group that lets taps through, and is not facing
// away under a tap receiver that ignores such graphics; inactive objects and disabled graphics
// are neither drawn nor hit. Rotation and scale count; alpha does not.
//
// The event then goes to the nearest handler (see PointerHandlers.h) at or above the object
// hit. A press goes to the pointer-down handler there (or the click handler when there is
// none); the release goes to whatever was pressed; a click happens when the pointer comes up
// over the same click handler it went down over.
class UiSystem : public EngineSystem {
public:
    SystemOrder order() const override { return SystemOrder::Ui; }
    // One drawn graphic.
    struct Element {
        Graphic* graphic = nullptr;  // valid until the end of the frame
        Affine2D toWorld;            // the graphic's own space -> world (canvas) space
        Affine2D toLocal;            // world -> own space, for hittable elements only
        Rect rect;             // in its own space
        Rect bounds;           // around it, in world space
        float groupAlpha = 1;  // the canvas groups above, multiplied
        std::int32_t sortingOrder = 0;
        bool facesAway = false;  // turned about x or y so that its back is seen
        bool hittable = false;
    };

    // Also adds the world's Input if it has none.
    explicit UiSystem(World& world);
    // The world's UI system, added (with its Input) on first use.
    static UiSystem& Of(World& world);

    // The window size in pixels (see Screen). A size below one pixel is refused with an error.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // Walks the scenes and lists every drawn graphic, back to front. The list holds until
    // objects change; each frame's input takes a fresh one, and a renderer takes its own.
    const std::vector<Element>& Refresh();
    // The same walk listing only the hittable elements, in the same order: all a hit test
    // needs, for less work (the pointer's input and the automatic players use it).
    const std::vector<Element>& RefreshHits();
    // The last walk's list: every drawn graphic after Refresh, the hittable ones after
    // RefreshHits (and after an input step that had a press or a release).
    const std::vector<Element>& elements() const { return elements_; }
    // The frontmost hittable element of the last walk under a canvas point, or null.
    // Points outside the canvas (in the bars beside it) hit nothing.
    const Element* HitTest(Vec2 canvasPoint) const;
    // RefreshHits, then the object of the graphic a tap at this canvas point would hit, or null.
    GameObject* Raycast(Vec2 canvasPoint);

    void ProcessInput() override;

private:
    struct Context;
    enum Kind : std::uint8_t { kOther, kCanvas, kGroup, kReceiver, kGraphic, kRect };

    const std::vector<Element>& Walk(bool hitsOnly);
    // An active object that is not being destroyed, and what is under it.
    void Visit(GameObject& object, const Context& above);
    void AddElement(Graphic& graphic, const Context& here);
    // What a walk does below an object where nothing can be listed: each rect transform
    // brought in step in the rect it anchors in, as placing it does.
    void KeepInStepBelow(const GameObject& object, const Rect& rect);
    // A table by type slot: this runs for every component of every object on each walk.
    std::uint8_t KindOf(const Component& component) {
        const std::uint32_t slot = component.type().slot;
        if (slot < kinds_.size() && kinds_[slot] != kUnknownKind) [[likely]]
            return kinds_[slot];
        return LearnKind(component);
    }
    std::uint8_t LearnKind(const Component& component);
    void PointerDown(const PointerEvent& event);
    void PointerUp(const PointerEvent& event);
    void Drag(const PointerEvent& event);

    World& world_;
    Input& input_;
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    std::vector<Element> elements_;
    bool hitsOnly_ = false;  // the walk under way lists hittable elements only
    std::vector<Element> sorted_;                                  // reused by Refresh
    std::vector<std::pair<std::int32_t, std::uint32_t>> order_;    // reused by Refresh
    static constexpr std::uint8_t kUnknownKind = 0xff;
    std::vector<std::uint8_t> kinds_;  // by TypeInfo::slot
    Ref<GameObject> pressed_;      // got the press (a down or click handler)
    Ref<GameObject> clickTarget_;  // the click handler the pointer went down over
    Ref<GameObject> dragTarget_;
};

// Adds the UI system and the input state to a world (both also appear on first use).
void InstallUi(World& world);

}  // namespace engine
