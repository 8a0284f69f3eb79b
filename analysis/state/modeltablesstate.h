#pragma once
// The tables of the Models= statements, the Rating (or partial credit) scale=
// definitions and the per-scale tables that the analysis arrays (arrays.h) do
// not hold.
//
// Three indexes run through them: a statement (one Models= line, 0..nmodels);
// a rating-scale instance (a statement with particular elements for its "#"
// terms, 0..ninstances; elsewhere called a "model", and ninstances "lastmodel");
// a rating scale (0..nscales) with its categories.
//
// Names of the arrays in arrays.h as they are known elsewhere: modelfields =
// modelterms, modeldefinition = statementscale, modelinstance = statementscaleno,
// modeltype = statementtype, modelweight = statementweight, rangeallowed =
// positionused, activefacet / activeposition = positionfacet / positioncolumn of
// an entered position, positionfacet of a data position = entryorder,
// instancemodel / instancescale / instanceterms = modelstatement / modelscale /
// modelelements, scalemodel = scalestatement, scaleinstance = scalemodel,
// scaleorderlist = scalelist, catobscount / catexpcount / catcumvar =
// catobserved / catexpected / catvarsum, catlabels = catlabel, prevthreshold =
// prevparam, catmap = categoryrecode, catdatacount = scalecounts, maxdatacode =
// maxscaletop, maxcatcode = maxtop, scalecodenumber = dscalevalue.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvor {

struct ModelTables {
    // Scratch files of the specification phase: the Models= statements (read
    // as file 21) and the rating-scale definitions (file 18).
    std::string modelsfile, scalesfile;

    // The specification line of each statement written to the scratch file.
    std::vector<std::int64_t> modellines;

    // -1 while entered position i is data position i for every i.
    std::int16_t enteredinorder = -1;

    // Per statement 0..nmodels
    std::vector<std::vector<std::int32_t>> termlow, termhigh;  // [statement][position 0..datafacets]:
                                                               // -1 any element, -2 position ignored ("X")
    std::vector<std::int16_t> modelhash;                       // -1 when a term holds "#" (statementhash)
    std::vector<std::int32_t> modelsignrow;                    // row in modelsigns, 0 none (statementsignrow)
    std::vector<std::int32_t> modelcount;  // 0..nmodels + 1, kept by the run driver (statementcount)
    // Row r, position p at r * signstride + p: -1 where the term begins with "-" (signrows).
    std::vector<std::int16_t> modelsigns;
    std::size_t signstride = 0;

    // Per rating scale
    std::int16_t poissonscales = 0;                            // -1 once a Poisson scale exists (poissonused)
    std::vector<std::int16_t> scalebottom;                     // 0..nscales: bottom category
    std::vector<std::vector<std::array<double, 6>>> catstats;  // [scale][category 0..maxcatcode][statistic]
    std::vector<float> logfactorial;                           // ln(k!), 0..305, or the single entry 0
    std::int32_t scaleinuse = 0;                               // entries 1..scaleinuse of scaleorderlist (nscalelist)
};

}  // namespace kelvor
