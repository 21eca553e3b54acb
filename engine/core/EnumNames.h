#pragma once

// An enumeration's names for content files, all an enum's own header needs to give them; the
// type descriptions (Reflection.h) read them.

#include <string>
#include <utility>
#include <vector>

namespace engine {

// Specialise to give an enumeration its names: a static function Values() returning
// std::vector<std::pair<std::string, int>>, and a static Name().
template <class E>
struct EnumNames;

}  // namespace engine
