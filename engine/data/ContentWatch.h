#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Whether anything in a content folder may have changed. A scene load names each of its
// assets' files, and learning that a file is as it was costs a stat per file per load; this
// asks the system to say when something in the folder changes instead (inotify on Linux),
// so that a file seen while `Moment()` read N is still as it was while it reads N.
//
// Any change in the folder, its subfolders or the folder's own name moves the moment on; so
// do a lost event and a folder the watch cannot follow. Where there is no such service, or
// the watch cannot be set up (too many watches), every call is a new moment and the callers
// look at their files each time, as they would without it. Files are expected to change
// through the folder (an editor, a copy, a checkout): a write through a hard link outside
// it, or to a memory map, goes unseen.
class ContentWatch {
public:
    explicit ContentWatch(std::string root);
    ~ContentWatch();
    ContentWatch(const ContentWatch&) = delete;
    ContentWatch& operator=(const ContentWatch&) = delete;

    // The current moment, after taking in what happened since the last call. Starts the
    // watch on first use.
    std::uint64_t Moment();
    // Whether the folder is watched (false until the first Moment and where it cannot be).
    bool watching() const { return fd_ >= 0; }

private:
    void Start();
    void Stop();
    bool Drain();  // true when anything happened

    std::string root_;
    std::string name_;  // the folder's name in its parent, whose changes count too
    int fd_ = -1;
    int parent_ = -1;  // the watch on the parent folder
    bool started_ = false;
    bool broken_ = false;  // could not be watched: every moment is new
    std::uint64_t moment_ = 1;
};

}  // namespace engine
