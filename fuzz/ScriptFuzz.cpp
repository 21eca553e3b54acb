// Arbitrary text as an input script: it parses or names its problem in a short message.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto script = cli::InputScript::Parse(
        std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    // The message quotes at most a short excerpt, whatever the line held.
    if (!script && error.size() > 400) __builtin_trap();
    if (script) {
        double previous = 0;
        for (const auto& event : script->events()) {
            if (!(event.time >= previous)) __builtin_trap();
            previous = event.time;
        }
    }
    return 0;
}
