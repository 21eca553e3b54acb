#pragma once

namespace cli {

// Makes every engine and game component type known by name, so that content can use them.
void RegisterAllTypes();

}  // namespace cli
