#include "engine/Generator.h"

namespace kilosynth {

double Generator::sampleAt(std::int32_t) const {
    return 0.0;
}

void Generator::setEnabled(std::uint8_t flag) {
    enabled = flag;
}

void Generator::render() {}

} // namespace kilosynth
