/*
 * Settles the group, measure and status of one element from its group field, its anchor text and
 * the first code letter of its facet. The group is worked out first and stored as a negative
 * number; it turns positive only when the facet is group-anchored and the element also has an
 * anchor value. The element's label and anchor text must already be in their arrays, since both
 * are read here. Bad groups and out-of-range anchors end the step early with their own result.
 */
#include "analysis/spec/labelsanchors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analysis/core/failuresink.h"
#include "analysis/core/messagesink.h"
#include "analysis/core/smallnumbers.h"
#include "analysis/core/userunits.h"
#include "analysis/state/arrays.h"
#include "analysis/state/labelsstate.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// A "$" position or width: the leading number, rounded halves to even, held
// to what a label can hold.
long long labelposition(const std::string& text) {
    // The value is held to -1..1e9 before the cast, because a double too large for the integer
    // type has no defined conversion.
    const double value = std::nearbyint(leadingnumber(text));
    if (value < 0) return static_cast<long long>(std::max(value, -1.0));
    return static_cast<long long>(std::min(value, 1.0e9));
}

// A leading number of 0 counts only when the text has a digit 0, which tells a written zero from
// an empty field.
bool isnumber(const std::string& text) { return leadingnumber(text) != 0 || text.find('0') != std::string::npos; }

}  // namespace

std::string grouptext(const std::string& groupfield, const std::string& label) {
    if (groupfield.empty() || groupfield[0] != '$') return groupfield;
    const long long start = labelposition(groupfield.substr(1));
    long long width = 0;
    const std::size_t w = groupfield.find_first_of("Ww");
    if (w != std::string::npos) width = labelposition(groupfield.substr(w + 1));
    if (width < 1) width = 1;
    if (start < 1) return std::string();
    // With label "North-East", "$7W4" gives "East" and "$11" gives "". This test also keeps substr
    // from throwing on a start beyond the label; a width that runs past the end is simply cut
    // short.
    if (static_cast<std::size_t>(start) > label.size()) return std::string();
    return label.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(width));
}

AnchorStep anchorelement(const Settings& s, ModelArrays& m, LabelsState& l, MessageSink& lines, FailureSink& failures,
                         std::int16_t facet, std::int32_t index, const std::string& groupfield) {
    const auto f = static_cast<std::size_t>(facet);
    const auto e = static_cast<std::size_t>(index);
    const std::string& label = m.elemlabel[e];
    const std::string& anchor = l.elemanchortext[e];
    const std::string g = grouptext(groupfield, label);
    const char code = m.facetcodes[f].empty() ? ' ' : m.facetcodes[f][0];

    bool grouped = false;
    if (!g.empty()) {
        std::int16_t error = 0;
        const std::int16_t group = textinteger(g, 32760, error);
        if (error != 0) {
            lines.warn("Invalid group number: " + g + " (" + numbertext(m.elemnumber[e]) + "," + label + "," + anchor +
                       "," + groupfield + " )");
            return AnchorStep::badgroup;
        }
        // Group 3 is kept as -3 until the anchor value is known.
        m.elemgroup[e] = static_cast<std::int16_t>(-group);
        grouped = true;
        if (group > m.facetmaxgroup[f]) m.facetmaxgroup[f] = group;
    }

    // Code D sets measure 0 and status 1 whatever the anchor text says, so it returns before that
    // text is read.
    if (code == 'D') {
        m.elemstatus[e] = 1;
        m.elemmeasure[e] = 0;
        return AnchorStep::done;
    }
    if (!isnumber(anchor)) return AnchorStep::done;

    // Written in user units; Umean= and Uscale= are fixed before Labels=.
    const auto value = static_cast<float>(userlogits(s, leadingnumber(anchor)));
    // The limit applies after conversion from user units, and the negated form catches NaN too.
    // Nothing has been stored as a measure yet, but the group already has.
    if (!(std::fabs(value) <= s.hardware)) {
        failures.failure(20,
                         "Anchor value outside range: " + numbertext(value) + " (" + numbertext(m.elemnumber[e]) + "," +
                             label + "," + anchor + "," + groupfield + ")",
                         "");
        return AnchorStep::failed;
    }
    m.elemmeasure[e] = value;
    m.elemstats[e].anchorvalue = value;  // the preset measure
    if (code == 'A' || code == 'D') {
        m.elemstatus[e] = 1;
        return AnchorStep::done;
    }
    const bool groupanchored = code == 'G' || code == 'X';
    // Both conditions are needed: without a group the value remains a preset and the facet is
    // noted for a warning.
    if (groupanchored && grouped) {
        m.elemstatus[e] = 1;
        m.elemgroup[e] = static_cast<std::int16_t>(std::abs(m.elemgroup[e]));
        return AnchorStep::done;
    }
    // A preset of exactly 0 must be told apart from none.
    if (value == 0) m.elemstats[e].anchorvalue = s.minexp;
    // Holds one facet only, so a later such element overwrites it; `labelssetup` prints the
    // warning once, after all elements.
    if (groupanchored) l.groupwarning = facet;
    return AnchorStep::done;
}

}  // namespace kelvor
