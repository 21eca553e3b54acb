#include "tests/data/DataTestTypes.h"

namespace datatest {

void RegisterTestTypes() {
    engine::TypeOf<Probe>();
    engine::TypeOf<Gadget>();
    engine::TypeOf<MixerHolder>();
}

std::string FixturePack() {
    return SF_SOURCE_DIR "/tests/data/fixtures/pack";
}

}  // namespace datatest
