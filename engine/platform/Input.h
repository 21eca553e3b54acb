#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

// Keys the game reads. Escape is the Back key; a front end maps the Android back button to it.
enum class KeyCode : std::int32_t { Escape };

// The state of the primary pointer (a finger or the left mouse button) and of the keys, one
// world's worth. The host feeds events whenever it gets them; each frame takes its share of
// them in order, the first time anything asks during that frame (at the latest in the input
// step), so "down this frame" is true for exactly one frame.
//
// A frame takes at most one press or release of the pointer (and of each key): when a press
// and its release arrive between two frames, the press belongs to one frame and the release to
// the next, so the UI still sees a press and then a click, and code that polls sees the pointer
// held for a frame. Moves are taken freely. A press while already pressed, or a release while
// not pressed, only moves the pointer.
//
// Positions are screen pixels with the origin at the bottom-left corner and y pointing up (the
// host flips y when its window system counts from the top). Main thread only.
class Input : public EngineSystem {
public:
    SystemOrder order() const override { return SystemOrder::Input; }
    struct PointerAction {
        enum class Kind { Down, Move, Up };
        Kind kind;
        Vec2 position;  // screen pixels
    };

    explicit Input(World& world) : world_(world) {}

    // The world's input, added to it on first use. Game code asks for it every frame.
    static Input& For(World& world) {
        if (Input* input = world.Get<Input>()) return *input;
        return AddTo(world);
    }
    static Input& Current() { return For(World::Current()); }

    // ---- fed by the host (and by tests) ----
    void FeedPointerDown(Vec2 screenPosition);
    void FeedPointerMove(Vec2 screenPosition);
    void FeedPointerUp(Vec2 screenPosition);
    void FeedKeyDown(KeyCode key);
    void FeedKeyUp(KeyCode key);
    std::size_t pendingEvents() const { return pointerQueue_.size() + keyQueue_.size(); }

    // ---- this frame ----
    // Takes this frame's events from the queues; later calls in the same frame do nothing.
    void Sample() {
        if (world_.time().frameCount != sampledFrame_) TakeFrame();
    }
    bool pointerDownThisFrame();
    // Down after this frame's events (true in the frame of a press, false in that of a release).
    bool pointerHeld();
    bool pointerUpThisFrame();
    Vec2 pointerPosition();
    // This frame's pointer actions in the order they happened (the UI dispatches them).
    const std::vector<PointerAction>& pointerActions();
    bool keyDownThisFrame(KeyCode key);
    bool keyHeld(KeyCode key);
    bool keyUpThisFrame(KeyCode key);

    void ProcessInput() override { Sample(); }

    // ---- the current world's input, for game code ----
    // Button 0 is the primary pointer; other buttons are never pressed.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

private:
    static constexpr std::size_t kKeyCount = 1;
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    struct KeyState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    static Input& AddTo(World& world);
    void TakeFrame();
    void TakePointerActions();
    void TakeKeyEvents();
    static std::size_t IndexOf(KeyCode key);

    World& world_;
    std::deque<PointerAction> pointerQueue_;
    std::deque<KeyEvent> keyQueue_;
    std::int64_t sampledFrame_ = 0;  // frame 0 is "before the first frame": nothing is taken
    std::vector<PointerAction> frameActions_;
    Vec2 position_;
    bool held_ = false;  // after the events taken so far
    bool down_ = false;
    bool up_ = false;
    KeyState keys_[kKeyCount];
};

}  // namespace engine
