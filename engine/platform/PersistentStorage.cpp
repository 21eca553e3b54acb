/*
 * Supplies an empty body, so the call returns at once.
 */
#include "engine/platform/PersistentStorage.h"

namespace engine {

void SyncPersistentStorage() {}

}  // namespace engine
