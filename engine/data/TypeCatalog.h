#pragma once

#include <ostream>

namespace engine {

// `seekfind types`: every registered component type and every record type their fields hold,
// with each field's kind and each operation callable by name, as JSON sorted by name. This is
// the contract content is written against: the scene generator checks what it writes with it.
void WriteTypeCatalog(std::ostream& out);

}  // namespace engine
