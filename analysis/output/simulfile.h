#pragma once
// The simulated data file: one data line per usable observation, with the
// observation's elements, weight and model, and a category drawn at random
// from the model's probabilities at the current measures.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvor {

struct ModelArrays;
struct Observation;
struct SpecFileOut;
struct SpecState;
struct StorePass;

// Writes the file to the output file (16, opened by the caller) or, in
// screen mode, to the report; closes the file at the end unless in screen
// mode. The heading
// names the title and the data files (or the specification when there are
// none). The draws from [0, 1) come from `draw`, one per usable observation
// in store order.
void simulfile(const StorePass& pass, const SpecState& spec, const SpecFileOut& out,
               const std::function<float()>& draw);

// The category a draw r selects: r less each probability in turn from
// category 0 on; the first category after which r is no longer above 0, or
// `top` when none.
std::int16_t drawncategory(float r, const std::vector<float>& catprob, std::int16_t top);

// The response code of category `category` of the observation's scale, as
// the data give it.
std::int32_t datacode(const ModelArrays& m, const Observation& o, std::int16_t category);

// A data line: the element numbers of the active positions (an empty field
// for a position without element), led by the replication character and the
// weight when the weight is not 1, then the category, " ;" and the datum.
std::string simulline(const std::vector<std::int32_t>& numbers, const std::vector<bool>& present, float weight,
                      const std::string& replication, std::int32_t category, std::int16_t datum);

}  // namespace kelvor
