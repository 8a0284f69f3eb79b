#pragma once
// The scale models the hand-over file numbers each item's scale with: the
// data keep the file's number, the arithmetic reads it through these names.
#include <cstdint>

namespace kelvor::graphmodel {

enum class ModelType : int {
    ratingscale = 0,     // Rasch-Andrich thresholds
    binomialtrials = 1,  // the count models: a dispersion, no thresholds
    poissoncounts = 2,
    upwardsteps = 11,  // sequential steps up from category 0; 12 and up step down from the top
};

constexpr ModelType modeltype(std::int64_t number) { return ModelType(number); }
constexpr bool countmodel(ModelType model) {
    return model == ModelType::binomialtrials || model == ModelType::poissoncounts;
}
constexpr bool sequentialsteps(ModelType model) { return model >= ModelType::upwardsteps; }

}  // namespace kelvor::graphmodel
