#pragma once

#include <string>
#include <string_view>

#include "engine/platform/DateTime.h"

namespace engine {

// How a culture writes a date and time in its usual short form ("3/7/2024 1:05:09 PM" in the
// United States, "07.03.2024 13:05:09" in Germany). The game stores such texts and parses them
// back with the same culture, so every culture parses exactly what it formats.
//
// Patterns use yyyy (four-digit year), M / MM (month), d / dd (day), H / HH (24-hour),
// h / hh (12-hour), mm, ss and tt (AM / PM); the one-letter forms take one or two digits,
// the two-letter forms exactly two. Everything else is literal.
class Culture {
public:
    // The culture-neutral form "MM/dd/yyyy HH:mm:ss".
    static Culture Invariant();
    // "en-US", "ru-RU", "zh-Hant-TW" ...: the exact culture if known, else the language's
    // usual one ("de-AT" writes like "de"), else the invariant culture. Case-insensitive;
    // '_' is taken for '-'.
    static Culture ForName(std::string_view name);

    // The name asked for (normalised, "" for the invariant culture) and the pattern used.
    const std::string& name() const { return name_; }
    const std::string& dateTimePattern() const { return pattern_; }

    std::string Format(const DateTime& value) const;
    // Exactly the form Format writes (no surrounding spaces, nothing after it) of a date
    // that exists. Leaves `value` untouched on failure.
    bool TryParse(std::string_view text, DateTime& value) const;

private:
    Culture(std::string name, std::string pattern)
        : name_(std::move(name)), pattern_(std::move(pattern)) {}

    std::string name_;
    std::string pattern_;
};

}  // namespace engine
