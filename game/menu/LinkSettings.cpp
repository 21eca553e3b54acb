/*
 * Loads the menu's web links from a settings record, checks them and opens them. The registered
 * loader reads the record through its type description, then CheckLinks empties each link that
 * fails a check. An empty string is therefore the one sign of an unusable link, and Open needs to
 * test for nothing else before handing the link to the application.
 */
#include "game/menu/LinkSettings.h"

#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/data/AssetLoaders.h"
#include "engine/platform/Application.h"
#include "engine/platform/UrlOpener.h"

namespace game {

namespace {

bool StartsWithHttps(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    // Keeps the loop below from reading past the end of a short link.
    if (url.size() < kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    return true;
}

// Every link must be one the opener lets through, and https: the pages are for parents and
// nothing they open from a children's game should travel in the clear. A bad link is reported
// and emptied, so that it is never opened; the other links still load.
void CheckLinks(engine::AssetSource& source, LinkSettings& links) {
    const engine::TypeInfo& type = engine::TypeOf<LinkSettings>();
    for (const auto& field : type.fields) {
        // The cast takes every described field to be a std::string. A field of another type added
        // to Describe would be misread here, so it needs its own handling first.
        auto& url = *static_cast<std::string*>(field->Address(&links));
        std::string problem;
        if (url.empty()) {
            // The first problem found is the only one reported for a link.
            problem = "the link is missing";
        } else if (std::string reason = engine::UrlOpener::RefusalReason(url); !reason.empty()) {
            problem =
                "the link '" + engine::UrlOpener::Printable(url) + "' cannot be opened: " + reason;
        } else if (!StartsWithHttps(url)) {
            problem = "the link '" + engine::UrlOpener::Printable(url) + "' is not an https link";
        }
        if (problem.empty()) continue;
        source.Report(type.name + "." + field->name, problem);
        url.clear();
    }
}

}  // namespace

bool LinkSettings::OnApplePlatform() {
    const engine::RuntimePlatform platform = engine::Application::platform();
    // Any other platform value counts as not Apple and gets the Android page.
    return platform == engine::RuntimePlatform::IPhonePlayer ||
           platform == engine::RuntimePlatform::OSXPlayer;
}

const std::string& LinkSettings::RatePageForPlatform() const {
    // Returns a reference into this object, so it must not outlive the settings. The link may be
    // empty, which Open handles.
    return OnApplePlatform() ? rateIos : rateAndroid;
}

bool LinkSettings::Open(const std::string& url, std::string_view who) {
    if (url.empty()) {
        engine::Log::Error(std::string(who) + ": no link to open (see settings/Links.json)");
        return false;
    }
    return engine::Application::OpenURL(url);
}

void LinkSettings::RegisterAssetType() {
    engine::AssetLoaders::Register(
        typeid(LinkSettings), engine::TypeOf<LinkSettings>().name,
        [](engine::AssetSource& source, std::string& error) -> std::shared_ptr<const void> {
            auto links = std::make_shared<LinkSettings>();
            // A record that cannot be read fails the whole load, unlike a single bad link.
            if (!source.ReadRecordFile(engine::TypeOf<LinkSettings>(), links.get(), error))
                return nullptr;
            CheckLinks(source, *links);
            return links;
        });
}

void LinkSettings::Describe(engine::TypeBuilder<LinkSettings>& t) {
    t.Name("LinkSettings");
    // CheckLinks walks this list, so a link left out of it is neither checked nor emptied.
    t.Field("privacyPolicy", &LinkSettings::privacyPolicy);
    t.Field("rateAndroid", &LinkSettings::rateAndroid);
    t.Field("rateIos", &LinkSettings::rateIos);
    t.Field("moreGamesAndroid", &LinkSettings::moreGamesAndroid);
    t.Field("moreGamesIos", &LinkSettings::moreGamesIos);
}

}  // namespace game
