#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What one content file may cost. A pack is made by us, but a bad file (or a link to
// /dev/zero) must end in a clear error, not in the allocator giving up.
namespace ContentLimits {
inline constexpr std::size_t kJsonBytes = 8u << 20;    // scenes, templates, JSON assets
inline constexpr std::size_t kBuildBytes = 1u << 20;   // build.json
inline constexpr std::size_t kImageBytes = 16u << 20;  // PNG files
inline constexpr std::size_t kAudioBytes = 32u << 20;  // WAV and OGG files
}  // namespace ContentLimits

// Paths in content files are relative to the content folder, with '/' separators, and never
// leave it: "sprites/level1/cow.png". Normalised paths ("a/./b" is "a/b") key the caches.
std::optional<std::string> NormalizeContentPath(std::string_view path, std::string& error);

// A file as it is on disk: another size, time, inode or device means it changed.
struct ContentFileStamp {
    std::int64_t size = 0, modified = 0, inode = 0, device = 0;
    bool operator==(const ContentFileStamp&) const = default;
};

// Reads the whole of `relative` (a normalised content path) under the content folder `root`:
// a regular file (not a folder, FIFO or device) of at most `limit` bytes, which a symbolic
// link may reach only if it stays inside the folder. Nothing, with `error` set, otherwise.
// `seen`, in this and the readers below, is the file as a look-up by its name saw it just
// before (an asset cache's stat), when there was one: it spares a check of the folder.
std::optional<std::string> ReadContentFile(const std::string& root,
                                           std::string_view relative, std::string& error,
                                           std::size_t limit = ContentLimits::kJsonBytes,
                                           const ContentFileStamp* seen = nullptr);

// The first `bytes` bytes of such a file (the whole file when it is shorter), after the same
// checks: for what sits at the start of a file, such as a scene's name.
std::optional<std::string> ReadContentFileStart(const std::string& root,
                                                std::string_view relative, std::size_t bytes,
                                                std::string& error,
                                                std::size_t limit = ContentLimits::kJsonBytes);

// The whole of such a file, read into memory that is not cleared first: for pictures,
// which are large and only looked at. `stamp`, when given, gets the stamp of the file read.
struct ContentBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::string_view view() const { return {data.get(), size}; }
};
std::optional<ContentBytes> ReadContentBytes(const std::string& root, std::string_view relative,
                                             std::string& error, std::size_t limit,
                                             ContentFileStamp* stamp = nullptr,
                                             const ContentFileStamp* seen = nullptr);

// The same checks without reading: for files a decoder reads itself, later. `stamp`, when
// given, gets the stamp of the file that passed them.
bool CheckContentFile(const std::string& root, std::string_view relative,
                      std::string& error, std::size_t limit,
                      ContentFileStamp* stamp = nullptr,
                      const ContentFileStamp* seen = nullptr);

// The file of a content path in the content folder `root`: "content" and "sprites/cow.png"
// give "content/sprites/cow.png".
std::string ContentFile(std::string_view root, std::string_view path);

}  // namespace engine
