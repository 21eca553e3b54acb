// Arbitrary text as a stored date in each culture the game formats dates in: parsing either
// fails or gives a date that formats and parses back to itself.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/Culture.h"
#include "engine/platform/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::Culture cultures[] = {
        engine::Culture::Invariant(), engine::Culture::ForName("en-US"),
        engine::Culture::ForName("ru-RU"), engine::Culture::ForName("de-DE"),
        engine::Culture::ForName("zh-CN")};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const engine::Culture& culture : cultures) {
        engine::DateTime parsed;
        if (!culture.TryParse(text, parsed)) continue;
        engine::DateTime again;
        if (!culture.TryParse(culture.Format(parsed), again) || !(again == parsed))
            __builtin_trap();
    }
    return 0;
}
