/*
 * Writes and reads dates by a pattern chosen from the culture's name. ForName normalises the name
 * and tries table entries from the most specific to the bare language, ending at the invariant
 * pattern. Format and TryParse both walk the pattern with WalkPattern, so they split it into the
 * same fields and literals. TryParse gathers plain integers first and builds a DateTime only once
 * the whole text has matched.
 */
#include "engine/platform/Culture.h"

#include <array>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kInvariantPattern = "MM/dd/yyyy HH:mm:ss";

struct CultureForm {
    std::string_view name;
    std::string_view pattern;
};

// The short date and long time each culture the game meets writes by default. A language
// entry ("de") serves every region of it without an entry of its own.
constexpr std::array kForms = {
    CultureForm{"en", "M/d/yyyy h:mm:ss tt"},    CultureForm{"en-US", "M/d/yyyy h:mm:ss tt"},
    CultureForm{"en-GB", "dd/MM/yyyy HH:mm:ss"}, CultureForm{"en-AU", "dd/MM/yyyy HH:mm:ss"},
    CultureForm{"en-IE", "dd/MM/yyyy HH:mm:ss"}, CultureForm{"en-IN", "dd/MM/yyyy HH:mm:ss"},
    CultureForm{"en-NZ", "dd/MM/yyyy HH:mm:ss"}, CultureForm{"ru", "dd.MM.yyyy HH:mm:ss"},
    CultureForm{"uk", "dd.MM.yyyy HH:mm:ss"},    CultureForm{"be", "dd.MM.yyyy HH:mm:ss"},
    CultureForm{"pl", "dd.MM.yyyy HH:mm:ss"},    CultureForm{"ro", "dd.MM.yyyy HH:mm:ss"},
    CultureForm{"de", "dd.MM.yyyy HH:mm:ss"},    CultureForm{"es", "dd/MM/yyyy HH:mm:ss"},
    CultureForm{"it", "dd/MM/yyyy HH:mm:ss"},    CultureForm{"fr", "dd/MM/yyyy HH:mm:ss"},
    CultureForm{"pt", "dd/MM/yyyy HH:mm:ss"},    CultureForm{"zh", "yyyy/M/d H:mm:ss"},
};

// Compares case-sensitively, so names must have been through NameParts and Join. An empty result
// means not found, as no entry has an empty pattern.
std::string_view FindPattern(std::string_view name) {
    for (const CultureForm& form : kForms) {
        if (form.name == name) return form.pattern;
    }
    return {};
}

// ASCII only, whatever the C library's locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "EN_us" -> "en-US", "zh_hant_tw" -> "zh-Hant-TW": lower-case language, title-case script,
// upper-case region.
std::vector<std::string> NameParts(std::string_view name) {
    // Starting with one empty part keeps back() valid from the first character and guarantees
    // ForName a front() to use.
    std::vector<std::string> parts(1);
    for (char c : name) {
        if (c == '-' || c == '_') {
            parts.emplace_back();
        } else {
            parts.back() += Lower(c);
        }
    }
    // Starts at 1 because the language part stays in lower case.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string& part = parts[i];
        for (std::size_t j = 0; j < part.size(); ++j) {
            // A four-letter part is taken for a script and gets just its first letter raised:
            // "hant" becomes "Hant", while "tw" becomes "TW".
            if (part.size() != 4 || j == 0) {
                part[j] = Upper(part[j]);
            }
        }
    }
    return parts;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string name;
    for (const std::string& part : parts) name += (name.empty() ? "" : "-") + part;
    return name;
}

// A letter added here stops being a literal and needs a case in both Format and TryParse; neither
// switch has a default.
bool IsPatternLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' ||
           c == 't';
}

// Calls `token(letter, count)` for each run of one pattern letter and `literal(c)` for the rest.
template <class Token, class Literal>
void WalkPattern(std::string_view pattern, Token token, Literal literal) {
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (!IsPatternLetter(c)) {
            literal(c);
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < pattern.size() && pattern[j] == c) ++j;
        token(c, static_cast<int>(j - i));
        i = j;
    }
}

// The width is a minimum: 5 at width 2 gives "05", while 12 at width 1 stays "12".
void AppendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) {
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    }
    out += digits;
}

}  // namespace

Culture Culture::Invariant() {
    return Culture("", std::string(kInvariantPattern));
}

Culture Culture::ForName(std::string_view name) {
    if (name.empty()) return Invariant();
    const std::vector<std::string> parts = NameParts(name);
    const std::string normalised = Join(parts);
    // The full name, then language and region without a script, then the language alone.
    std::vector<std::string> candidates = {normalised};
    // "zh-Hant-TW" is tried in full, then as "zh-TW", then as "zh", whose pattern it gets.
    if (parts.size() > 2) candidates.push_back(parts.front() + "-" + parts.back());
    candidates.push_back(parts.front());
    for (const std::string& candidate : candidates) {
        if (std::string_view pattern = FindPattern(candidate); !pattern.empty()) {
            // The culture keeps the requested name even when the pattern comes from a broader
            // entry: "de-AT" stays "de-AT" with the pattern of "de".
            return Culture(normalised, std::string(pattern));
        }
    }
    return Culture(normalised, std::string(kInvariantPattern));
}

std::string Culture::Format(const DateTime& value) const {
    std::string out;
    WalkPattern(
        pattern_,
        [&](char letter, int count) {
            switch (letter) {
                case 'y':
                    AppendNumber(out, value.year(), count);
                    break;
                case 'M':
                    AppendNumber(out, value.month(), count);
                    break;
                case 'd':
                    AppendNumber(out, value.day(), count);
                    break;
                case 'H':
                    AppendNumber(out, value.hour(), count);
                    break;
                case 'h':
                    // Maps 0 to 12 and 13 to 1, and leaves 12 as 12: adding 11 before the
                    // remainder makes the cycle start at 1 instead of 0.
                    AppendNumber(out, (value.hour() + 11) % 12 + 1, count);
                    break;
                case 'm':
                    AppendNumber(out, value.minute(), count);
                    break;
                case 's':
                    AppendNumber(out, value.second(), count);
                    break;
                case 't':
                    out += value.hour() < 12 ? "AM" : "PM";
                    break;
            }
        },
        [&](char c) { out += c; });
    return out;
}

bool Culture::TryParse(std::string_view text, DateTime& value) const {
    std::size_t pos = 0;
    bool ok = true;
    // -1 marks a field the text has not supplied; parsed digits cannot produce a negative number.
    int year = -1, month = -1, day = -1, hour = -1, hour12 = -1, minute = -1, second = -1;
    int pm = -1;

    // One-letter fields take one or two digits, longer ones exactly their count.
    auto number = [&](int count, int& field) {
        // "M" accepts both "3" and "12", while "MM" needs "03" and "yyyy" needs four digits.
        const std::size_t minDigits = count == 1 ? 1 : static_cast<std::size_t>(count);
        const std::size_t maxDigits = count == 1 ? 2 : static_cast<std::size_t>(count);
        std::size_t digits = 0;
        int n = 0;
        while (digits < maxDigits && pos + digits < text.size() && IsDigit(text[pos + digits])) {
            n = n * 10 + (text[pos + digits] - '0');
            ++digits;
        }
        // A field read twice would be a broken pattern; reading it again must agree.
        if (digits < minDigits || (field >= 0 && field != n)) {
            ok = false;
            return;
        }
        field = n;
        pos += digits;
    };
    WalkPattern(
        pattern_,
        [&](char letter, int count) {
            // WalkPattern cannot be stopped early, so after the first mismatch both callbacks just
            // return.
            if (!ok) return;
            switch (letter) {
                case 'y':
                    number(count, year);
                    break;
                case 'M':
                    number(count, month);
                    break;
                case 'd':
                    number(count, day);
                    break;
                case 'H':
                    number(count, hour);
                    break;
                case 'h':
                    number(count, hour12);
                    break;
                case 'm':
                    number(count, minute);
                    break;
                case 's':
                    number(count, second);
                    break;
                case 't': {
                    // pos never passes the end of the text, since it advances only over characters
                    // already checked, so substr cannot throw. At the end it yields an empty mark,
                    // which fails.
                    const std::string_view mark = text.substr(pos, 2);
                    if (mark == "AM" || mark == "PM") {
                        pm = mark == "PM";
                        pos += 2;
                    } else {
                        ok = false;
                    }
                    break;
                }
            }
        },
        [&](char c) {
            if (!ok) return;
            if (pos < text.size() && text[pos] == c)
                ++pos;
            else
                ok = false;
        });
    // Text left over after the pattern is a failure too.
    if (!ok || pos != text.size()) return false;

    if (hour12 >= 0) {
        // A 12-hour value is ambiguous without its AM or PM mark, so the mark is required.
        if (hour12 < 1 || hour12 > 12 || pm < 0) return false;
        // 12 AM gives 0 + 0 = 0, 12 PM gives 0 + 12 = 12 and 1 PM gives 1 + 12 = 13.
        const int fromClock = hour12 % 12 + (pm ? 12 : 0);
        if (hour >= 0 && hour != fromClock) return false;
        hour = fromClock;
    }
    auto orZero = [](int field) { return field < 0 ? 0 : field; };
    // The date must be complete, while missing time fields count as zero. TryMake then rejects
    // values such as month 13 or February 30th.
    if (year < 0 || month < 0 || day < 0) return false;
    const std::optional<DateTime> parsed =
        DateTime::TryMake(year, month, day, orZero(hour), orZero(minute), orZero(second));
    if (!parsed) return false;
    // The caller's value is written only here, after the last check that can fail.
    value = *parsed;
    return true;
}

}  // namespace engine
