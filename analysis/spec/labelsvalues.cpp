// Second pass over the Labels= scratch file: facet labels, code letters and
// priorities; element labels, anchor values, groups, weights and targets.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/state/analysis.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/progressline.h"
#include "analysis/core/smallnumbers.h"
#include "analysis/spec/elementindex.h"
#include "analysis/core/errorreporter.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/messagelines.h"
#include "analysis/spec/labelsanchors.h"
#include "analysis/spec/labelsprocess.h"
#include "analysis/spec/labelsrecords.h"
#include "analysis/spec/modelterm.h"
#include "analysis/spec/splitspec.h"
#include "common/numbertext.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// An element's anchor step in the run: a bad group number refuses the line
// with error 24. False when the labels end here.
bool anchored(Analysis& a, std::int16_t facet, std::int32_t index, const std::string& groupfield) {
    RunMessageLines lines(a);
    RunFailures failures(a);
    const AnchorStep step = anchorelement(a.settings, a.arrays, a.labels, lines, failures, facet, index, groupfield);
    if (step == AnchorStep::badgroup) {
        a.spec.specline.clear();
        a.spec.linecount = 0;
        a.run.errornumber = 24;
    }
    return step == AnchorStep::done;
}

// A number of a Labels= field: on a bad value the warning and error 1.
bool labelnumber(Analysis& a, const std::string& text, float& result) {
    RunMessageLines lines(a);
    return specnumber(lines, a.run, text, result);
}

bool holdszero(const std::string& text) { return text.find('0') != std::string::npos; }

// The facet heading: label, code letters and estimation priority.
void facetheading(Analysis& a, std::int16_t facet, bool& anchorstep) {
    ModelArrays& m = a.arrays;
    const auto f = static_cast<std::size_t>(facet);
    const std::string& label = labelsfield(a.spec, 2);
    m.facetlabel[f] = label.empty() ? labelsfield(a.spec, 1) : label;
    m.facetcodes[f] = asciiupper(trimblanks(labelsfield(a.spec, 3))) + " ";
    const std::string& priority = labelsfield(a.spec, 4);
    if (!priority.empty()) {
        float value = 0;
        if (!labelnumber(a, priority, value)) return;
        long long whole = 0;
        if (value > 0) {
            // A priority past the 32-bit range is held at its top.
            if (!wholenumber(value, 0, 2147483647, whole)) whole = 2147483647;
            m.facetpriority[f] = static_cast<std::int32_t>(whole);
        } else if (value == 0 && holdszero(priority)) {
            m.facetpriority[f] = 0;
        }
    }
    if (m.facetcodes[f].find('D') != std::string::npos) anchorstep = true;
}

// Field 6 of an element line: the element whose observations this one's are
// counted for. False with error 74 or 75 pending on a refusal.
bool targetfield(Analysis& a, std::int32_t slot, std::int16_t facet, const std::string& record,
                 bool& targetgiven) {
    ModelArrays& m = a.arrays;
    const std::string& text = labelsfield(a.spec, 6);
    float value = 0;
    if (!labelnumber(a, text, value)) return false;
    if (value == 0 && !holdszero(text)) return true;
    long long whole = 0;
    std::int32_t target = -1;
    std::int16_t emptyfacet = 0;
    // A number past the 32-bit range names no element.
    if (wholenumber(std::fabs(value), 0, 2147483647, whole))
        target = elementslot(m, a.settings.keepzero, static_cast<std::int32_t>(whole), facet,
                             emptyfacet);
    if (target < 0) {
        progressend(a);
        a.report.outputline = "Invalid target element number: " + text + " - Specification";
        a.spec.specline = record;
        a.run.errornumber = 74;
        return false;
    }
    if (target == slot) return true;
    m.elemstats[static_cast<std::size_t>(slot)].targetlink = target;
    std::int32_t index = target;
    int steps = 0;
    while (index > 0 && m.elemstats[static_cast<std::size_t>(index)].targetlink >= 0) {
        index = m.elemstats[static_cast<std::size_t>(index)].targetlink;
        if (++steps >= 10) {
            progressend(a);
            a.report.outputline =
                "Target element numbers circular or nested too deep: " + text + " - Specification";
            a.spec.specline = record;
            a.run.errornumber = 75;
            return false;
        }
    }
    targetgiven = true;
    return true;
}

// One element line of a facet block. False on a refusal.
bool elementline(Analysis& a, std::int16_t facet, std::vector<std::string>& grouptexts,
                 bool& anchorstep, bool& targetgiven) {
    ModelArrays& m = a.arrays;
    LabelsState& l = a.labels;
    const std::string record = a.spec.specline;
    std::int32_t first = 0, last = 0;
    if (!labelsrange(a.spec, a.run.errornumber, first, last)) return false;
    const std::string label = labelsfield(a.spec, 2);
    const std::string anchor = labelsfield(a.spec, 3);
    const std::string group = labelsfield(a.spec, 4);
    const std::string weighttext = labelsfield(a.spec, 5);
    const bool hastarget = !labelsfield(a.spec, 6).empty();

    float weight = 0;
    bool weightgiven = false;
    if (!weighttext.empty()) {
        if (!labelnumber(a, weighttext, weight)) return false;
        weightgiven = weight != 0 || holdszero(weighttext);
        weight = std::fabs(weight);
    }

    for (std::int64_t n = first; n <= last; ++n) {
        const auto number = static_cast<std::int32_t>(n);
        if (number == a.settings.keepzero) {
            if (!label.empty()) m.nulllabel[static_cast<std::size_t>(facet)] = label;
            continue;
        }
        std::int16_t emptyfacet = 0;
        const std::int32_t slot = elementslot(m, a.settings.keepzero, number, facet, emptyfacet);
        if (slot < 1) continue;  // every element here was indexed by the first pass
        const auto s = static_cast<std::size_t>(slot);
        if (!label.empty()) m.elemlabel[s] = label;
        if (!anchor.empty()) {
            l.elemanchortext[s] = anchor;
            anchorstep = true;
        }
        if (!group.empty()) {
            grouptexts[s] = group;
            anchorstep = true;
        }
        if (weightgiven) {
            m.elemstats[s].weight = weight;
            if (weight != 1.0f) l.weightsgiven = 1;
        }
        if (hastarget && !targetfield(a, slot, facet, record, targetgiven)) return false;
    }
    return true;
}

// Every element points straight at the end of its target chain.
void resolvetargets(ModelArrays& m) {
    for (std::int32_t i = 1; i <= m.elemslots; ++i) {
        std::int32_t index = m.elemstats[static_cast<std::size_t>(i)].targetlink;
        if (index <= 0) continue;
        // Chains were checked for circles as they were made; the bound is a
        // second guard.
        for (std::int32_t steps = 0;
             steps < m.elemslots && m.elemstats[static_cast<std::size_t>(index)].targetlink >= 1;
             ++steps)
            index = m.elemstats[static_cast<std::size_t>(index)].targetlink;
        m.elemstats[static_cast<std::size_t>(i)].targetlink = index;
    }
}

std::string withoutblank(long long n) {
    std::string t = numbertext(n);
    return t[0] == ' ' ? t.substr(1) : t;
}

}  // namespace

void labelsvalues(Analysis& a) {
    ModelArrays& m = a.arrays;
    LabelsState& l = a.labels;
    RunProgress progress(a);
    keypoll(a);
    if (a.run.errornumber != 0) return;
    if (!labelsopen(a)) return;
    struct Guard {
        Analysis& a;
        ~Guard() { a.textfiles.utf8close(kLabelsFile); }
    } guard{a};

    labelsrecord(a.spec, a.textfiles, a.settings);
    l.labelsflag = asciiupper(labelsfield(a.spec, 1).substr(0, 1));
    bool anchorstep = false;
    bool targetgiven = false;
    if (labelscheckpoint(progress)) return;
    labelsskipkeyword(a.spec, a.textfiles, a.settings);

    // Group fields as written, held until the anchor step.
    std::vector<std::string> grouptexts(static_cast<std::size_t>(m.elemslots) + 1);
    while (!labelsatend(a.textfiles)) {
        if (labelscheckpoint(progress)) return;
        std::int16_t error = 0;
        const std::int16_t facet = textinteger(labelsfield(a.spec, 1), m.nfacets, error);
        if (error != 0 || facet < 1) return;  // the first pass refused this already
        facetheading(a, facet, anchorstep);
        if (a.run.errornumber != 0) return;
        for (;;) {
            labelsrecord(a.spec, a.textfiles, a.settings);
            if (labelsfield(a.spec, 1) == "*") break;
            if (a.spec.splitlast < 2) continue;
            if (!elementline(a, facet, grouptexts, anchorstep, targetgiven)) return;
        }
        labelsskipstars(a.spec, a.textfiles, a.settings);
    }

    a.textfiles.utf8close(kLabelsFile);
    if (labelscheckpoint(progress)) return;
    if (targetgiven) resolvetargets(m);

    for (std::int32_t i = 1; i <= m.elemslots; ++i) {
        std::string& label = m.elemlabel[static_cast<std::size_t>(i)];
        if (label.empty()) label = withoutblank(m.elemnumber[static_cast<std::size_t>(i)]);
        const auto length = static_cast<std::int16_t>(std::min<std::size_t>(label.size(), 32767));
        if (length > l.labelwidthmax) l.labelwidthmax = length;
    }
    for (std::size_t f = 1; f <= static_cast<std::size_t>(m.nfacets); ++f)
        if (m.nulllabel[f].empty()) m.nulllabel[f] = withoutblank(a.settings.keepzero);

    if (anchorstep) {
        for (std::int16_t f = 1; f <= m.nfacets; ++f) {
            if (m.facethigh[static_cast<std::size_t>(f)] <= 0) continue;
            for (std::int32_t i = m.facetlow[static_cast<std::size_t>(f)];
                 i <= m.facethigh[static_cast<std::size_t>(f)]; ++i)
                if (!anchored(a, f, i, grouptexts[static_cast<std::size_t>(i)])) return;
        }
    }
    progressend(a);
}

}  // namespace kelvor
