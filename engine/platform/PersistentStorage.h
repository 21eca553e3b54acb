#pragma once

namespace engine {

// Called after the preference store has written its file. On the desktop the file system is
// the persistent storage and this does nothing; a browser keeps files in memory and copies
// them to its own storage here.
void SyncPersistentStorage();

}  // namespace engine
