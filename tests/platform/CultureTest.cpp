/*
 * Checks that a Culture turns a DateTime into its short date and time text and reads that text
 * back. The tests cover exact output for chosen cultures, a round trip through Format and
 * TryParse, the leeway in digit counts, and text that has to be refused. Each Culture comes from
 * ForName or Invariant, and TryParse reports through its return value while filling an output
 * argument, which a refusal must leave as it was.
 */
#include "engine/platform/Culture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Culture;
using engine::DateTime;

TEST(CultureTest, FormatsInEachCulturesShortForm) {
    // Day and month differ and have one digit each, so swapped fields and missing padding both
    // show; hour 13 tells a 24-hour clock from a 12-hour one.
    const DateTime afternoon(2024, 3, 7, 13, 5, 9);
    // Hour 0 is written as 12 AM, 00 or 0, depending on the culture.
    const DateTime midnight(2025, 12, 31, 0, 0, 0);
    struct Case {
        const char* culture;
        const char* name;
        const char* afternoon;
        const char* midnight;
    };
    // The name is normalised, so "en_gb" comes back as "en-GB". The form may follow the language
    // alone, as "de-AT" shows, while "en-US" and "en-GB" differ by region. "ja-JP" keeps its name
    // but gets the same form as the invariant culture.
    const Case cases[] = {
        {"", "", "03/07/2024 13:05:09", "12/31/2025 00:00:00"},
        {"en-US", "en-US", "3/7/2024 1:05:09 PM", "12/31/2025 12:00:00 AM"},
        {"en", "en", "3/7/2024 1:05:09 PM", "12/31/2025 12:00:00 AM"},
        {"en_gb", "en-GB", "07/03/2024 13:05:09", "31/12/2025 00:00:00"},
        {"ru-RU", "ru-RU", "07.03.2024 13:05:09", "31.12.2025 00:00:00"},
        {"uk-UA", "uk-UA", "07.03.2024 13:05:09", "31.12.2025 00:00:00"},
        {"de-AT", "de-AT", "07.03.2024 13:05:09", "31.12.2025 00:00:00"},
        {"es-ES", "es-ES", "07/03/2024 13:05:09", "31/12/2025 00:00:00"},
        {"it-IT", "it-IT", "07/03/2024 13:05:09", "31/12/2025 00:00:00"},
        {"pt-BR", "pt-BR", "07/03/2024 13:05:09", "31/12/2025 00:00:00"},
        {"zh-CN", "zh-CN", "2024/3/7 13:05:09", "2025/12/31 0:00:00"},
        {"zh-Hant-TW", "zh-Hant-TW", "2024/3/7 13:05:09", "2025/12/31 0:00:00"},
        {"ja-JP", "ja-JP", "03/07/2024 13:05:09", "12/31/2025 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.culture);
        const Culture culture = Culture::ForName(c.culture);
        EXPECT_EQ(culture.name(), c.name);
        EXPECT_EQ(culture.Format(afternoon), c.afternoon);
        EXPECT_EQ(culture.Format(midnight), c.midnight);
    }
    EXPECT_EQ(Culture::Invariant().Format(DateTime(1, 1, 1)), "01/01/0001 00:00:00");
    // Noon is the other edge of the 12-hour clock: hour 12 stays 12 and takes PM, where midnight's
    // hour 0 becomes 12 AM.
    EXPECT_EQ(Culture::ForName("en-US").Format(DateTime(2024, 1, 1, 12, 30)),
              "1/1/2024 12:30:00 PM");
}

TEST(CultureTest, EveryCultureParsesWhatItFormats) {
    // Edge values: a leap day, midnight, the hours just before and at noon, and years 1 and 9999.
    // They hold whole seconds, the finest unit the text carries, so nothing is lost on the way
    // through.
    const std::vector<DateTime> moments = {
        DateTime(2024, 2, 29, 23, 59, 59), DateTime(1999, 12, 31, 0, 0, 0),
        DateTime(2023, 1, 1, 12, 0, 1),    DateTime(2030, 10, 5, 11, 59, 0),
        DateTime(1, 1, 1, 0, 0, 0),        DateTime(9999, 12, 31, 23, 59, 59),
    };
    for (const char* name : {"", "en-US", "en-GB", "ru-RU", "uk-UA", "be-BY", "pl-PL", "ro-RO",
                             "de-DE", "es-ES", "it-IT", "pt-BR", "fr-FR", "zh", "zh-CN", "ja-JP"}) {
        const Culture culture = Culture::ForName(name);
        for (const DateTime& moment : moments) {
            const std::string text = culture.Format(moment);
            DateTime parsed;
            EXPECT_TRUE(culture.TryParse(text, parsed)) << name << ": " << text;
            EXPECT_EQ(parsed, moment) << name << ": " << text << " -> " << parsed.ToIsoString();
        }
    }
}

// Fields written without padding also accept a leading zero: en-US formats March as "3" but reads
// "03" too. The reverse does not hold, since padded fields insist on two digits (see "7.03.2024"
// in the refusals below).
TEST(CultureTest, ShortFieldsTakeOneOrTwoDigits) {
    DateTime parsed;
    ASSERT_TRUE(Culture::ForName("en-US").TryParse("12/5/2024 9:07:03 AM", parsed));
    EXPECT_EQ(parsed, DateTime(2024, 12, 5, 9, 7, 3));
    ASSERT_TRUE(Culture::ForName("en-US").TryParse("03/07/2024 01:05:09 PM", parsed));
    EXPECT_EQ(parsed, DateTime(2024, 3, 7, 13, 5, 9));
    ASSERT_TRUE(Culture::ForName("zh-CN").TryParse("2024/03/07 08:05:09", parsed));
    EXPECT_EQ(parsed, DateTime(2024, 3, 7, 8, 5, 9));
}

TEST(CultureTest, RefusesTextThatIsNotItsForm) {
    struct Case {
        const char* culture;
        const char* text;
    };
    // The whole text must match, so extra characters at either end fail as surely as a cut one.
    // Values are checked as well as layout: the 12-hour clock runs from 1 to 12, which rules out
    // both "0:05:09 AM" and "13:05:09 PM", and AM/PM must be in capitals.
    const Case cases[] = {
        {"ru-RU", ""},
        {"ru-RU", "31.02.2024 10:00:00"},   // no such day
        {"ru-RU", "29.02.2023 10:00:00"},   // not a leap year
        {"ru-RU", "07.03.2024 13:05:09 "},  // trailing space
        {"ru-RU", " 07.03.2024 13:05:09"},
        {"ru-RU", "07.03.2024 13:05:09x"},
        {"ru-RU", "07.03.2024 13:05"},  // cut short
        {"ru-RU", "07.03.2024"},
        {"ru-RU", "7.03.2024 13:05:09"},  // dd needs two digits
        {"ru-RU", "07.13.2024 13:05:09"},
        {"ru-RU", "07.03.2024 24:00:00"},
        {"ru-RU", "07.03.2024 13:60:09"},
        {"ru-RU", "07.03.2024 13:05:60"},
        {"ru-RU", "07/03/2024 13:05:09"},  // another culture's separators
        {"ru-RU", "07.03.24 13:05:09"},
        {"ru-RU", "07.03.20245 13:05:09"},
        {"ru-RU", "07.03.0000 13:05:09"},
        {"ru-RU", "+7.03.2024 13:05:09"},
        {"ru-RU", "garbage"},
        {"en-US", "3/7/2024 13:05:09"},  // 24-hour clock without AM/PM
        {"en-US", "3/7/2024 1:05:09 pm"},
        {"en-US", "3/7/2024 0:05:09 AM"},
        {"en-US", "3/7/2024 13:05:09 PM"},
        {"en-US", "3/7/2024 1:05:09"},
        {"en-US", "123/7/2024 1:05:09 PM"},
        {"", "3/7/2024 13:05:09"},  // invariant needs two-digit month and day
        {"zh-CN", "2024/2/30 1:05:09"},
    };
    // Matches none of the texts above, so a partly parsed field written to the output would show.
    const DateTime untouched(2000, 6, 15, 12, 0, 0);
    for (const Case& c : cases) {
        // Reset for each case, so that one failure does not carry over into the next.
        DateTime value = untouched;
        EXPECT_FALSE(Culture::ForName(c.culture).TryParse(c.text, value))
            << c.culture << ": \"" << c.text << "\"";
        EXPECT_EQ(value, untouched);
    }
}

}  // namespace
