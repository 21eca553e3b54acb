/*
 * Holds the lists of networks and units, checks them for entries that cannot work, and makes them
 * loadable as a content asset. Loading creates an empty object, fills it through the described
 * fields, then reports what ConfigurationProblems finds. The manager later walks the same lists in
 * the same order, so an index in a loading report and one in a run-time error mean the same entry.
 */
#include "game/ads/AdvertisingSettings.h"

#include <algorithm>
#include <utility>

#include "engine/data/AssetLoaders.h"
#include "engine/data/AssetSource.h"
#include "game/ads/AdvertisingErrors.h"

namespace game {

AdvertisingSettings::AdvertisingSettings(
    std::vector<AdvertisingNetworkSettings> advertisingNetworks,
    std::vector<AdvertisingItemSettings> advertisingItems)
    : _advertisingNetworks(std::move(advertisingNetworks)),
      _advertisingItems(std::move(advertisingItems)) {}

std::vector<std::pair<std::string, std::string>> AdvertisingSettings::ConfigurationProblems()
    const {
    std::vector<std::pair<std::string, std::string>> problems;
    // Source types of the enabled networks seen so far; disabled entries are skipped before they
    // could be added.
    std::vector<game::AdvertisingSourceType> started;
    for (std::size_t i = 0; i < _advertisingNetworks.size(); ++i) {
        const auto& n = _advertisingNetworks[i];
        if (!n.IsEnable()) continue;
        const std::string field = "_advertisingNetworks[" + std::to_string(i) + "]";
        const auto type = n.AdvertisingSourceType();
        // An entry gets at most one problem, and the unsupported type wins. Two enabled Admob
        // entries at 0 and 2 give one problem, for index 2; two enabled SecondNetwork entries give
        // two, both about the type.
        if (type != game::AdvertisingSourceType::Admob)
            problems.emplace_back(field, "an enabled network of source type " +
                                             AdvertisingEnumText(type) +
                                             ": only Admob networks can be started");
        else if (std::find(started.begin(), started.end(), type) != started.end())
            problems.emplace_back(field, "a second enabled network of source type " +
                                             AdvertisingEnumText(type));
        started.push_back(type);
    }
    for (std::size_t i = 0; i < _advertisingItems.size(); ++i) {
        const auto& item = _advertisingItems[i];
        // All three conditions must hold: a disabled SecondNetwork unit passes with any type, and
        // an enabled one passes with None.
        if (item.IsEnable() &&
            item.AdvertisingSourceType() == game::AdvertisingSourceType::SecondNetwork &&
            item.AdvertisementType() != game::AdvertisementType::None)
            problems.emplace_back("_advertisingItems[" + std::to_string(i) + "]",
                                  "an enabled SecondNetwork unit must have the type None, not " +
                                      AdvertisingEnumText(item.AdvertisementType()));
    }
    return problems;
}

void AdvertisingSettings::RegisterAssetType() {
    engine::AssetLoaders::Register(
        typeid(AdvertisingSettings), engine::TypeOf<AdvertisingSettings>().name,
        [](engine::AssetSource& source, std::string& error) -> std::shared_ptr<const void> {
            const engine::TypeInfo& type = engine::TypeOf<AdvertisingSettings>();
            auto settings = std::make_shared<AdvertisingSettings>();
            // On a failed read the partly filled object is freed together with its pointer, and
            // the checks below are not run.
            if (!source.ReadRecordFile(type, settings.get(), error)) return nullptr;
            // Reported, not refused: the manager's own checks stay what decides at run time.
            for (const auto& [field, problem] : settings->ConfigurationProblems())
                source.Report(type.name + "." + field, problem);
            // The conversion to a pointer to const void keeps the original deleter, so the object
            // is still destroyed as AdvertisingSettings.
            return settings;
        });
}

// These names also appear as text in ConfigurationProblems and in the manager's errors; rename
// them together, or the messages will point to fields that do not exist.
void AdvertisingSettings::Describe(engine::TypeBuilder<AdvertisingSettings>& t) {
    t.Name("AdvertisingSettings");
    t.Field("_advertisingNetworks", &AdvertisingSettings::_advertisingNetworks);
    t.Field("_advertisingItems", &AdvertisingSettings::_advertisingItems);
}

}  // namespace game
