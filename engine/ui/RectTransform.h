#pragma once

#include <array>

#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

// The transform of an interface object: a rectangle placed by anchors in its parent's
// rectangle.
//
// World space is the reference canvas: 1920 x 1080 units, origin at its lower-left corner, y up
// (Screen maps it onto the window). A rect transform's own space has its pivot at the origin.
//
// The anchors are normalised points of the parent's rect; the pivot, a normalised point of this
// rect, sits at anchoredPosition from the anchor reference point (the anchors' point at the
// pivot's proportions), and the rect is (anchorMax - anchorMin) of the parent's size plus
// sizeDelta. A parent that is not a rect transform counts as a reference-canvas-sized rect
// centred on it, and a root object is anchored in the canvas itself. An object that carries a
// Canvas with no Canvas above it is a screen canvas: it fills the reference canvas whatever its
// own fields say and ignores the transforms above it.
//
// The position is kept twice, as anchoredPosition and as the inherited localPosition, and the
// two follow each other: SetAnchoredPosition moves localPosition at once; code that writes
// localPosition (a plain field) moves anchoredPosition from the next read of the rect
// transform; a parent's rect that changes size moves localPosition so that the anchors hold.
// Content gives anchoredPosition only (localPosition is not part of a rect transform's
// description), so loaded and cloned objects take their place from their anchors.
//
// Rotations about x and y are drawn as seen by the orthographic camera (a turn of 180 degrees
// about y mirrors the rect), and a rect turned away from the camera faces away: tap receivers
// can ignore it.
class RectTransform : public Transform {
public:
    static constexpr float kCanvasWidth = 1920;
    static constexpr float kCanvasHeight = 1080;
    static constexpr Rect kCanvasRect{0, 0, kCanvasWidth, kCanvasHeight};
    // The rect of a screen canvas, and of a parent without a rect transform, in its own space.
    static constexpr Rect kCenteredCanvasRect{-kCanvasWidth / 2, -kCanvasHeight / 2, kCanvasWidth,
                                              kCanvasHeight};

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    RectTransform() { rect_ = true; }

    // The object's rect transform, or null when it has a plain transform.
    static RectTransform* Of(const GameObject* object);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // The rect in this object's own space.
    Rect rect() const;
    // World corners: lower left, upper left, upper right, lower right.
    std::array<Vec2, 4> GetWorldCorners() const;
    // The rect this one is anchored in, in the parent's space.
    Rect parentRect() const;
    bool isScreenCanvas() const;

    Affine2D LocalMatrix() const override;

    // Where the rect lands given its parent's rect, for walks over a hierarchy that carry the
    // parent's rect down instead of looking it up for every object.
    struct Placement {
        Affine2D local;  // this space -> the parent's space (a screen canvas: -> the world)
        Rect rect;
        float facing;  // > 0 while its own rotation leaves the front towards the camera
    };
    Placement PlaceIn(const Rect& parentRect, bool screenCanvas) const;
    // What PlaceIn does to the rect transform (not a screen canvas) and the rect, without
    // working out its map.
    Rect KeepInStep(const Rect& parentRect) const;

    static void Describe(TypeBuilder<RectTransform>& t);

protected:
    // The product of every LocalMatrix up the chain, with each ancestor's rect worked out
    // once instead of again for every transform below it; kept with this one's local map
    // and rect.
    Affine2D WorkOutWorldMap(bool keep) const override;
    Affine2D CarryUp(const Affine2D& below, bool keep) const override;
    bool RefreshLocalKey() const override;

private:
    // Calls `use` with the local map of this transform and of each one above it in turn, as
    // each one's LocalMatrix gives it; returns this one's rect. With `keep`, the stamps up the
    // chain are up to date (see WorldMapKept), and rect transforms on it keep where they
    // landed for the next walk through them.
    template <class Use>
    Rect ForEachLocalUp(bool keep, Use&& use) const;
    Rect RectIn(const Rect& parentRect) const;
    // rect() and parentRect() without looking at what is kept.
    Rect RectAfresh() const;
    Rect ParentRectAfresh() const;
    Vec2 AnchorReference(const Rect& parentRect) const;
    // Brings localPosition and anchoredPosition in step and returns the local position;
    // `changed` is false when they were in step already and nothing was written.
    Vec2 Resolve(const Rect& parentRect, bool& changed) const;
    void Remember(Vec2 local, Vec2 reference) const;
    // PlaceIn for a rect transform that is not a screen canvas, telling as Resolve does.
    Placement Place(const Rect& parentRect, bool& changed) const;

    Vec2 anchoredPosition_;
    // What the last Resolve left (both positions start at zero), to tell which of the two
    // positions was written since.
    mutable Vec2 resolvedLocal_;
    mutable Vec2 resolvedAnchored_;
    mutable Vec2 resolvedReference_;
    mutable bool resolved_ = false;

    // Counts the calls of Remember: what the last Resolve left changes only through it.
    mutable std::uint64_t remembered_ = 0;

    struct RectKey {
        Vec2 anchorMin, anchorMax, sizeDelta, pivot, anchored;
        std::uint64_t remembered;
    };
    mutable RectKey rectKey_{};
    // Kept with the world map, and valid with it.
    mutable Affine2D keptLocal_;
    mutable Rect keptRect_;
    // Its local map and rect as the last keeping walk through it found them: they stand while
    // no transform at or above it takes a newer stamp and the hierarchy stands, so that a
    // walk from a moving child works out only what moved.
    struct Placed {
        Affine2D local;
        Rect rect;
        std::uint64_t newestUp = 0;  // the newest stamp at or above it then
        std::uint64_t epoch = 0;
    };
    mutable Placed placed_;
    // Whether its object carries a canvas and whether that makes a screen canvas of it, as
    // of the hierarchy epoch they were found in.
    void FindCanvases() const;
    bool hasCanvas() const {
        if (canvasEpoch_ != hierarchyEpoch()) FindCanvases();
        return hasCanvas_;
    }
    mutable std::uint64_t canvasEpoch_ = 0;
    mutable bool hasCanvas_ = false;
    mutable bool screenCanvas_ = false;
};

}  // namespace engine
