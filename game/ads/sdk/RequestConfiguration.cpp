/*
 * Turns three request configuration enums into fixed names; the views returned point at string
 * literals, so they stay valid for the whole run.
 */
#include "game/ads/sdk/RequestConfiguration.h"

namespace game::ads::sdk {

std::string_view ToString(MaxAdContentRating rating) {
    switch (rating) {
        case MaxAdContentRating::Unspecified: return "Unspecified";
        case MaxAdContentRating::G: return "G";
        case MaxAdContentRating::PG: return "PG";
        case MaxAdContentRating::T: return "T";
        case MaxAdContentRating::MA: return "MA";
    }
    // Reached only by a value outside the cases above, such as one cast from an integer. Having no
    // default lets compilers warn when a new enumerator lacks a case.
    return "Unknown";
}

std::string_view ToString(TagForChildDirectedTreatment tag) {
    switch (tag) {
        case TagForChildDirectedTreatment::Unspecified: return "Unspecified";
        case TagForChildDirectedTreatment::Yes: return "Yes";
        case TagForChildDirectedTreatment::No: return "No";
    }
    return "Unknown";
}

std::string_view ToString(TagForUnderAgeOfConsent tag) {
    switch (tag) {
        case TagForUnderAgeOfConsent::Unspecified: return "Unspecified";
        case TagForUnderAgeOfConsent::Yes: return "Yes";
        case TagForUnderAgeOfConsent::No: return "No";
    }
    return "Unknown";
}

}  // namespace game::ads::sdk
