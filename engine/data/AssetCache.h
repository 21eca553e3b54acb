#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/data/ContentPath.h"
#include "engine/data/Diagnostics.h"

struct stat;

namespace engine {

// The assets of one content folder, each loaded once on first use and then shared by every
// scene, template and asset that refers to it. A file that fails is remembered with its
// error, so it is read once and every reference to it gets the same message. Main thread
// only, like the scene loads that use it.
class AssetCache {
public:
    explicit AssetCache(std::string root);
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    const std::string& root() const { return root_; }

    // The asset at `path` ("sprites/cow.png", or "audio/Mixer.json#English" for a part of a
    // file) as the given type. Null with `error` set ("missing asset file 'sprites/cow.png'")
    // when it cannot be had; problems inside a file that still loads go to `diagnostics`.
    std::shared_ptr<const void> Load(std::type_index type, std::string_view path,
                                     Diagnostics& diagnostics, std::string& error);
    template <class T>
    Asset<T> Load(std::string_view path, Diagnostics& diagnostics, std::string& error) {
        return std::static_pointer_cast<const T>(Load(typeid(T), path, diagnostics, error));
    }
    // The same, with problems written to the log.
    template <class T>
    Asset<T> Load(std::string_view path) {
        Diagnostics diagnostics;
        std::string error;
        auto asset = Load<T>(path, diagnostics, error);
        if (!asset) diagnostics.ReportText(error);
        return asset;
    }

    // A thorough cache decodes pictures and sounds at load instead of on first use, so that
    // every problem a file has is found at once (content validation).
    bool thorough() const { return thorough_; }
    void SetThorough(bool thorough) { thorough_ = thorough; }

    // Sound variants kept in one subfolder each of `folder` ("audio/voice/", a language per
    // subfolder): a clip in another subfolder than `current` ("en") is only found and named
    // at load, and opened when its subfolder becomes current (or when first asked about), so
    // that the variants not in use cost nothing. Setting another `current` opens the loaded
    // clips of that subfolder at once; a file that fails then logs its error and plays
    // silent. A thorough cache defers nothing. An empty folder stops the deferring.
    void SetClipVariants(std::string folder, std::string current);
    // Whether the clip at this (normalised) path is deferred when it loads.
    bool DefersClip(std::string_view path) const;

    // A file as it is on disk: another size, time or inode means it changed.
    using FileStamp = ContentFileStamp;
    // The stamp of a file (a path as the system takes it), or nothing when it cannot be had.
    static std::optional<FileStamp> StampOf(const std::string& file);
    static FileStamp StampOf(const struct ::stat& info);

    // What a loader learnt from a file's header (a clip's rate, channels and length, a
    // picture's size), kept while the file stays as it was, so that an asset released by one
    // scene load and wanted again by the next is not read and checked again. Loaders remember
    // facts only of files that passed the content checks: a path whose file still has the
    // stamp (`AssetSource::found`) leads to that same checked file.
    struct FileFacts {
        FileStamp stamp;
        std::array<std::int64_t, 3> values{};
    };
    const FileFacts* Known(std::type_index type, const std::string& path,
                           const FileStamp& stamp) const;
    void Remember(std::type_index type, const std::string& path, const FileFacts& facts) {
        facts_[{type, path}] = facts;
    }

    // While a batch is open (a scene load), a file looked at once is taken to stay as it was
    // until the batch ends: a scene load looks at each of its files once, however many of its
    // objects name them. Outside a batch every load looks again.
    class Batch {
    public:
        explicit Batch(AssetCache& cache) : cache_(cache) {
            if (cache_.batches_++ == 0) ++cache_.moment_;
        }
        ~Batch() { --cache_.batches_; }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        AssetCache& cache_;
    };

    // Drops the assets nothing but the cache holds (failures are kept, to be reported once),
    // but for the kept kinds (see AssetLoaderInfo::kept).
    void ReleaseUnused();

    // How many assets are loaded (failures not counted).
    std::size_t size() const;
    // The path an asset of this cache was loaded from ("audio/sfx/shutter.ogg"), or "".
    std::string PathOf(const void* asset) const;
    void Clear() {
        entries_.clear();
        paths_.clear();
    }

private:
    using Key = std::pair<std::type_index, std::string>;
    using KeyView = std::pair<std::type_index, std::string_view>;
    // A scene load looks up every asset it names: hashed, not ordered (an ordered key compares
    // type names and then the paths at every level of the tree), and by a view of the path.
    // Only the path is hashed: hashing a type hashes its name, and one path seldom has assets
    // of two types.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const {
            return std::hash<std::string_view>{}(key.second);
        }
        std::size_t operator()(const Key& key) const { return (*this)(KeyView(key)); }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return a.first == b.first && std::string_view(a.second) == std::string_view(b.second);
        }
    };
    struct Entry {
        std::shared_ptr<const void> asset;
        std::string error;
        // A kept asset: loaded cleanly, of a kept kind, and referring to kept assets only.
        bool kept = false;
        // The files it was made from, its own and those of the assets it refers to, as they
        // were when it loaded; a kept asset is given again only while they still are.
        std::vector<std::pair<std::string, FileStamp>> files;
    };
    std::shared_ptr<const void> LoadEntry(std::type_index type, std::string_view path,
                                          Diagnostics& diagnostics, std::string& error,
                                          const Entry*& entry);
    // Whether an entry may be given again: all but a kept asset whose files changed.
    bool Fresh(const Entry& entry);
    bool Unchanged(const Entry& entry);
    // The stamp of a content file (a normalised path): looked at again unless it was in the
    // same batch. Nothing when there is no file.
    std::optional<FileStamp> CurrentStamp(const std::string& path);

    std::string root_;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> entries_;
    // An asset that refers to itself, directly or not, is an error.
    std::unordered_set<KeyView, KeyHash, KeyEqual> loading_;
    bool thorough_ = false;
    std::unordered_map<Key, FileFacts, KeyHash, KeyEqual> facts_;
    std::vector<Entry*> building_;  // the assets being loaded, innermost last
    std::string variantFolder_;     // "audio/voice/", or empty: nothing deferred
    std::string currentVariant_;    // "en/"
    // Where each listed asset came from; an entry goes with its asset.
    std::unordered_map<const void*, std::string> paths_;
    // What each file looked like, and in which batch (or load outside one).
    struct Seen {
        std::optional<FileStamp> stamp;
        std::uint64_t moment = 0;
    };
    std::unordered_map<std::string, Seen> seen_;
    std::uint64_t moment_ = 1;
    int batches_ = 0;
};

}  // namespace engine
