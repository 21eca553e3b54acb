/*
 * Turns events queued by the host into pointer and key state for one frame. The Feed methods only
 * append to a queue; the instance queries call Sample first, which runs TakeFrame once per frame
 * number, then read the flags it left. An event that must wait stays at the front of its queue for
 * a later frame. The static functions forward to the current world's instance.
 */
#include "engine/platform/Input.h"

#include <memory>

namespace engine {

Input& Input::AddTo(World& world) { return *world.Add(std::make_unique<Input>(world)); }

namespace {
using Kind = Input::PointerAction::Kind;
}  // namespace

void Input::FeedPointerDown(Vec2 p) {
    pointerQueue_.push_back({Kind::Down, p});
}
void Input::FeedPointerMove(Vec2 p) {
    pointerQueue_.push_back({Kind::Move, p});
}
void Input::FeedPointerUp(Vec2 p) {
    pointerQueue_.push_back({Kind::Up, p});
}
void Input::FeedKeyDown(KeyCode key) {
    keyQueue_.push_back({key, true});
}
void Input::FeedKeyUp(KeyCode key) {
    keyQueue_.push_back({key, false});
}

void Input::TakeFrame() {
    sampledFrame_ = world_.time().frameCount;
    TakePointerActions();
    TakeKeyEvents();
}

void Input::TakePointerActions() {
    frameActions_.clear();
    // The held state and the position carry over from the last frame; only the edge flags start
    // afresh.
    down_ = up_ = false;
    bool changed = false;
    while (!pointerQueue_.empty()) {
        PointerAction e = pointerQueue_.front();
        const bool press = e.kind == Kind::Down && !held_;
        const bool release = e.kind == Kind::Up && held_;
        // Tested before the pop, so the event stays queued. Down, Up, Down fed between two frames
        // are spread over three: press, release, press.
        if ((press || release) && changed) break;  // the next frame's change
        pointerQueue_.pop_front();
        position_ = e.position;
        if (press || release) {
            changed = true;
            held_ = press;
            down_ = press;
            up_ = release;
        } else {
            // Relabelled so that Down and Up strictly alternate for readers of the action list.
            e.kind = Kind::Move;  // a repeated press or a stray release
        }
        frameActions_.push_back(e);
    }
}

void Input::TakeKeyEvents() {
    bool changed[kKeyCount] = {};
    for (KeyState& k : keys_) k.down = k.up = false;
    while (!keyQueue_.empty()) {
        const KeyEvent e = keyQueue_.front();
        const std::size_t i = IndexOf(e.key);
        KeyState& k = keys_[i];
        if (e.down == k.held) {  // no change: a repeat or a stray release
            keyQueue_.pop_front();
            continue;
        }
        // Stops the whole queue, not just this key, so later events cannot overtake the one that
        // waits.
        if (changed[i]) break;
        keyQueue_.pop_front();
        changed[i] = true;
        k.held = e.down;
        k.down = e.down;
        k.up = !e.down;
    }
}

// A code outside the table, negative ones included since the cast makes them huge, maps to slot 0,
// so indexing stays in bounds.
std::size_t Input::IndexOf(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kKeyCount ? i : 0;
}

bool Input::pointerDownThisFrame() {
    Sample();
    return down_;
}

bool Input::pointerHeld() {
    Sample();
    return held_;
}

bool Input::pointerUpThisFrame() {
    Sample();
    return up_;
}

Vec2 Input::pointerPosition() {
    Sample();
    return position_;
}

// The returned list is cleared and refilled by the first Sample of a later frame.
const std::vector<Input::PointerAction>& Input::pointerActions() {
    Sample();
    return frameActions_;
}

bool Input::keyDownThisFrame(KeyCode key) {
    Sample();
    return keys_[IndexOf(key)].down;
}

bool Input::keyHeld(KeyCode key) {
    Sample();
    return keys_[IndexOf(key)].held;
}

bool Input::keyUpThisFrame(KeyCode key) {
    Sample();
    return keys_[IndexOf(key)].up;
}

bool Input::GetMouseButtonDown(int button) {
    // For other buttons the world is not even looked up, so nothing is sampled.
    return button == 0 && Current().pointerDownThisFrame();
}

bool Input::GetMouseButton(int button) {
    return button == 0 && Current().pointerHeld();
}

bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Current().pointerUpThisFrame();
}

Vec2 Input::mousePosition() {
    return Current().pointerPosition();
}

bool Input::GetKeyDown(KeyCode key) {
    return Current().keyDownThisFrame(key);
}

bool Input::GetKey(KeyCode key) {
    return Current().keyHeld(key);
}

bool Input::GetKeyUp(KeyCode key) {
    return Current().keyUpThisFrame(key);
}

}  // namespace engine
