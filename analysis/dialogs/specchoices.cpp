/*
 * Moves the specification form's choices out of the run's settings and back into them. `specload`
 * turns settings and facet directions into texts and switches; `specapply` writes them back and
 * also converts results already held, such as standard errors and element measures, so that they
 * agree with the new settings. Each conversion depends on comparing the old value with the new
 * one, so the old must be read before it is overwritten.
 */
#include "analysis/dialogs/specchoices.h"

#include <cmath>
#include <limits>

#include "analysis/dialogs/boxnumbers.h"
#include "analysis/dialogs/pendingwriters.h"
#include "analysis/report/numbertexts.h"
#include "analysis/state/arrays.h"
#include "analysis/state/reportstate.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// Facets count from 1, and one beyond the end of the flags counts as negative. With three facets
// and only the first flagged, the positive list is "1" and the negative one "2, 3".
std::string facetlist(const ModelArrays& m, bool positive) {
    std::string text;
    const auto& flags = m.positive;
    for (std::int32_t f = 1; f <= m.nfacets; ++f) {
        const bool on = static_cast<std::size_t>(f) < flags.size() && flags[f] != 0;
        if (on != positive) continue;
        text += (text.empty() ? "" : ", ") + ltrimblanks(numbertext(f));
    }
    return text;
}

}  // namespace

SpecChoices specload(const Settings& s, const ModelArrays& m) {
    SpecChoices c;
    c.title = s.title;
    c.juxtapose = ltrimblanks(numbertext(s.juxtapose));
    c.umean = plainnumber(s.umean);
    c.uscale = plainnumber(s.uscale);
    c.udecimals = ltrimblanks(numbertext(s.udecimals));
    c.lefthand = s.lefthand != 0;
    c.totalscore = s.totalscore != 0;
    c.ascii = s.ascii == TextForm::drawing ? 'N' : s.ascii == TextForm::web ? 'W' : 'Y';
    c.realerrors = s.standarderror != 0;
    c.boxes = s.boxshow == YesNo::yes;
    c.positive = facetlist(m, true);
    c.negative = facetlist(m, false);
    return c;
}

std::vector<std::int32_t> facetnumbers(const std::string& text, std::int32_t nfacets) {
    std::vector<std::int32_t> numbers;
    // The added blank ends a number that stands last in the text.
    const std::string t = text + " ";
    double value = 0;
    bool indigits = false;
    for (char ch : t) {
        if (ch >= '0' && ch <= '9') {
            // Held as a double: a long run of digits cannot overflow.
            value = value * 10 + (ch - '0');
            indigits = true;
            continue;
        }
        // Anything but a digit separates numbers, and those outside 1 to `nfacets` are dropped:
        // "2, 14" with three facets gives just 2. Duplicates are kept.
        if (indigits && value >= 1 && value <= nfacets) numbers.push_back(static_cast<std::int32_t>(value));
        value = 0;
        indigits = false;
    }
    return numbers;
}

void standarderrorswitch(ModelArrays& m, bool toreal) {
    for (std::int32_t e = 1; e <= m.elemslots && static_cast<std::size_t>(e) < m.elemstats.size(); ++e) {
        ElementStats& st = m.elemstats[e];
        // Errors are inflated only where infit is above 1. An infit of 1.44 has the factor 1.2, so
        // 0.5 becomes 0.6, and switching back divides by the same factor.
        if (!(st.infit > 1)) continue;
        const float factor = std::sqrt(st.infit);
        st.se = toreal ? st.se * factor : st.se / factor;
    }
}

void specapply(Settings& s, ReportState& report, ModelArrays& m, const SpecChoices& c) {
    s.title = c.title;
    s.juxtapose = static_cast<std::int16_t>(boxwhole(std::fabs(boxnumber(c.juxtapose)), 0, 32767));
    s.umean = static_cast<float>(boxnumber(c.umean));
    s.ascii = static_cast<TextForm>(c.ascii);
    const float uscale = static_cast<float>(boxnumber(c.uscale));
    // A scale of zero or less is ignored. The report is rescaled from the old scale to the new, so
    // this comes before the setting changes.
    if (uscale > 0 && uscale != s.uscale) {
        uscalerescale(report, s.uscale, uscale);
        s.uscale = uscale;
    }
    s.udecimals = static_cast<std::int16_t>(boxwhole(std::fabs(boxnumber(c.udecimals)), 0, 32767));
    s.lefthand = c.lefthand ? -1 : 0;
    s.totalscore = c.totalscore ? -1 : 0;
    // Converts only when the choice differs from the setting; applying the same form twice must
    // not multiply the errors twice.
    if (c.realerrors && s.standarderror == 0) {
        standarderrorswitch(m, true);
        s.standarderror = -1;
    } else if (!c.realerrors && s.standarderror == -1) {
        standarderrorswitch(m, false);
        s.standarderror = 0;
    }
    s.boxshow = c.boxes ? YesNo::yes : YesNo::no;

    const std::int32_t n = m.nfacets;
    if (m.positive.size() < static_cast<std::size_t>(n) + 1) m.positive.resize(static_cast<std::size_t>(n) + 1, 0);
    // The new flags are built in a copy, so that the old ones remain for the comparison below.
    std::vector<std::int16_t> flags(m.positive.begin(), m.positive.end());
    for (std::int32_t f : facetnumbers(c.positive, n)) flags[f] = -1;
    // Applied second, so a facet named in both lists ends up negative. One named in neither keeps
    // its direction.
    for (std::int32_t f : facetnumbers(c.negative, n)) flags[f] = 0;
    for (std::int32_t f = 1; f <= n; ++f) {
        // Only a facet that changes direction has its measures negated, 0.7 becoming -0.7; an
        // unchanged one must keep its signs.
        if ((flags[f] != 0) == (m.positive[f] != 0)) continue;
        if (static_cast<std::size_t>(f) < m.facetlow.size() && static_cast<std::size_t>(f) < m.facethigh.size())
            for (std::int32_t e = m.facetlow[f]; e <= m.facethigh[f]; ++e)
                if (e >= 0 && static_cast<std::size_t>(e) < m.elemmeasure.size()) m.elemmeasure[e] = -m.elemmeasure[e];
        m.positive[f] = flags[f];
    }
}

}  // namespace kelvor
