#pragma once

#include <memory>

namespace engine {

// Assets (sprites, clips, controllers, curves, settings) are immutable and shared: loaded once
// per content pack and held by every component that uses them.
template <class T>
using Asset = std::shared_ptr<const T>;

}  // namespace engine
