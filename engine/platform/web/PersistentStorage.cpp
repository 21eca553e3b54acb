#include "engine/platform/PersistentStorage.h"

#include <emscripten.h>

namespace engine {

void SyncPersistentStorage() {
    // The page's script copies the mounted preference folder to IndexedDB, one copy at a time.
    EM_ASM({
        if (Module.sfSavePrefs) Module.sfSavePrefs();
    });
}

}  // namespace engine
