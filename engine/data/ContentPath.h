#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Paths in content files are relative to the content folder, with '/' separators, and never
// leave it: "sprites/level1/cow.png". Normalised paths ("a/./b" is "a/b") key the caches.
std::optional<std::string> NormalizeContentPath(std::string_view path, std::string& error);

// Reads a whole file of at most `limit` bytes; nothing (with `error` set) when it cannot.
std::optional<std::string> ReadContentFile(const std::string& file, std::string& error,
                                           std::size_t limit = 64u << 20);

// The file of a content path in the content folder `root`: "content" and "sprites/cow.png"
// give "content/sprites/cow.png".
std::string ContentFile(std::string_view root, std::string_view path);

}  // namespace engine
