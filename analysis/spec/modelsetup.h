#pragma once
// The Models= statements after the specification: each statement kept by the
// Models= keyword is checked and written as one line of the Models= scratch
// file, which is then read back into the statement tables.
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct ModelArrays;
struct ModelTables;
struct SpecSteps;
class MessageSink;

// Field separator of the scratch-file lines of Models= (code 1).
inline constexpr char kFieldEnd = '\x01';
// File numbers of the scratch files.
inline constexpr int kModelsFile = 21;
inline constexpr int kScalesFile = 18;

// The default facet order (`facetorder`, its lines to `lines`) when no
// Entered-in-data= or earlier step has fixed the active positions.
void defaultfacetorder(ModelArrays& r, ModelTables& t, MessageSink& lines);

// One Models= statement (values 1..n of its line) checked and made into its
// scratch-file `line`: more values than `lastfield` refuse it with error 5,
// fewer than `scalefield` with error 11, a weight that is not a number with
// error 60; a missing weight becomes "1" and a missing last field empty. Each
// statement accepted raises `nmodels` by one. Returns 0 or the error number.
std::int16_t modelstatement(ModelArrays& r, const std::vector<std::string>& values, std::string& line);

// The statements that the Models= keyword kept, in order, through
// `modelstatement` into the scratch file; error 34 when there are statements
// but no facets, and the default facet order when no Entered-in-data= gave
// one. A refusal leaves `errornumber`, and `linecount`, `specline` and the
// split line at the refused statement.
void modelslines(SpecSteps& p);

// The Models= statements from the scratch file into the statement tables
// (modelfields, termlow, termhigh, modelhash, modelsignrow, modelsigns,
// rangeallowed). With no statement at all, the default statement "?" at every
// position, scale "D", weight 1. On a bad term `errornumber` is set and
// `specline` shows the term and its statement.
void modelsetup(SpecSteps& p);

}  // namespace kelvor
