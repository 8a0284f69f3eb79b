#pragma once
// The analysis model as parallel arrays, one family per kind of index. Every
// array is indexed from 0 up to its bound, both ends included.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/kernel/elementstats.h"
#include "analysis/kernel/scalekind.h"

namespace kelvor {

// Columns of one Rating (or partial credit) scale= definition in `ratingscales`.
inline constexpr int kScaleName = 0;        // the name, ASCII letters upper case
inline constexpr int kScaleCode = 1;        // the scale code, such as "R9"
inline constexpr int kScaleOptions = 2;     // two flag letters joined by ","
inline constexpr int kScaleCategories = 3;  // the category list
inline constexpr int kScaleExtra = 4;       // the definition's sixth value
inline constexpr int kScaleRecodes = 5;     // the recode table
inline constexpr int kScaleColumns = 7;     // columns 0..6

struct ModelArrays {
    // Bounds
    std::int16_t nfacets = 0;
    std::int16_t datafacets = 0;
    std::int16_t activepositions = 0;
    std::int16_t positionbound = 0;
    std::int16_t scalefield = 0, weightfield = 0, lastfield = 0;
    std::int32_t nmodels = -1;
    std::int32_t ninstances = -1;
    std::int32_t nscales = -1;
    std::int32_t nratingscales = -1;
    std::int16_t maxcategory = 0;
    std::int16_t maxcatcode = 0;
    std::int16_t maxdatacode = -1;
    std::int32_t elemslots = 0;
    std::int16_t enteredrepeat = 0;  // -1 when one facet stands at two data positions
    std::int16_t dvaluesranges = 0;  // 1 once a Dvalues= line takes characters of a label

    // Per facet, 0..nfacets
    std::vector<std::int32_t> facetlow, facethigh, lookupslot, facetminnumber, facetmaxnumber, lookupnumber, facetcount,
        facetpriority, labelsortfirst, labelsortlast, pointbiserialfacets;
    std::vector<std::int16_t> facetdense, labelwidth, numberwidth, facetmaxgroup, noncenter, positive, biasfacets;
    std::vector<std::string> facetlabel, facetcodes, facetdelements, nulllabel;
    std::vector<float> facetmeanmeasure;
    std::vector<std::vector<std::int16_t>> esubtotals;  // facet x facet

    // Per data position, 0..datafacets
    std::vector<std::int16_t> entered, positionfacet, dvaluesource, dvaluestart, dvaluelength;
    std::vector<std::string> dvaluetext;
    // Per active position, 0..datafacets
    std::vector<std::int16_t> activefacet, activeposition;
    std::vector<std::int32_t> currentelements, modelterms, positionelement, rangeallowed;
    std::vector<float> positionmeasure;
    std::vector<std::string> unexpectedlist;  // Table 4's list, first sized here

    // Per Model= statement, 0..nmodels
    std::vector<std::vector<std::string>> modelfields;  // field x model
    std::vector<std::int32_t> modeldefinition, modelinstance;
    std::vector<ScaleKind> modeltype;
    std::vector<float> modelweight;
    std::vector<std::int16_t> modelkeep;  // -1: keep unobserved intermediate categories ("K")

    // Rating (or partial credit) scale= definitions, 0..nratingscales, columns
    // 0..6 (see kScale...)
    std::vector<std::array<std::string, kScaleColumns>> ratingscales;

    // Per rating-scale instance, 0..ninstances
    std::vector<std::int32_t> instancemodel, instancescale, instanceterms;

    // Per rating scale, 0..nscales
    std::vector<std::int32_t> scalemodel, scaleinstance, scaleorderlist;
    std::vector<std::int16_t> scaletop, scalecodenumber, scaleoffset;

    // Per rating scale and category
    std::vector<std::vector<float>> scaleparam, prevthreshold;
    std::vector<std::vector<std::int16_t>> catstatus, catmap;
    std::vector<std::vector<std::string>> catlabels;
    std::vector<std::vector<double>> catobscount, catexpcount, catcumvar;
    std::vector<std::vector<double>> catdatacount;  // scale x category code 0..maxdatacode

    // Probability work vectors
    std::vector<float> catprob;
    std::vector<float> catprob2;

    // Per element slot, 0..elemslots
    std::vector<std::int32_t> elemnumber;
    std::vector<std::int32_t> eleminstance;  // "#" models: -2 none, -1 several (`elemhashmodel`)
    std::vector<std::string> elemlabel;
    std::vector<std::int16_t> elemgroup, elemstatus, elemsubsetflag;
    std::vector<float> elemmeasure;
    std::vector<ElementStats> elemstats;
    std::vector<std::u16string> elemsubsetcode;  // one 16-bit code per subset
};

// Field `field` of Model= statement `m` (empty outside the table).
inline const std::string& modelfield(const ModelArrays& r, std::int32_t field, std::int32_t m) {
    static const std::string none;
    if (field < 0 || static_cast<std::size_t>(field) >= r.modelfields.size()) return none;
    const auto& column = r.modelfields[static_cast<std::size_t>(field)];
    return m >= 0 && static_cast<std::size_t>(m) < column.size() ? column[static_cast<std::size_t>(m)] : none;
}

// Sizes the per-facet arrays to 0..nfacets (2 facets when none are given),
// clearing them; facet 1 starts non-centred and positive.
void sizefacets(ModelArrays& a);
// Sizes the per-data-position and per-active-position arrays to 0..datafacets.
// Returns false when a field index would pass the 16-bit limit.
bool sizeentered(ModelArrays& a);
// Grows the per-scale count arrays with headroom of 10, keeping their values.
void sizescales(ModelArrays& a);
// The run's working lists in their starting sizes (instance tables 0..100,
// per-scale counts 0..1).
void startingsizes(ModelArrays& a);

}  // namespace kelvor
