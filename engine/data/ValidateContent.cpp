/*
 * Checks a content folder by really loading it into a throwaway world: first the scenes the pack
 * lists, then every JSON file under "templates" and "resources". Loading problems and captured log
 * entries gather in one Diagnostics, which is printed with a summary and decides the return value.
 */
#include "engine/data/ValidateContent.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/ContentPack.h"
#include "engine/data/ContentPath.h"
#include "engine/data/ContentService.h"
#include "engine/data/Diagnostics.h"

namespace engine {

namespace {

// The JSON files under a folder of the pack, as sorted content paths.
std::vector<std::string> JsonFilesUnder(const std::filesystem::path& root, const char* folder) {
    std::vector<std::string> files;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(root / folder, ec), end;
    // A missing folder sets `ec` at construction, so the loop is skipped and the list comes back
    // empty.
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // Gives paths relative to the pack with forward slashes, such as
        // "templates/ui/Popup.json".
        files.push_back(std::filesystem::relative(it->path(), root, ec).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Adds an "s" unless n is 1: "1 scene", but "0 scenes".
std::string Counted(std::size_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

int ValidateContent(const std::string& dir, std::ostream& out) {
    Diagnostics diagnostics(Diagnostics::Mode::Collect);
    std::size_t sceneCount = 0, templateCount = 0, assetCount = 0;
    {
        // What the engine itself logs while loading (a type that fails to register, say) is a
        // problem of the content too.
        LogCapture log;
        auto pack = ContentPack::Open(dir);
        // A thorough pack decodes each picture fully at load, instead of leaving pixel errors
        // until the first draw.
        pack->assets().SetThorough(true);
        if (pack->ReadBuild(diagnostics) || !pack->scenes().empty()) {
            World world;
            ContentService& content = pack->ServiceFor(world);
            GameObject* checked = world.CreateObject("[Validation]");
            // Made inactive before any scene is loaded beneath it.
            checked->SetActive(false);
            std::set<std::string> seen;
            for (const auto& scene : pack->scenes()) {
                // Listed twice, or missing: build.json's problems say so already.
                std::error_code ec;
                // The insert runs first, so a repeated path is skipped without touching the disk,
                // and sceneCount covers distinct scenes that exist.
                if (!seen.insert(scene.path).second ||
                    !std::filesystem::exists(ContentFile(pack->root(), scene.path), ec))
                    continue;
                content.LoadScene(scene.path, diagnostics, checked);
                ++sceneCount;
            }
            for (const char* folder : {"templates", "resources"}) {
                for (const std::string& file : JsonFilesUnder(pack->root(), folder)) {
                    // A template that a scene refers to has had its problems reported there.
                    bool reported = content.WasRequested(file);
                    std::string error;
                    if (!content.LoadTemplate(file, diagnostics, error) && !reported)
                        diagnostics.ReportText(error);
                    ++templateCount;
                }
            }
            assetCount = pack->assets().size();
        }
        // The world has been destroyed by now, so warnings and errors logged during its teardown
        // are included, while the capture is still in scope.
        for (const LogEntry& entry : log.Entries())
            if (entry.level != LogLevel::Info) diagnostics.ReportText(entry.text);
    }
    for (const std::string& problem : diagnostics.problems()) out << problem << '\n';
    out << "checked " << Counted(sceneCount, "scene") << ", "
        << Counted(templateCount, "template file") << " and " << Counted(assetCount, "asset")
        << ": "
        << (diagnostics.count() == 0 ? "no problems" : Counted(diagnostics.count(), "problem"))
        << '\n';
    // Zero only when nothing at all was reported, which suits a process exit code.
    return diagnostics.count() == 0 ? 0 : 1;
}

}  // namespace engine
