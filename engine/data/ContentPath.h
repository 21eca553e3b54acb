#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Paths in content files are relative to the content folder, with '/' separators, and never
// leave it: "sprites/level1/cow.png". Normalised paths ("a/./b" is "a/b") key the caches.
std::optional<std::string> NormalizeContentPath(std::string_view path, std::string& error);

// Reads a whole file of at most `limit` bytes; nothing (with `error` set) when it cannot.
std::optional<std::string> ReadContentFile(const std::filesystem::path& file, std::string& error,
                                           std::size_t limit = 64u << 20);

}  // namespace engine
