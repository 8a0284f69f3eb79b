// The rating-scale instances of the model statements: one per statement, or,
// for a statement with "#" terms, one per combination of "#" elements.
#include <cmath>

#include "analysis/core/messagesink.h"
#include "analysis/run/datastore.h"
#include "analysis/run/modelrow.h"
#include "analysis/spec/modeltables.h"
#include "analysis/state/arrays.h"
#include "analysis/state/datastate.h"
#include "analysis/state/modeltablesstate.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

// Makes index i usable with 100 spare slots behind it: i = 100 in a vector of 100 gives a size of
// 201. Growing may move the storage, so hold no reference into v across the call. A negative i is
// ignored.
void ensure(std::vector<std::int32_t>& v, std::int64_t i, std::int32_t fill) {
    if (i >= 0 && static_cast<std::size_t>(i) >= v.size()) v.resize(static_cast<std::size_t>(i) + 101, fill);
}

}  // namespace

// Skips the first character of the code and rounds the number after it: as a rating scale, "R5"
// gives 5 and a bare "R" the default 9. The caller's cut is cleared first, so it is nonzero just
// for a binomial code such as "D3".
std::int16_t scaletopcategory(const std::string& code, ScaleKind scaletype, std::int16_t& cut) {
    cut = 0;
    double v = code.size() > 1 ? std::nearbyint(leadingnumber(code.substr(1))) : 0.0;
    // The test is negated so that a NaN also becomes 0; the cast that follows needs a value within
    // 16 bits.
    if (!(v >= -32768 && v <= 32767)) v = 0;  // no 16-bit number: as if none were given
    const auto n = static_cast<std::int16_t>(v);
    switch (scaletype) {
        case ScaleKind::ratingscale: return n < 1 ? std::int16_t{9} : n;
        case ScaleKind::binomialtrials:
            if (!code.empty() && (code[0] == 'D' || code[0] == 'd')) {
                // "D3" leaves 3 in cut and returns 1, so the scale has categories 0 and 1 whatever
                // the number is.
                cut = static_cast<std::int16_t>(n < 0 ? -n : n);
                return 1;
            }
            return n == 0 ? std::int16_t{1} : n;
        case ScaleKind::poissoncounts: return 255;
        default: return n;
    }
}

void scaleinstancesetup(ModelArrays& r, ModelTables& models, DataState& data, MessageSink& lines, std::int32_t m,
                        ScaleKind scaletype, bool hashterm) {
    r.ninstances += 1;
    growmodels(r, lines);
    ensure(r.instancemodel, r.ninstances, 0);
    ensure(r.instancescale, r.ninstances, 0);
    const std::int32_t cur = r.ninstances;
    r.instancemodel[static_cast<std::size_t>(cur)] = m;
    // An entry of -2 means no instance yet. The first instance stores its own number, and a second
    // one turns the entry into -1, so a single number is never mistaken for the whole set.
    if (static_cast<std::size_t>(m) < r.modelinstance.size())
        r.modelinstance[static_cast<std::size_t>(m)] = r.modelinstance[static_cast<std::size_t>(m)] == -2 ? cur : -1;

    const std::int32_t d = cell(r.modeldefinition, m);
    const bool defined = d >= 0 && static_cast<std::size_t>(d) < r.ratingscales.size();
    const std::string code =
        defined ? r.ratingscales[static_cast<std::size_t>(d)][kScaleCode] : modelfield(r, r.scalefield, m);
    // Statements that share a definition share one scale unless its options contain "S". If
    // instances 1 and 2 both use definition 4, instance 2 copies the scale number of instance 1
    // and nscales stays put. The early return is sound because the scale's top category was set
    // with the first of them.
    if (defined && !hashterm &&
        r.ratingscales[static_cast<std::size_t>(d)][kScaleOptions].find('S') == std::string::npos) {
        for (std::int32_t k = cur - 1; k >= 0; --k) {
            if (cell(r.modeldefinition, cell(r.instancemodel, k)) == d) {
                r.instancescale[static_cast<std::size_t>(cur)] = r.instancescale[static_cast<std::size_t>(k)];
                return;
            }
        }
    }
    r.nscales += 1;
    r.instancescale[static_cast<std::size_t>(cur)] = r.nscales;
    sizescales(r);
    std::int16_t cut = 0;
    const std::int16_t top = scaletopcategory(code, scaletype, cut);
    if (scaletype == ScaleKind::poissoncounts) models.poissonscales = -1;
    r.scaletop[static_cast<std::size_t>(r.nscales)] = top;
    if (cut != 0) r.scalecodenumber[static_cast<std::size_t>(r.nscales)] = cut;
    if (!hashterm) return;

    std::vector<std::int32_t>& inst = data.eleminstance;
    for (std::int16_t k = r.activepositions; k >= 1; --k) {
        if (modelfield(r, k, m).find('#') == std::string::npos) continue;
        const std::int32_t e = cell(r.currentelements, k);
        if (e < 0 || static_cast<std::size_t>(e) >= inst.size()) continue;
        std::int32_t& slot = inst[static_cast<std::size_t>(e)];
        // The same marking per element: -2 is unused, -1 is several instances. An element that
        // stands in two positions of this one instance meets its own number and keeps it.
        slot = slot == -2 ? cur : (slot == cur ? cur : -1);
    }
    modelrowstore(r, r.currentelements, cur);
}

}  // namespace kelvor
