/*
 * Checks the one-line text that tracing writes and the events the engine sends to it. The first
 * tests build lines directly through TraceText and compare exact strings, since a trace must read
 * back without ambiguity. The next one covers how a channel finds its recorder while that recorder
 * lives. The scene tests then drive a small world, where requests and object switches leave lines
 * at once and completed loads leave theirs after a frame. Taking the recorded lines empties the
 * recorder, so each comparison covers only what happened since the last take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"
#include "tests/support/TraceRecorder.h"

using namespace engine;
using testing_support::TestWorld;
using testing_support::TraceRecorder;
using Lines = std::vector<std::string>;

namespace {

std::string Escaped(std::string_view value) {
    std::string out;
    TraceText::AppendEscaped(out, value);
    return out;
}

TEST(TraceTextTest, ValuesStayOnOneLineAndReadBackUnambiguously) {
    // The nul case passes its length, 9, because a string built from the bare literal would end at
    // the embedded zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {"Canvas/Level/Cow", "Canvas/Level/Cow"},
        {"Поймал", "Поймал"},  // the game's Cyrillic names stay readable
        {"", "\"\""},
        {"Item 1", "\"Item 1\""},
        {"a=b", "\"a=b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"two\nlines\r\tx", "\"two\\nlines\\r\\tx\""},
        {std::string("nul\0bell\x07", 9), "\"nul\\x00bell\\x07\""},
        {"del\x7f", "\"del\\x7f\""},
        {"line\u2028sep", "\"line\\u2028sep\""},
        {"c1\u0085", "\"c1\\u0085\""},
        // Bytes that are not UTF-8: a stray continuation, a cut sequence, an overlong '/',
        // a surrogate.
        {"x\x80y", "\"x\\x80y\""},
        {"cut\xd0", "\"cut\\xd0\""},
        {"\xc0\xaf", "\"\\xc0\\xaf\""},
        {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(Escaped(value), expected) << value;
}

TEST(TraceTextTest, ALongValueIsCutOnACharacterBoundaryWithTheBytesLeftOut) {
    // 79 ASCII bytes and then a two-byte letter that would straddle the limit of 80.
    const std::string value = std::string(79, 'a') + "ж" + std::string(20, 'b');
    // The value has 79 + 2 + 20 = 101 bytes; 79 are kept, so 22 are reported. The cut alone brings
    // the quotes, as 80 plain letters stay bare.
    EXPECT_EQ(Escaped(value), "\"" + std::string(79, 'a') + "\"...(+22 bytes)");
    EXPECT_EQ(Escaped(std::string(80, 'a')), std::string(80, 'a')) << "at the limit: whole";
}

TEST(TraceTextTest, NumbersAreShortAndExact) {
    EXPECT_EQ(TraceText("int").Int("CompleteLevel1", 1).Word("durable").str(),
              "int CompleteLevel1=1 durable");
    // The shortest digits that identify the float are expected, not its widened value 0.699999988;
    // negative zero keeps its sign.
    EXPECT_EQ(TraceText("f").Float("v", 0.7f).Float("w", 1.0f).Float("x", -0.0f).str(),
              "f v=0.7 w=1 x=-0");
    EXPECT_EQ(TraceText("f").Float("tiny", 1e-7f).str(), "f tiny=1e-07");
    // Rounding to three places hides float noise in the product, and trailing zeros go: 0.280
    // becomes 0.28.
    EXPECT_EQ(TraceText("d").Decimal("a", 0.7f * 0.4f, 3).Decimal("b", 1.0, 3).str(),
              "d a=0.28 b=1");
    // Rounds to zero at three places and, unlike Float, drops the minus sign.
    EXPECT_EQ(TraceText("d").Decimal("c", -0.0001, 3).str(), "d c=0");
    // Finite as a double, but far past the float range of about 3.4e38.
    EXPECT_EQ(TraceText("d").Decimal("huge", 1e300, 3).str(), "d huge=inf");
    EXPECT_EQ(TraceText("b").Bool("Walk", true).Bool("Run", false).str(), "b Walk=true Run=false");
    EXPECT_EQ(TraceText("k").Field("odd key", "v").str(), "k \"odd key\"=v");
}

TEST(TraceTest, ChannelsAreRoutedOnTheirOwnAndAScopeTurnsThemOff) {
    EXPECT_EQ(TraceChannelNamed("anim"), TraceChannel::Anim);
    EXPECT_EQ(TraceChannelNamed("Anim"), std::nullopt);
    for (int i = 0; i < kTraceChannelCount; ++i) {
        const auto channel = static_cast<TraceChannel>(i);
        EXPECT_EQ(TraceChannelNamed(TraceChannelName(channel)), channel);
    }
    {
        TraceRecorder sound(TraceBit(TraceChannel::Sound));
        TraceRecorder prefs(TraceBit(TraceChannel::Prefs) | TraceBit(TraceChannel::Scene));
        EXPECT_EQ(Trace::To(TraceChannel::Sound), &sound);
        EXPECT_EQ(Trace::To(TraceChannel::Prefs), &prefs);
        EXPECT_EQ(Trace::To(TraceChannel::Scene), &prefs);
        EXPECT_EQ(Trace::To(TraceChannel::Anim), nullptr);
    }
    // Both recorders are destroyed by now, so a channel still routed would point at a dead stack
    // object.
    for (int i = 0; i < kTraceChannelCount; ++i)
        EXPECT_EQ(Trace::To(static_cast<TraceChannel>(i)), nullptr);
}

class SceneTraceTest : public ::testing::Test {
protected:
    TestWorld tw;
    // Declared after the world, so it starts recording once the world is built and is destroyed
    // before it.
    TraceRecorder trace{TraceBit(TraceChannel::Scene)};

    void SetUp() override {
        // Catalog position is the scene's index, so Level1 is 1; a builder's result decides
        // between "complete" and "incomplete".
        tw->SetCatalog({
            {"Menu", [](World& w) { return w.CreateObject("Menu Root") != nullptr; }},
            {"Level1", [](World& w) {
                 // Built inactive by the loader: not a switch made by the game.
                 w.CreateObject("Popup")->SetActive(false);
                 return false;
             }},
        });
    }
};

TEST_F(SceneTraceTest, RequestsAndCompletedLoadsAreTracedRefusedOnesToo) {
    tw->LoadScene("Menu");
    // The catalog holds only indices 0 and 1, so the refused request is traced by its number,
    // having no name to show.
    tw->LoadScene(7);
    tw->LoadScene("Level9");
    EXPECT_EQ(trace.Take(), (Lines{"scene request Menu", "scene request 7 refused",
                                   "scene request Level9 refused"}));
    tw.Frame();
    EXPECT_EQ(trace.Take(), Lines{"scene loaded Menu complete"});

    tw->LoadScene(1);
    {
        // The scene's build reports that it did not load completely.
        engine::LogCapture quiet;
        tw.Frame();
    }
    EXPECT_EQ(trace.Take(), (Lines{"scene request Level1", "scene loaded Level1 incomplete"}));
}

TEST_F(SceneTraceTest, OnlyRealSwitchesOfObjectsAreTraced) {
    tw->LoadScene("Level1");
    {
        engine::LogCapture quiet;
        tw.Frame();
    }
    // Drops the request and load lines, leaving only the switches below.
    trace.Take();
    GameObject* popup = tw->activeScene().root(0);
    GameObject* child = tw->CreateObject("Star 1", popup);
    popup->SetActive(true);
    // Already active, so no line: four calls give three lines. The child that became active along
    // with its parent gets none either.
    popup->SetActive(true);
    child->SetActive(false);
    popup->SetActive(false);
    EXPECT_EQ(trace.Take(),
              (Lines{"scene activate Popup", "scene deactivate \"Popup/Star 1\"",
                     "scene deactivate Popup"}));
}

}  // namespace
