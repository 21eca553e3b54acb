#pragma once

#include <ostream>
#include <string>

namespace engine {

// `seekfind validate [DIR]`: loads build.json, every scene it lists, every template and
// resource file (templates/, resources/) and every asset they refer to, and writes one line
// per problem (file, object path, field, what is wrong), then a summary. Returns 0 when the
// content is clean, 1 otherwise. Game code runs no moments while it is checked: the objects
// are made under an inactive parent.
int ValidateContent(const std::string& dir, std::ostream& out);

}  // namespace engine
