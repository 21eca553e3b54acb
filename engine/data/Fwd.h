#pragma once

// Names of engine/data's types, for headers that only pass them by pointer or reference.

namespace engine {

class AssetCache;
class AssetLoaders;
class AssetSource;
class ContentPack;
class ContentService;
class Diagnostics;
class Resources;
class SceneLoader;
class TemplateSource;

}  // namespace engine
