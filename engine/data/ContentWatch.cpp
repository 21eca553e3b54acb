#include "engine/data/ContentWatch.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#define SF_CONTENT_WATCH 1
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#endif

namespace engine {

ContentWatch::ContentWatch(std::string root) : root_(root.empty() ? "." : std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

ContentWatch::~ContentWatch() { Stop(); }

std::uint64_t ContentWatch::Moment() {
    if (!started_) {
        started_ = true;
        Start();
        return ++moment_;
    }
    if (broken_) return ++moment_;
    if (Drain()) {
        // Something changed: folders may have come or gone, so the watch starts over; only
        // then does the moment move, so that what is looked at from now on is covered.
        Stop();
        Start();
        ++moment_;
    }
    return moment_;
}

void ContentWatch::Start() {
    broken_ = true;
#ifdef SF_CONTENT_WATCH
    namespace fs = std::filesystem;
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    constexpr std::uint32_t kFolder = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE |
                                      IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                                      IN_MOVE_SELF;
    std::error_code failure;
    if (::inotify_add_watch(fd_, root_.c_str(), kFolder) < 0) return Stop();
    for (fs::recursive_directory_iterator it(root_, failure), end; !failure && it != end;
         it.increment(failure)) {
        if (it->is_directory(failure) && !it->is_symlink(failure) &&
            ::inotify_add_watch(fd_, it->path().c_str(), kFolder) < 0)
            return Stop();
    }
    if (failure) return Stop();
    // The folder's name may come to lead elsewhere (moved, replaced, a link pointed anew).
    const fs::path path(root_);
    name_ = path.filename().string();
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (name_.empty() || name_ == "." || name_ == "..") {
        name_.clear();  // "." or "/": a name the folder cannot lose while the game runs
    } else {
        parent_ = ::inotify_add_watch(fd_, parent.c_str(),
                                      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                          IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
        if (parent_ < 0) return Stop();
    }
    broken_ = false;
#endif
}

void ContentWatch::Stop() {
#ifdef SF_CONTENT_WATCH
    if (fd_ >= 0) ::close(fd_);
#endif
    fd_ = -1;
    parent_ = -1;
    name_.clear();
}

bool ContentWatch::Drain() {
#ifdef SF_CONTENT_WATCH
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return changed;
        if (n <= 0) return true;  // the watch failed: count it as a change
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // In the parent folder only the content folder's own name counts.
            if (event->wd == parent_ && !(event->mask & (IN_DELETE_SELF | IN_MOVE_SELF |
                                                         IN_IGNORED | IN_Q_OVERFLOW)) &&
                (event->len == 0 || name_ != event->name))
                continue;
            changed = true;
        }
    }
#else
    return true;
#endif
}

}  // namespace engine
