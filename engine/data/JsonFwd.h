#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Content JSON: objects keep their keys in file order, so that problems are reported from the
// top of a file down. This names the type only; code that reads values includes JsonParser.h.
using Json = nlohmann::ordered_json;

}  // namespace engine
