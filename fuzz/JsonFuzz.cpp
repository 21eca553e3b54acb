// Arbitrary bytes as content JSON: the quick reader either gives up or gives the document the
// general parser gives, down to each value's type and each double's bits.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/data/JsonParser.h"

namespace {

using engine::Json;

bool Same(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !Same(i.value(), j.value())) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto quick = engine::JsonParser::QuickParse(text);
    if (!quick) return 0;
    std::optional<Json> general;
    try {
        general = Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        __builtin_trap();  // read quickly, refused by the general parser
    }
    if (!Same(*quick, *general)) __builtin_trap();
    return 0;
}
