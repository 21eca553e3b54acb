#include "engine/data/AssetCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>

#include "engine/audio/AudioClip.h"
#include "engine/data/AssetLoaders.h"
#include "engine/data/AssetSource.h"
#include "engine/data/ContentPath.h"

namespace engine {

AssetCache::AssetCache(std::string root) : root_(std::move(root)) {}

std::shared_ptr<const void> AssetCache::Load(std::type_index type, std::string_view path,
                                             Diagnostics& diagnostics, std::string& error) {
    // A load of its own (not one an asset being loaded asks for) looks at its files anew.
    if (building_.empty() && batches_ == 0) ++moment_;
    Entry* parent = building_.empty() ? nullptr : building_.back();
    const Entry* entry = nullptr;
    auto asset = LoadEntry(type, path, diagnostics, error, entry);
    // An asset is kept only if all it refers to is; it then depends on their files too.
    if (parent && parent->kept) {
        if (!entry || !entry->kept)
            parent->kept = false;
        else
            parent->files.insert(parent->files.end(), entry->files.begin(), entry->files.end());
    }
    return asset;
}

std::shared_ptr<const void> AssetCache::LoadEntry(std::type_index type, std::string_view path,
                                                  Diagnostics& diagnostics, std::string& error,
                                                  const Entry*& found) {
    // Content spells paths as the cache keeps them, normalised, and normalising a normal
    // path gives it back: an asset found under the path as written is the one it names.
    if (auto it = entries_.find(KeyView(type, path)); it != entries_.end() && Fresh(it->second)) {
        found = &it->second;
        error = it->second.error;
        return it->second.asset;
    }
    std::string_view filePart = path, part;
    if (auto hash = path.find('#'); hash != std::string_view::npos) {
        filePart = path.substr(0, hash);
        part = path.substr(hash + 1);
    }
    auto normal = NormalizeContentPath(filePart, error);
    if (!normal) return nullptr;
    std::string withPart;
    if (!part.empty()) withPart = *normal + "#" + std::string(part);
    std::string& name = part.empty() ? *normal : withPart;
    if (auto it = entries_.find(KeyView(type, name)); it != entries_.end()) {
        if (Fresh(it->second)) {
            found = &it->second;
            error = it->second.error;
            return it->second.asset;
        }
        // A kept asset whose files changed: read it again.
        paths_.erase(it->second.asset.get());
        entries_.erase(it);
    }
    if (loading_.count(KeyView(type, name))) {
        error = "asset '" + name + "' is part of a circle of references";
        return nullptr;
    }

    Entry entry;
    auto loader = AssetLoaders::Find(type);
    if (!loader) {
        entry.error = "no loader for assets of type '" + AssetLoaders::TypeName(type) + "'";
    } else if (!part.empty() && !loader->takesParts) {
        entry.error = "'" + name + "' names a part of a file, but " + loader->typeName +
                      " files have no parts";
    } else if (const auto current = CurrentStamp(*normal); !current) {
        entry.error = "missing asset file '" + *normal + "'";
    } else {
        // Stamped before it is read: a change while it loads shows at the next use.
        const FileStamp found = *current;
        std::optional<FileStamp> stamp;
        if (loader->kept && !thorough_) stamp = found;
        entry.kept = stamp.has_value();
        const std::size_t problems = diagnostics.count();
        loading_.emplace(type, name);  // a view of `name`, which outlives the load
        building_.push_back(&entry);
        AssetSource source(*this, diagnostics, *normal, std::string(part), found);
        std::string reason;
        try {
            entry.asset = loader->load(source, reason);
        } catch (const std::exception& e) {
            entry.asset = nullptr;
            reason = e.what();
        }
        building_.pop_back();
        loading_.erase(KeyView(type, name));
        if (!entry.asset)
            entry.error = "unreadable asset '" + name + "': " +
                          (reason.empty() ? std::string("its loader gave nothing") : reason);
        if (entry.kept && entry.asset && diagnostics.count() == problems)
            entry.files.emplace_back(*normal, *stamp);
        else
            entry.kept = false;
        if (!entry.kept) entry.files.clear();
    }
    error = entry.error;
    auto asset = entry.asset;
    if (asset) paths_.emplace(asset.get(), name);
    found = &entries_.insert_or_assign(Key(type, std::move(name)), std::move(entry)).first->second;
    return asset;
}

std::optional<AssetCache::FileStamp> AssetCache::StampOf(const std::string& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    return StampOf(info);
}

AssetCache::FileStamp AssetCache::StampOf(const struct ::stat& info) {
    FileStamp stamp;
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modified =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.inode = static_cast<std::int64_t>(info.st_ino);
    stamp.device = static_cast<std::int64_t>(info.st_dev);
    return stamp;
}

bool AssetCache::Fresh(const Entry& entry) {
    return !entry.kept || Unchanged(entry);
}

bool AssetCache::Unchanged(const Entry& entry) {
    for (const auto& [path, stamp] : entry.files)
        if (CurrentStamp(path) != stamp) return false;
    return true;
}

std::optional<AssetCache::FileStamp> AssetCache::CurrentStamp(const std::string& path) {
    Seen& seen = seen_.try_emplace(path).first->second;
    if (seen.moment != moment_) {
        seen.stamp = StampOf(ContentFile(root_, path));
        seen.moment = moment_;
    }
    return seen.stamp;
}

void AssetCache::SetClipVariants(std::string folder, std::string current) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (!current.empty() && current.back() != '/') current += '/';
    variantFolder_ = std::move(folder);
    currentVariant_ = std::move(current);
    if (variantFolder_.empty()) return;
    const std::string now = variantFolder_ + currentVariant_;
    // In path order, so that the problems they log come in the same order every run.
    std::vector<std::pair<std::string_view, const AudioClip*>> clips;
    for (const auto& [key, entry] : entries_)
        if (key.first == typeid(AudioClip) && entry.asset && key.second.starts_with(now))
            clips.emplace_back(key.second, static_cast<const AudioClip*>(entry.asset.get()));
    std::sort(clips.begin(), clips.end());
    for (const auto& [path, clip] : clips) clip->Open();
}

const AssetCache::FileFacts* AssetCache::Known(std::type_index type, const std::string& path,
                                               const FileStamp& stamp) const {
    const auto it = facts_.find(KeyView(type, path));
    return it != facts_.end() && it->second.stamp == stamp ? &it->second : nullptr;
}

bool AssetCache::DefersClip(std::string_view path) const {
    if (thorough_ || variantFolder_.empty() || !path.starts_with(variantFolder_)) return false;
    const std::string_view rest = path.substr(variantFolder_.size());
    // Only files inside a subfolder are variants; the folder's own files are shared.
    return rest.find('/') != std::string_view::npos && !rest.starts_with(currentVariant_);
}

std::string AssetCache::PathOf(const void* asset) const {
    auto it = paths_.find(asset);
    return it == paths_.end() ? std::string() : it->second;
}

void AssetCache::ReleaseUnused() {
    // An asset may hold others (a group its mixer), so repeat until nothing more goes.
    for (bool dropped = true; dropped;) {
        dropped = false;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.asset && it->second.asset.use_count() == 1 && !it->second.kept) {
                paths_.erase(it->second.asset.get());  // its address may be reused
                it = entries_.erase(it);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
}

std::size_t AssetCache::size() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : entries_)
        if (entry.asset) ++n;
    return n;
}

}  // namespace engine
