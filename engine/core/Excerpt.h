#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// A short, printable form of text that came from outside (a file, a command line, a store),
// for messages: control characters and bytes that are not UTF-8 are written as escapes
// (\n, \t, \x1b, ...), and anything past `limit` bytes of the input is cut off with "...".
// Keeps a terminal safe from escape sequences and a log line from a 100 MB token.
std::string Excerpt(std::string_view text, std::size_t limit = 48);

}  // namespace engine
