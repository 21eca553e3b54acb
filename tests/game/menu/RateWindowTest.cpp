// The rate prompt: the count of completed levels, the day-of-month rule, "Rateapp", and the
// stored "SessionDateTime" in the current culture.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Culture.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/app/AccountData.h"
#include "game/app/PreferenceKeys.h"
#include "game/menu/RateWindow.h"
#include "tests/game/menu/MenuLinksFixture.h"

namespace menu_test {
namespace {

using engine::DateTime;
using engine::PlayerPrefs;
using game::AccountData;
using game::RateWindow;
namespace PrefKeys = game::PrefKeys;

// Checks when the rate prompt offers itself, what it stores and which store page it opens. A call
// to CompleteLevel compares today's day of the month with that of the stored "SessionDateTime":
// equal days reset the count and hold the prompt back, otherwise the count grows and the fourth
// completion shows the window, stores the current time and starts again from zero. Once the player
// has rated, completions do nothing more. Tests that depend on the date call SetNow first, and
// MakePrompt leaves the newest window in the fixture's member.
class RateWindowTest : public MenuLinksTest {
protected:
    // The persistent prompt as the menu's content makes it: the window starts visible in the
    // editor and the prompt hides it.
    RateWindow* MakePrompt() {
        engine::GameObject* holder = tw->CreateObject("RateHolder");
        // Everything put under an inactive holder stays uncreated, which leaves time to set the
        // window and the links before the prompt first runs.
        holder->SetActive(false);
        engine::GameObject* root = tw->CreateObject("Rate");
        root->SetParent(holder);
        window = tw->CreateObject("Window", root);
        auto* prompt = root->AddComponent<RateWindow>();
        prompt->window = window;
        prompt->links = ShippedLinks();
        // Leaving the inactive holder makes the root active in the scene, so the prompt is created
        // here with its fields in place. It is then a root object, and ends up in the persistent
        // scene.
        root->SetParent(nullptr);
        holder->SetActive(true);
        return prompt;
    }

    void SetNow(DateTime now) {
        now_ = now;
        // The clock reads the member at the time of the call, so the prompt sees the date set
        // last.
        RateWindow::SetClock([this] { return now_; });
    }
    // Gives an empty text when the key is absent; the table test relies on this to treat "never
    // stored" and "stored empty" alike.
    std::string Stored() const { return PlayerPrefs::GetString(PrefKeys::SessionDateTime); }
    // Uses the current culture, the one in which the prompt writes its date, so the texts can be
    // compared directly.
    std::string Format(DateTime value) const {
        return engine::Application::currentCulture().Format(value);
    }

    engine::GameObject* window = nullptr;
    DateTime now_;
};

TEST_F(RateWindowTest, CompletionsAgainstTheDayOfTheMonthItLastShowed) {
    const DateTime march18(2024, 3, 18, 10, 30, 0);
    struct Case {
        const char* name;
        DateTime now;
        std::optional<std::string> stored;  // the "SessionDateTime" text, absent when empty
        int countBefore;
        std::vector<bool> results;  // one CompleteLevel() each
        int countAfter;
        // Whether this case shows the window, which is also when the current time gets stored.
        bool storesNow;
    };
    const std::string deFormat = engine::Culture::ForName("de-DE").Format(DateTime(2024, 3, 17));
    const std::string yesterday = Format(DateTime(2024, 3, 17, 22, 0, 0));
    const std::string earlierToday = Format(DateTime(2024, 3, 18, 8, 0, 0));
    // 18 February has the same day number as 18 March. Only that number is compared, so a prompt
    // shown a month ago holds this one back.
    const std::string lastMonth = Format(DateTime(2024, 2, 18, 12, 0, 0));
    const std::vector<bool> fourth = {false, false, false, true};
    // clang-format off
    const std::vector<Case> cases = {
        {"fresh install: the fourth completion shows it",
         march18, std::nullopt, 0, fourth, 0, true},
        {"a fifth completion is held back by the prompt just shown",
         march18, std::nullopt, 0, {false, false, false, true, false}, 0, true},
        {"count left from earlier in the run",
         march18, std::nullopt, 3, {true}, 0, true},
        {"shown yesterday: four again",
         march18, yesterday, 0, fourth, 0, true},
        {"shown earlier today: each completion resets the count",
         march18, earlierToday, 0, {false, false, false, false, false}, 0, false},
        {"today but the count was high",
         march18, earlierToday, 7, {false}, 0, false},
        {"the same day of an earlier month holds it back too",
         march18, lastMonth, 0, {false, false, false, false}, 0, false},
        {"absent just after midnight on the first",
         DateTime(2024, 3, 1, 0, 0, 30), std::nullopt, 0, fourth, 0, true},
        {"unreadable text counts as never shown",
         march18, std::string("not a date"), 0, fourth, 0, true},
        {"written in another culture counts as never shown",
         march18, deFormat, 0, fourth, 0, true},
        {"empty text counts as never shown",
         march18, std::string(), 0, fourth, 0, true},
    };
    // clang-format on
    RateWindow* prompt = MakePrompt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.store.DeleteAll();
        // The store and the account data are reset together, so that neither a stored nor a
        // remembered count reaches the next case.
        AccountData::ResetForNewRun();
        SetNow(c.now);
        if (c.stored) PlayerPrefs::SetString(PrefKeys::SessionDateTime, *c.stored);
        // With an argument this sets the count; without one, as further down, it reads it.
        AccountData::CompletedLevelsInSession(c.countBefore);
        // One prompt serves the whole table, and its window may still be open from the previous
        // case. Hiding it makes the visibility check speak for this case alone.
        prompt->Close();

        std::vector<bool> results;
        for (std::size_t i = 0; i < c.results.size(); ++i)
            results.push_back(prompt->CompleteLevel());
        EXPECT_EQ(results, c.results);
        // In the case with five completions the last returns false, yet the window opened by the
        // fourth is still visible, so the check follows the case as a whole and not the last
        // result.
        EXPECT_EQ(window->activeSelf(), c.storesNow) << "shown exactly when it said so";
        EXPECT_EQ(AccountData::CompletedLevelsInSession(), c.countAfter);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::CompletedLevelsInSession), c.countAfter)
            << "the count is a stored preference";
        if (c.storesNow) {
            EXPECT_EQ(Stored(), Format(c.now));
        } else {
            // A held-back prompt must leave the stored date untouched, including its absence.
            EXPECT_EQ(Stored(), c.stored.value_or(""));
        }
    }
}

TEST_F(RateWindowTest, ShowingHidesUntilShownThenCloses) {
    SetNow(DateTime(2024, 3, 18, 10, 0, 0));
    RateWindow* prompt = MakePrompt();
    EXPECT_FALSE(window->activeSelf()) << "hidden when created";
    EXPECT_EQ(RateWindow::Instance.get(), prompt);
    EXPECT_EQ(prompt->gameObject()->scene(), &tw->persistentScene());

    for (int i = 0; i < 3; ++i) EXPECT_FALSE(prompt->CompleteLevel());
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(prompt->CompleteLevel());
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(prompt->sessionDateTime(), DateTime(2024, 3, 18, 10, 0, 0));
    prompt->Close();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(Opened().empty()) << "closing opens nothing";
}

TEST_F(RateWindowTest, WithADelayThePromptWaitsOutTheCelebrationAndShowsOnce) {
    RateWindow* prompt = MakePrompt();
    prompt->showDelay = 4;
    prompt->Show();
    prompt->Show();  // asked twice while waiting: still one prompt
    EXPECT_TRUE(prompt->isPending());
    // 3.9 seconds is just short of the delay of 4, and the further 0.2 makes 4.1, just past it.
    tw.Advance(3.9);
    EXPECT_FALSE(window->activeSelf()) << "not over the applause";
    tw.Advance(0.2);
    EXPECT_TRUE(window->activeSelf());
    EXPECT_FALSE(prompt->isPending());
    prompt->Close();
    // Five seconds is longer than the delay, so a second prompt left over from the repeated Show
    // would have opened by now.
    tw.Advance(5);
    EXPECT_FALSE(window->activeSelf()) << "shown once";
}

TEST_F(RateWindowTest, LogsTheDaysItCompares) {
    SetNow(DateTime(2024, 3, 18, 10, 0, 0));
    PlayerPrefs::SetString(PrefKeys::SessionDateTime, Format(DateTime(2024, 3, 17, 9, 0, 0)));
    RateWindow* prompt = MakePrompt();
    // Drops whatever was logged while the prompt was created, since the comparison below is with
    // the complete log.
    tw.log().Clear();
    prompt->CompleteLevel();
    // Today's day comes first, then the day last shown. One completion is enough to log them, so
    // the days are compared at each completion and not only at the fourth.
    EXPECT_EQ(tw.log().Texts(), (std::vector<std::string>{"TryShow", "18 | 17"}));

    // Absent: one day and one minute before now.
    run.store.DeleteAll();
    SetNow(DateTime(2024, 3, 1, 0, 0, 30));
    tw.log().Clear();
    prompt->TryShow();
    EXPECT_EQ(tw.log().Texts(), (std::vector<std::string>{"TryShow", "1 | 28"}));
    // With nothing stored, the last showing is taken as a day and a minute ago. From 00:00:30 on 1
    // March 2024 one day back is 29 February, a leap day, and one minute more lands at 23:59:30 on
    // the 28th. The day number therefore differs from today's and does not hold the prompt back.
    EXPECT_EQ(prompt->sessionDateTime(), DateTime(2024, 2, 28, 23, 59, 30));
}

TEST_F(RateWindowTest, AfterRatingItNeverOffersAgainAndSaysNothing) {
    SetNow(DateTime(2024, 3, 18, 10, 0, 0));
    RateWindow* prompt = MakePrompt();
    for (int i = 0; i < 4; ++i) prompt->CompleteLevel();
    ASSERT_TRUE(window->activeSelf());
    prompt->Rate();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::RateApp), 1);
    EXPECT_EQ(Opened(), std::vector<std::string>{ShippedLinks()->rateAndroid});

    tw.log().Clear();
    const std::string stored = Stored();
    // These days all differ from the stored 18th and five completions exceed the four needed, so
    // without the rated mark the prompt would return.
    for (int day = 19; day <= 28; ++day) {
        SetNow(DateTime(2024, 3, day, 10, 0, 0));
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(prompt->CompleteLevel()) << "day " << day;
    }
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(tw.log().Texts().empty()) << ::testing::PrintToString(tw.log().Texts());
    EXPECT_EQ(Stored(), stored);
    // The one page is that opened by Rate above.
    EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(RateWindowTest, RatingOpensTheStorePageOfThePlatform) {
    const auto links = ShippedLinks();
    struct Case {
        engine::RuntimePlatform platform;
        std::string page;
    };
    // The Mac shares the iOS page; the other desktop platforms go to the Android one.
    const std::vector<Case> cases = {
        {engine::RuntimePlatform::Android, links->rateAndroid},
        {engine::RuntimePlatform::IPhonePlayer, links->rateIos},
        {engine::RuntimePlatform::OSXPlayer, links->rateIos},
        {engine::RuntimePlatform::LinuxPlayer, links->rateAndroid},
        {engine::RuntimePlatform::WindowsPlayer, links->rateAndroid},
    };
    RateWindow* prompt = MakePrompt();
    for (const Case& c : cases) {
        engine::Application::SetPlatform(c.platform);
        // The previous pass marked the application as rated, so the mark is cleared before the
        // next.
        PlayerPrefs::SetInt(PrefKeys::RateApp, 0);
        // Opened() keeps growing over the loop, so each pass checks for exactly one more entry
        // before looking at the last.
        const std::size_t before = Opened().size();
        prompt->Rate();
        ASSERT_EQ(Opened().size(), before + 1) << static_cast<int>(c.platform);
        EXPECT_EQ(Opened().back(), c.page) << static_cast<int>(c.platform);
    }
    // If both addresses were equal, the table could not tell a right choice from a wrong one.
    EXPECT_NE(links->rateAndroid, links->rateIos);
}

TEST_F(RateWindowTest, RatingWithoutLinksSaysWhatIsMissing) {
    RateWindow* prompt = MakePrompt();
    prompt->links = nullptr;
    prompt->Show();
    prompt->Rate();
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(tw.log().Contains("RateWindow.Rate: no link to open"));
    // The missing link is logged, but the window closes all the same, so the player is not left
    // with a prompt that does not respond.
    EXPECT_FALSE(window->activeSelf());
}

TEST_F(RateWindowTest, ALaterCopyRemovesItselfAndTheFirstStays) {
    RateWindow* first = MakePrompt();
    // The second MakePrompt overwrites the window member, so the first window is remembered here.
    engine::GameObject* firstWindow = window;
    RateWindow* second = MakePrompt();
    EXPECT_EQ(RateWindow::Instance.get(), first);
    // Taken before the frame in which the copy disappears; afterwards the raw pointer to it must
    // not be used.
    engine::Ref<engine::GameObject> secondObject = second->gameObject();
    tw.Frame();
    EXPECT_FALSE(secondObject) << "the copy is destroyed";
    EXPECT_EQ(RateWindow::Instance.get(), first);
    EXPECT_FALSE(firstWindow->activeSelf());

    // Once the first is gone, a new prompt takes its place.
    tw->Destroy(first->gameObject());
    tw.Frame();
    EXPECT_FALSE(RateWindow::Instance);
    RateWindow* third = MakePrompt();
    EXPECT_EQ(RateWindow::Instance.get(), third);
}

}  // namespace
}  // namespace menu_test
