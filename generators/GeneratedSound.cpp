#include "generators/GeneratedSound.h"

namespace kilosynth {

std::string GeneratedSound::label() const {
    return std::string(categoryName(category)) + " #" + std::to_string(seed);
}

} // namespace kilosynth
