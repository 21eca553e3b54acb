/*
 * Carries the content rating limit, the two yes/no tags and the test device ids as one copyable
 * value, where a tag or rating left alone stays Unspecified, distinct from an explicit No.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game::ads::sdk {

enum class MaxAdContentRating { Unspecified, G, PG, T, MA };
enum class TagForChildDirectedTreatment { Unspecified, Yes, No };
enum class TagForUnderAgeOfConsent { Unspecified, Yes, No };

std::string_view ToString(MaxAdContentRating rating);
std::string_view ToString(TagForChildDirectedTreatment tag);
std::string_view ToString(TagForUnderAgeOfConsent tag);

// Settings that apply to every request the SDK sends from the moment they are set.
struct RequestConfiguration {
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
    TagForChildDirectedTreatment tagForChildDirectedTreatment =
        TagForChildDirectedTreatment::Unspecified;
    TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
    std::vector<std::string> testDeviceIds;

    // Compares member by member, so the same testDeviceIds in another order make two
    // configurations unequal.
    bool operator==(const RequestConfiguration&) const = default;
};

}  // namespace game::ads::sdk
