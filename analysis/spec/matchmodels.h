#pragma once
// Each Models= statement tied to the Rating (or partial credit) scale=
// definition that its scale name names, before the data are read.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct ModelArrays;
class MessageSink;
class ProgressControl;

// The definitions' upper-cased names in order(1..n) sorted ascending (a gapped
// insertion sort; equal names keep their order). order(0) is not used.
std::vector<std::int32_t> scalenameorder(const std::vector<std::string>& names);

// The definition whose name equals `name` (upper-cased) by a binary search of
// the sorted order; -1 when none does.
std::int32_t findscalename(const std::vector<std::string>& names, const std::vector<std::int32_t>& order,
                           const std::string& name);

// Whether a scale keeps its unobserved intermediate categories: "K" among
// the options of its definition or in its scale code (the definition's code,
// or the statement's own scale text when no definition names it). The one
// test for the analysis and for what Table 1 says of a definition.
bool keepsunobserved(const std::string& options, const std::string& code);

// Warns of every pair of definitions named
// alike; then, for every statement, the scale code (its definition's code,
// or its own scale field) into field 0 of `modelfields`, the definition
// (`modeldefinition`), the keep flag, the model type and top category from
// the scale code (`maxdatacode` raised to the largest top), and the weight
// (a weight that is not a number becomes 1). A code that is no scale type
// returns error 6 with the code in `specline` and its statement (0 the
// first) in `statement`; else 0.
std::int16_t matchmodels(ModelArrays& r, std::string& specline, MessageSink& lines, ProgressControl& control,
                         std::int32_t* statement = nullptr);

}  // namespace kelvor
