#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// One letter per frame for the pointer: D (down this frame), H (held), U (up this frame),
// - (none of them); ? for a state that cannot be.
std::string PointerState() {
    if (Input::GetMouseButtonDown(0)) return Input::GetMouseButton(0) ? "D" : "?";
    if (Input::GetMouseButtonUp(0)) return Input::GetMouseButton(0) ? "?" : "U";
    return Input::GetMouseButton(0) ? "H" : "-";
}

std::string BackState() {
    if (Input::GetKeyDown(KeyCode::Escape)) return Input::GetKey(KeyCode::Escape) ? "D" : "?";
    if (Input::GetKeyUp(KeyCode::Escape)) return Input::GetKey(KeyCode::Escape) ? "?" : "U";
    return Input::GetKey(KeyCode::Escape) ? "H" : "-";
}

// Runs one frame per entry of `feeds` after feeding that entry's events ('d', 'm', 'u' for
// pointer down, move, up; 'k', 'K' for Back down, up) and returns the states read after each.
std::string RunFrames(const std::vector<std::string>& feeds, std::string (*state)()) {
    TestWorld tw;
    Input& input = Input::For(tw.world());
    std::string seen;
    for (const std::string& feed : feeds) {
        for (char e : feed) {
            if (e == 'd') input.FeedPointerDown({10, 20});
            if (e == 'm') input.FeedPointerMove({30, 40});
            if (e == 'u') input.FeedPointerUp({50, 60});
            if (e == 'k') input.FeedKeyDown(KeyCode::Escape);
            if (e == 'K') input.FeedKeyUp(KeyCode::Escape);
        }
        tw.Frame();
        seen += state();
    }
    return seen;
}

struct StateCase {
    const char* name;
    std::vector<std::string> feeds;
    const char* states;
};

TEST(Input, PointerFrameByFrame) {
    const std::vector<StateCase> cases = {
        {"a tap over several frames", {"d", "", "", "u", ""}, "DHHU-"},
        {"a press and its release between two frames", {"du", "", ""}, "DU-"},
        {"moves do not press", {"m", "mm", ""}, "---"},
        {"a second press while held only moves", {"d", "d", "u"}, "DHU"},
        {"a release while up is ignored", {"u", "d", ""}, "-DH"},
        {"two taps queued at once", {"dudu", "", "", "", ""}, "DUDU-"},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunFrames(c.feeds, &PointerState), c.states);
    }
}

TEST(Input, BackKeyFrameByFrame) {
    const std::vector<StateCase> cases = {
        {"a press held for a while", {"k", "", "K", ""}, "DHU-"},
        {"a press and release between two frames", {"kK", ""}, "DU"},
        {"pointer events do not delay the key", {"dukK", ""}, "DU"},
        {"a key repeat is not a new press", {"k", "k", "K"}, "DHU"},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunFrames(c.feeds, &BackState), c.states);
    }
}

TEST(Input, OnlyTheFrameTakesEvents) {
    TestWorld tw;
    Input& input = Input::For(tw.world());
    input.FeedPointerDown({10, 20});
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "before the first frame nothing is taken";
    tw.Frame();
    input.FeedPointerUp({5, 6});
    // Read between frames: still the frame that ran, and the release waits for the next one.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
    EXPECT_EQ(input.pendingEvents(), 1u);
    tw.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(5, 6));
    EXPECT_FALSE(Input::GetMouseButtonDown(1)) << "only the primary pointer exists";
}

// Reads the pointer in the fixed step, which comes before the input step of the frame.
class FixedStepReader : public Component {
public:
    std::string seen;
    void FixedUpdate() override { seen += PointerState(); }
};

TEST(Input, CodeBeforeTheInputStepSeesTheSameFrame) {
    TestWorld tw{0.02};  // one fixed step per frame
    auto* reader = tw->CreateObject("Reader")->AddComponent<FixedStepReader>();
    Input& input = Input::For(tw.world());
    tw.Frame();  // Start
    reader->seen.clear();
    input.FeedPointerDown({1, 1});
    tw.Frame();
    input.FeedPointerUp({1, 1});
    tw.Frame();
    tw.Frame();
    EXPECT_EQ(reader->seen, "DU-");
}

TEST(Input, ActionsKeepTheirOrderAndPositions) {
    TestWorld tw;
    Input& input = Input::For(tw.world());
    input.FeedPointerMove({1, 1});
    input.FeedPointerDown({2, 2});
    input.FeedPointerMove({3, 3});
    input.FeedPointerUp({4, 4});
    tw.Frame();
    using Kind = Input::PointerAction::Kind;
    const auto& actions = input.pointerActions();
    ASSERT_EQ(actions.size(), 3u) << "the release waits for the next frame";
    EXPECT_EQ(actions[0].kind, Kind::Move);
    EXPECT_EQ(actions[1].kind, Kind::Down);
    EXPECT_EQ(actions[1].position, Vec2(2, 2));
    EXPECT_EQ(actions[2].kind, Kind::Move);
    tw.Frame();
    ASSERT_EQ(input.pointerActions().size(), 1u);
    EXPECT_EQ(input.pointerActions()[0].kind, Kind::Up);
    EXPECT_EQ(input.pointerActions()[0].position, Vec2(4, 4));
    tw.Frame();
    EXPECT_TRUE(input.pointerActions().empty());
}

}  // namespace
