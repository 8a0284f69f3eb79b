/*
 * Moves the bias dialog's choices between the stored settings and the form. biasload fills a
 * BiasChoices from the settings, the facet list and the dialog's memory; biaslistclick keeps it
 * consistent while the user clicks; biasoptions checks it and returns either a message or the
 * codes and selection for the analysis. The arrangement codes in DialogState link the two ends:
 * biasoptions writes them and the next biasload reads them back. Facet numbers start at 1, while
 * the check lists are indexed from 0.
 */
#include "analysis/dialogs/biaschoices.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "analysis/core/headingtexts.h"
#include "analysis/dialogs/boxnumbers.h"
#include "analysis/dialogs/dialogstate.h"
#include "analysis/report/numbertexts.h"
#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// Gives the 1-based facet number of the first checked item, so 0 is free to mean that nothing is
// checked.
std::int32_t firstchecked(const std::vector<bool>& on) {
    for (std::size_t i = 0; i < on.size(); ++i)
        if (on[i]) return static_cast<std::int32_t>(i) + 1;
    return 0;
}

// A facet number that matches no item, such as 0, clears the whole list.
void checkonly(std::vector<bool>& on, std::int32_t facet) {
    for (std::size_t i = 0; i < on.size(); ++i) on[i] = static_cast<std::int32_t>(i) + 1 == facet;
}

// The arrangement boxes from stored codes. Only the first letter of each
// code counts: the "N" appended as a tie-break is not a choice of the user.
void loadarrangement(BiasChoices& c, const std::string& codes) {
    // Without stored codes the boxes start as measure order, descending.
    if (codes.empty()) {
        c.descend = c.measure = true;
        return;
    }
    std::size_t start = 0;
    while (start <= codes.size()) {
        std::size_t end = codes.find(',', start);
        if (end == std::string::npos) end = codes.size();
        for (std::size_t i = start; i < end; ++i) {
            const char l = codes[i];
            if (!std::isalpha(static_cast<unsigned char>(l))) continue;
            // The letter's case carries the direction: "mN,aN" ticks measure, label and descend,
            // while "M" would tick ascend.
            const bool up = l >= 'A' && l <= 'Z';
            switch (up ? l : static_cast<char>(l - 'a' + 'A')) {
                case 'A': c.label = true; break;
                case 'M': c.measure = true; break;
                case 'N': c.number = true; break;
                case 'F': c.fit = true; break;
                // An unknown letter is passed over without touching the direction, and the search
                // goes on to the next letter of the same code.
                default: continue;
            }
            (up ? c.ascend : c.descend) = true;
            break;
        }
        start = end + 1;
    }
}

}  // namespace

BiasChoices biasload(const Settings& s, const ModelArrays& m, const DialogState& d) {
    BiasChoices c;
    loadarrangement(c, d.biasarrange);
    const std::int16_t n = m.nfacets;
    for (std::int32_t f = 1; f <= n; ++f) c.facets.push_back(facetitem(s, m, f));
    c.upper.assign(c.facets.size(), false);
    c.lower.assign(c.facets.size(), false);
    std::int32_t first = d.biasterm1, second = d.biasterm2;
    // The pair is taken from the dialog's own memory first, then from the run's bias
    // specification, and last from facets 1 and 2. With a single facet both lists fall back to
    // facet 1, which biasoptions refuses until the user changes it.
    bool set = d.nbiasterm >= 2;
    if (!set && m.biasfacets.size() > 2 && m.biasfacets[1] > 0 && m.biasfacets[2] > 0) {
        // The run's own bias specification named a pair.
        first = m.biasfacets[1];
        second = m.biasfacets[2];
        set = true;
    }
    if (!set) {
        first = 1;
        second = n >= 2 ? 2 : 1;
    }
    if (first >= 1 && first <= n) checkonly(c.upper, first);
    if (second >= 1 && second <= n) checkonly(c.lower, second);
    c.reportfacet = set ? first : 1;
    c.barchart = s.barchart > 0;
    c.excel13 = d.biasplot13 != 0;
    c.excel14 = d.biasplot14 != 0;
    c.table13 = s.baselinetable != 0;
    c.table14 = s.pairwisetable != 0;
    c.ability = s.biasdirection == 1;
    // The size, significance and iteration values are shown without their sign.
    c.zsize = plainnumber(std::fabs(s.zscoresize));
    c.zsig = shorttext(std::fabs(s.zscoresig));
    c.iterations = shorttext(std::fabs(static_cast<double>(s.iterations)));
    return c;
}

void biaslistclick(BiasChoices& c, bool upperlist, std::size_t clicked) {
    std::vector<bool>& on = upperlist ? c.upper : c.lower;
    if (clicked >= on.size()) return;
    checkonly(on, static_cast<std::int32_t>(clicked) + 1);
    // The element typed in the dialog is looked up in this facet, so it has to follow the upper
    // list; clicks in the lower list leave it alone.
    if (upperlist) c.reportfacet = static_cast<std::int32_t>(clicked) + 1;
}

BiasRequest biasoptions(Settings& s, const ModelArrays& m, DialogState& d, const BiasChoices& c) {
    BiasRequest r;
    // Cleared before the checks, so a refused request leaves no codes behind and the next biasload
    // shows the default order. The settings, in contrast, are written only after all checks have
    // passed.
    d.biasarrange.clear();
    const auto message = [&r](const std::string& text) {
        r.message = {text, 0, "Bias/Interaction", 316};
        return r;
    };
    const std::int32_t upper = firstchecked(c.upper);
    if (upper == 0) return message("Please check a Facet in upper list");
    const std::int32_t lower = firstchecked(c.lower);
    if (lower == upper) return message("Please check different facets in upper and lower list");
    if (lower == 0) return message("Please check a Facet in lower list");
    if (!c.ascend && !c.descend) return message("Please select Ascend/Descend");
    std::string letters;
    if (c.measure) letters += 'M';
    if (c.number) letters += 'N';
    if (c.label) letters += 'A';
    if (c.fit) letters += 'F';
    if (letters.empty()) return message("Please select Measure/Number/... order");
    for (char l : letters) {
        // Upper case means ascending and wins if both directions are set. Measure and number give
        // "MN,N" when ascending and "mN,nN" when descending; a plain "N" needs no tie-break of its
        // own.
        std::string code(1, c.ascend ? l : static_cast<char>(l - 'A' + 'a'));
        if (code != "N") code += "N";
        r.codes += (r.codes.empty() ? "" : ",") + code;
    }
    d.biasarrange = r.codes;

    s.barchart = c.barchart ? 1 : 0;
    d.biasplot13 = c.excel13 ? -1 : 0;
    d.biasplot14 = c.excel14 ? -1 : 0;
    s.baselinetable = c.table13 ? 1 : 0;
    s.pairwisetable = c.table14 ? 1 : 0;
    s.biasdirection = c.ability ? 1 : -1;
    s.zscoresize = static_cast<float>(boxnumber(c.zsize));
    s.zscoresig = static_cast<float>(boxnumber(c.zsig));
    // The full 32-bit range is allowed, so an oversized entry is held at the limit instead of
    // overflowing in the conversion.
    s.iterations = boxwhole(boxnumber(c.iterations), std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());

    BiasSelection& sel = r.selection;
    sel.facets = {static_cast<std::int16_t>(upper), static_cast<std::int16_t>(lower)};
    sel.barchart = s.barchart;
    sel.biastable13 = s.baselinetable;
    sel.biastable14 = s.pairwisetable;
    // Stays -1 when no element was typed; targetunmatched tells that case apart from a typed
    // number that was not found.
    sel.biastarget = -1;
    const std::string typed = trimblanks(c.element);
    if (!typed.empty()) {
        // A number that no element of the report facet carries matches no term.
        sel.targetunmatched = true;
        // Halves go to even, so "2.5" looks for element 2. The comparison below is made in double,
        // so a huge number just matches nothing.
        const double wanted = roundeven(boxnumber(typed));
        const std::int32_t f = c.reportfacet;
        if (f >= 1 && static_cast<std::size_t>(f) < m.facetlow.size() &&
            static_cast<std::size_t>(f) < m.facethigh.size()) {
            for (std::int32_t e = m.facetlow[f]; e <= m.facethigh[f]; ++e) {
                if (elementnumber(m, e) == wanted) {
                    // The target is the element's index in the model arrays, not the number the
                    // user typed.
                    sel.biastarget = e;
                    sel.targetunmatched = false;
                    break;
                }
            }
        }
    }
    return r;
}

}  // namespace kelvor
