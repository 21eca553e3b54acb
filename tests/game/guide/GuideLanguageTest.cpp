#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/game/guide/GuideTestKit.h"

namespace guide_test {
namespace {

using engine::AudioEvent;

struct LanguageCase {
    GameLanguage language;
    const char* code;  // of the clip sets it speaks from
    int greetings;     // the size of that greeting set in MakeGuide
    const char* wayCode;
    const char* group;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.code; }

class GuideLanguageTest : public GuideFixture,
                          public ::testing::WithParamInterface<LanguageCase> {};

// The sets are of different sizes, so an index drawn for the wrong set would miss clips or
// run past the end of the chosen one.
TEST_P(GuideLanguageTest, EachRoutineSpeaksFromTheLanguagesSetThroughItsGroup) {
    const LanguageCase& c = GetParam();
    SetLanguage(c.language);
    std::vector<PomsyGameController*> guides;
    for (int i = 0; i < 24; ++i) {
        guides.push_back(MakeGuide("Guide" + std::to_string(i)));
        guides.back()->waitSeconds = 1000;
    }
    tw.Frame();
    tw.Advance(1);

    std::set<std::string> greetings;
    for (const AudioEvent& e : device().EventsOf(AudioEvent::Kind::OneShot)) {
        greetings.insert(e.clip);
        EXPECT_EQ(e.group, std::string("Mixer/") + c.group) << e.clip;
    }
    std::set<std::string> wanted;
    for (int i = 0; i < c.greetings; ++i)
        wanted.insert(std::string("hello_") + c.code + "_" + std::to_string(i));
    EXPECT_EQ(greetings, wanted);

    device().ClearEvents();
    PomsyGameController* g = guides.front();
    g->PlayWayPomsy(false);
    tw.Advance(1);
    EXPECT_EQ(Spoken(), std::vector<std::string>{std::string("way_") + c.wayCode + "_0 -> Mixer/" +
                                                 c.group});

    device().ClearEvents();
    g->waitSeconds = 0.25f;
    ASSERT_TRUE(RunUntil([&] { return whatFigure->activeSelf(); }));
    g->waitSeconds = 1000;
    tw.Advance(1);
    EXPECT_EQ(Spoken(), std::vector<std::string>{std::string("what_") + c.code + "_0 -> Mixer/" +
                                                 c.group});
}

// None (only ever read back from a stored value): the greeting says nothing, the idle prompt
// speaks English, the progress prompt takes the base set.
INSTANTIATE_TEST_SUITE_P(
    Languages, GuideLanguageTest,
    ::testing::Values(LanguageCase{GameLanguage::English, "en", 1, "en", "English"},
                      LanguageCase{GameLanguage::Russian, "ru", 3, "ru", "Russian"},
                      LanguageCase{GameLanguage::Spanish, "es", 4, "es", "Spanish"},
                      LanguageCase{GameLanguage::Italian, "it", 2, "it", "Italian"},
                      LanguageCase{GameLanguage::Chinese, "zh", 5, "zh", "English"},
                      LanguageCase{GameLanguage::German, "de", 3, "de", "English"},
                      LanguageCase{GameLanguage::None, "en", 0, "ru", "English"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) {
        return std::string(info.param.code) + "_" + std::to_string(info.index);
    });

class GuideLanguageChange : public GuideFixture {};

TEST_F(GuideLanguageChange, APlayingClipGoesOnAndTheNextComesFromTheNewLanguage) {
    SetLanguage(GameLanguage::English);
    guide = MakeGuide();
    guide->waitSeconds = 1000;
    tw.Frame();
    tw.Advance(1.5);  // the English greeting is being spoken
    SetLanguage(GameLanguage::Spanish);
    EXPECT_EQ(guide->source->outputAudioMixerGroup()->Path(), "Mixer/Spanish");
    tw.Advance(4);
    EXPECT_TRUE(device().EventsOf(AudioEvent::Kind::Stop).empty());
    EXPECT_EQ(device().EventsOf(AudioEvent::Kind::End, "hello_en_0").size(), 1u);

    guide->PlayWayPomsy(false);
    tw.Advance(1);
    EXPECT_EQ(Spoken(), (std::vector<std::string>{"hello_en_0 -> Mixer/English",
                                                  "way_es_0 -> Mixer/Spanish"}));
}

// No language read yet: the greeting figure shows for a second, hides at once without a word,
// and is gone a second later.
TEST_F(GuideLanguageChange, WithNoLanguageTheGreetingSaysNothingAndHides) {
    SetLanguage(GameLanguage::None);
    guide = MakeGuide();
    guide->waitSeconds = 1000;
    tw.Frame();
    tw.Advance(0.9);
    EXPECT_TRUE(helloFigure->activeSelf());
    tw.Advance(1.2);
    EXPECT_FALSE(helloFigure->activeSelf());
    EXPECT_TRUE(Spoken().empty());
    EXPECT_FALSE(guide->currentIEnum);
}

// A language number the game does not know: the greeting and the idle prompt stop with an
// error where they would speak, their figure left up until the next request replaces it; the
// progress prompt still speaks, from the base set.
TEST_F(GuideLanguageChange, AnUnknownLanguageStopsTheGreetingButNotTheProgressPrompt) {
    SetLanguage(static_cast<GameLanguage>(42));
    guide = MakeGuide();
    guide->waitSeconds = 1000;
    tw.Frame();
    tw.Advance(10);
    EXPECT_TRUE(tw.log().Contains("value 42")) << "the error names the language";
    EXPECT_TRUE(helloFigure->activeSelf());
    EXPECT_TRUE(guide->currentIEnum);
    EXPECT_TRUE(Spoken().empty());

    guide->PlayWayPomsy(false);
    EXPECT_FALSE(helloFigure->activeSelf());
    tw.Advance(5);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"way_ru_0 -> Mixer/English"});
    EXPECT_FALSE(wayFigure->activeSelf());
    EXPECT_FALSE(guide->currentIEnum);
}

}  // namespace
}  // namespace guide_test
