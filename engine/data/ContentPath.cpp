#include "engine/data/ContentPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#include <sys/syscall.h>
#define SF_OPEN_BENEATH 1
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/Excerpt.h"
#include "engine/data/Quoted.h"

namespace engine {

std::optional<std::string> NormalizeContentPath(std::string_view path, std::string& error) {
    auto quoted = [&] { return Quoted(path); };
    if (path.empty()) {
        error = "empty path";
        return std::nullopt;
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos) {
        error = "path " + quoted() + " is not relative to the content folder (use '/')";
        return std::nullopt;
    }
    // Paths in content are nearly always normal already ("sprites/ui/star.png"): while no
    // empty or "." part has been dropped, the path is its own normal form and is not rebuilt.
    std::string normal;
    bool asWritten = true;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            error = "path " + quoted() + " leaves the content folder";
            return std::nullopt;
        }
        if (part.empty() || part == ".") {
            if (asWritten) normal.assign(path.substr(0, start == 0 ? 0 : start - 1));
            asWritten = false;
        } else if (!asWritten) {
            if (!normal.empty()) normal += '/';
            normal += part;
        }
        start = end + 1;
    }
    if (asWritten) return std::string(path);
    if (normal.empty()) {
        error = "path " + quoted() + " names no file";
        return std::nullopt;
    }
    return normal;
}

namespace {

std::string Megabytes(std::size_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MB"
                                   : std::to_string(bytes) + " bytes";
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

struct FileCloser {
    int fd;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

namespace {

// The path with every link followed (realpath(3): far cheaper than std::filesystem's
// canonical, which a scene load would call thousands of times); errno when it fails.
std::optional<std::string> Resolved(const char* path, int& failure) {
    char* resolved = ::realpath(path, nullptr);
    if (!resolved) {
        failure = errno;
        return std::nullopt;
    }
    std::string out(resolved);
    std::free(resolved);
    return out;
}

int CheckOpened(int fd, std::string& error, std::size_t limit, std::size_t& size,
                ContentFileStamp* stamp = nullptr, const struct stat* known = nullptr);

#ifdef SF_OPEN_BENEATH
// The quick way to open a content file: the kernel resolves the path from a kept handle on
// the content folder and refuses anything that would leave it, in one call where resolving
// it part by part costs one for every folder on the way. The handle is kept per thread
// while the folder's name still leads to the same folder. -1 whenever it does not simply
// work (a link out of the folder, a missing file, an older kernel): the long way below
// then decides, and words the error.
//
// `seen` is the file as a look-up by its full name saw it just before, when there was one.
// A file opened from the kept handle that is that very file (device and inode) is what the
// name leads to, so the folder's name need not be checked again; `info` then holds its
// fstat. Anything else takes the usual way.
int OpenBeneath(const std::string& root, std::string_view relative,
                const ContentFileStamp* seen, struct stat& info, bool& checked) {
    struct Kept {
        std::string root;
        int folder = -1;
        dev_t device = 0;
        ino_t inode = 0;
        bool unsupported = false;
        ~Kept() {
            if (folder >= 0) ::close(folder);
        }
    };
    thread_local Kept kept;
    if (kept.unsupported) return -1;
    open_how how{};
    how.flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const std::string path(relative);
    if (seen && seen->inode != 0 && kept.folder >= 0 && kept.root == root) {
        const long fd = ::syscall(SYS_openat2, kept.folder, path.c_str(), &how, sizeof how);
        if (fd >= 0) {
            if (::fstat(static_cast<int>(fd), &info) == 0 &&
                static_cast<std::int64_t>(info.st_ino) == seen->inode &&
                static_cast<std::int64_t>(info.st_dev) == seen->device) {
                checked = true;
                return static_cast<int>(fd);
            }
            ::close(static_cast<int>(fd));
        }
    }
    const char* name = root.empty() ? "." : root.c_str();
    struct stat folder {};
    if (::stat(name, &folder) != 0 || !S_ISDIR(folder.st_mode)) return -1;
    if (kept.folder < 0 || kept.root != root || kept.device != folder.st_dev ||
        kept.inode != folder.st_ino) {
        if (kept.folder >= 0) ::close(kept.folder);
        kept.folder = ::open(name, O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat opened {};
        // The name may have changed again between the two calls: keep only a folder whose
        // identity the next stat can confirm.
        if (kept.folder < 0 || ::fstat(kept.folder, &opened) != 0) {
            if (kept.folder >= 0) ::close(kept.folder);
            kept.folder = -1;
            return -1;
        }
        kept.root = root;
        kept.device = opened.st_dev;
        kept.inode = opened.st_ino;
        if (opened.st_dev != folder.st_dev || opened.st_ino != folder.st_ino) return -1;
    }
    const long fd = ::syscall(SYS_openat2, kept.folder, path.c_str(), &how, sizeof how);
    if (fd < 0 && (errno == ENOSYS || errno == EPERM)) kept.unsupported = true;
    return fd < 0 ? -1 : static_cast<int>(fd);
}
#endif

// Opens `relative` under `root` for reading after the checks every content file passes;
// -1 with `error` set when one fails. `size` is the file's size.
int OpenContentFile(const std::string& root, std::string_view relative, std::string& error,
                    std::size_t limit, std::size_t& size, ContentFileStamp* stamp = nullptr,
                    const ContentFileStamp* seen = nullptr) {
#ifdef SF_OPEN_BENEATH
    struct stat info {};
    bool checked = false;
    if (const int fd = OpenBeneath(root, relative, seen, info, checked); fd >= 0)
        return CheckOpened(fd, error, limit, size, stamp, checked ? &info : nullptr);
#else
    (void)seen;
#endif
    int failure = 0;
    const auto folder = Resolved(root.empty() ? "." : root.c_str(), failure);
    if (!folder) {
        error = "the content folder cannot be opened: " + std::generic_category().message(failure);
        return -1;
    }
    const auto file = Resolved(ContentFile(*folder, relative).c_str(), failure);
    if (!file) {
        error = failure == ENOENT ? "missing file" : std::generic_category().message(failure);
        return -1;
    }
    // Links inside the pack are fine; one that leads out of it is not content.
    const bool inside = *folder == "/" || (file->starts_with(*folder) &&
                                           (file->size() == folder->size() ||
                                            (*file)[folder->size()] == '/'));
    if (!inside) {
        error = "a link that leads out of the content folder (to " +
                Quoted(Excerpt(*file, 120)) + ")";
        return -1;
    }
    // Not blocking: opening a FIFO would otherwise wait for a writer for ever.
    const int fd = ::open(file->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        error = std::string("cannot be opened: ") + std::strerror(errno);
        return -1;
    }
    return CheckOpened(fd, error, limit, size, stamp);
}

// The checks on what an open content file is: a regular file within `limit` bytes. The
// file, or -1 (closed) with `error` set.
int CheckOpened(int fd, std::string& error, std::size_t limit, std::size_t& size,
                ContentFileStamp* stamp, const struct stat* known) {
    struct stat info {};
    if (known) info = *known;
    if (!known && ::fstat(fd, &info) != 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = std::string("is ") + KindOf(info.st_mode) + ", not a regular file";
    } else if (static_cast<std::size_t>(info.st_size) > limit) {
        error = "the file is " + std::to_string(info.st_size) + " bytes, more than the " +
                Megabytes(limit) + " allowed for it";
    } else {
        size = static_cast<std::size_t>(info.st_size);
        if (stamp)
            *stamp = {static_cast<std::int64_t>(info.st_size),
                      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                          info.st_mtim.tv_nsec,
                      static_cast<std::int64_t>(info.st_ino),
                      static_cast<std::int64_t>(info.st_dev)};
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

bool CheckContentFile(const std::string& root, std::string_view relative,
                      std::string& error, std::size_t limit, ContentFileStamp* stamp,
                      const ContentFileStamp* seen) {
    std::size_t size = 0;
    const int fd = OpenContentFile(root, relative, error, limit, size, stamp, seen);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

namespace {

// Reads `wanted` bytes of an open file into `out`; false with `error` set when it fails.
bool ReadAll(int fd, char* out, std::size_t wanted, std::string& error) {
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(fd, out + got, wanted - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("read failed: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got != wanted) {
        error = "the file shrank while it was read";
        return false;
    }
    return true;
}

std::optional<std::string> ReadUpTo(const std::string& root, std::string_view relative,
                                    std::size_t bytes, std::string& error, std::size_t limit,
                                    const ContentFileStamp* seen = nullptr) {
    std::size_t size = 0;
    const int fd = OpenContentFile(root, relative, error, limit, size, nullptr, seen);
    if (fd < 0) return std::nullopt;
    FileCloser closer{fd};
    std::string text(std::min(size, bytes), '\0');
    if (!ReadAll(fd, text.data(), text.size(), error)) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> ReadContentFile(const std::string& root,
                                           std::string_view relative, std::string& error,
                                           std::size_t limit, const ContentFileStamp* seen) {
    return ReadUpTo(root, relative, limit, error, limit, seen);
}

std::optional<std::string> ReadContentFileStart(const std::string& root,
                                                std::string_view relative, std::size_t bytes,
                                                std::string& error, std::size_t limit) {
    return ReadUpTo(root, relative, bytes, error, limit);
}

std::optional<ContentBytes> ReadContentBytes(const std::string& root, std::string_view relative,
                                             std::string& error, std::size_t limit,
                                             ContentFileStamp* stamp,
                                             const ContentFileStamp* seen) {
    std::size_t size = 0;
    const int fd = OpenContentFile(root, relative, error, limit, size, stamp, seen);
    if (fd < 0) return std::nullopt;
    FileCloser closer{fd};
    ContentBytes bytes{std::unique_ptr<char[]>(new char[size]), size};  // left uncleared
    if (!ReadAll(fd, bytes.data.get(), size, error)) return std::nullopt;
    return bytes;
}

std::string ContentFile(std::string_view root, std::string_view path) {
    std::string file(root);
    if (!file.empty() && file.back() != '/' && !path.empty()) file += '/';
    file += path;
    return file;
}

}  // namespace engine
