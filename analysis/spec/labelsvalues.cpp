// Second pass over the Labels= scratch file: facet labels, code letters and
// priorities; element labels, anchor values, groups, weights and targets.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analysis/core/smallnumbers.h"
#include "analysis/spec/elementindex.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/labelsanchors.h"
#include "analysis/spec/labelsprocess.h"
#include "analysis/spec/labelsrecords.h"
#include "analysis/spec/modelterm.h"
#include "analysis/spec/specsteps.h"
#include "analysis/spec/splitspec.h"
#include "analysis/state/arrays.h"
#include "analysis/state/labelsstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "analysis/state/textreader.h"
#include "common/numbertext.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// An element's anchor step in the run: a bad group number refuses the line
// with error 24. False when the labels end here.
bool anchored(SpecSteps& p, std::int16_t facet, std::int32_t index, const std::string& groupfield) {
    const AnchorStep step =
        anchorelement(p.settings, p.arrays, p.labels, p.lines, p.failures, facet, index, groupfield);
    if (step == AnchorStep::badgroup) {
        // The anchor step runs after the whole file has been read, so the line and number still
        // held belong to the last record and not to this element. Both are cleared so that the
        // error does not point at the wrong line.
        p.spec.specline.clear();
        p.spec.linecount = 0;
        p.run.errornumber = 24;
    }
    return step == AnchorStep::done;
}

// A number of a Labels= field: on a bad value the warning and error 1.
bool labelnumber(SpecSteps& p, const std::string& text, float& result) {
    return specnumber(p.lines, p.run, text, result);
}

// Tells a typed zero from text that merely reads as 0. A text such as "10" holds a zero digit too,
// but callers let this answer decide only when the value itself is 0.
bool holdszero(const std::string& text) { return text.find('0') != std::string::npos; }

// The facet heading: label, code letters and estimation priority.
void facetheading(SpecSteps& p, std::int16_t facet, bool& anchorstep) {
    ModelArrays& m = p.arrays;
    const auto f = static_cast<std::size_t>(facet);
    const std::string& label = labelsfield(p.spec, 2);
    m.facetlabel[f] = label.empty() ? labelsfield(p.spec, 1) : label;
    // Upper-casing lets a lower-case "d" count in the test for D below.
    m.facetcodes[f] = asciiupper(trimblanks(labelsfield(p.spec, 3))) + " ";
    const std::string& priority = labelsfield(p.spec, 4);
    if (!priority.empty()) {
        float value = 0;
        if (!labelnumber(p, priority, value)) return;
        long long whole = 0;
        // A positive number sets the priority and a typed zero sets 0. A negative number, or text
        // read as 0 without a zero digit, leaves the priority as it was.
        if (value > 0) {
            // A priority past the 32-bit range is held at its top.
            if (!wholenumber(value, 0, 2147483647, whole)) whole = 2147483647;
            m.facetpriority[f] = static_cast<std::int32_t>(whole);
        } else if (value == 0 && holdszero(priority)) {
            m.facetpriority[f] = 0;
        }
    }
    // A D code calls for the anchor step even when no element of the facet has an anchor value or
    // a group.
    if (m.facetcodes[f].find('D') != std::string::npos) anchorstep = true;
}

// Field 6 of an element line: the element whose observations this one's are
// counted for. False with error 74 or 75 pending on a refusal.
bool targetfield(SpecSteps& p, std::int32_t slot, std::int16_t facet, const std::string& record, bool& targetgiven) {
    ModelArrays& m = p.arrays;
    const std::string& text = labelsfield(p.spec, 6);
    float value = 0;
    if (!labelnumber(p, text, value)) return false;
    // Text that reads as 0 without a zero digit counts as no target and is not refused.
    if (value == 0 && !holdszero(text)) return true;
    long long whole = 0;
    // Starting at -1 makes a number that fails the whole-number test end in error 74, just like
    // one that no element has. The sign is dropped, so -5 names element 5.
    std::int32_t target = -1;
    std::int16_t emptyfacet = 0;
    // A number past the 32-bit range names no element.
    if (wholenumber(std::fabs(value), 0, 2147483647, whole))
        target = elementslot(m, p.settings.keepzero, static_cast<std::int32_t>(whole), facet, emptyfacet);
    if (target < 0) {
        p.progress.end();
        p.outputline = "Invalid target element number: " + text + " - Specification";
        p.spec.specline = record;
        p.run.errornumber = 74;
        return false;
    }
    if (target == slot) return true;
    // The link is stored before the walk so that a circle through this element is met. If 4
    // already links to 7 and 7 now links to 4, the walk goes 7, 4, 7 and so on until the tenth
    // step gives error 75. A straight chain may have at most nine further links beyond the target
    // when it is checked.
    m.elemstats[static_cast<std::size_t>(slot)].targetlink = target;
    std::int32_t index = target;
    int steps = 0;
    while (index > 0 && m.elemstats[static_cast<std::size_t>(index)].targetlink >= 0) {
        index = m.elemstats[static_cast<std::size_t>(index)].targetlink;
        if (++steps >= 10) {
            p.progress.end();
            p.outputline = "Target element numbers circular or nested too deep: " + text + " - Specification";
            p.spec.specline = record;
            p.run.errornumber = 75;
            return false;
        }
    }
    targetgiven = true;
    return true;
}

// One element line of a facet block. False on a refusal.
bool elementline(SpecSteps& p, std::int16_t facet, std::vector<std::string>& grouptexts, bool& anchorstep,
                 bool& targetgiven) {
    ModelArrays& m = p.arrays;
    LabelsState& l = p.labels;
    const std::string record = p.spec.specline;
    std::int32_t first = 0, last = 0;
    if (!labelsrange(p.spec, p.run.errornumber, first, last)) return false;
    const std::string label = labelsfield(p.spec, 2);
    const std::string anchor = labelsfield(p.spec, 3);
    const std::string group = labelsfield(p.spec, 4);
    const std::string weighttext = labelsfield(p.spec, 5);
    const bool hastarget = !labelsfield(p.spec, 6).empty();

    float weight = 0;
    bool weightgiven = false;
    if (!weighttext.empty()) {
        if (!labelnumber(p, weighttext, weight)) return false;
        // A weight of 0 is kept only when a zero was typed; otherwise the element keeps its
        // weight. The sign is then dropped, so -0.5 is stored as 0.5.
        weightgiven = weight != 0 || holdszero(weighttext);
        weight = std::fabs(weight);
    }

    // The counter is 64-bit because a range may end at 2147483647, where a 32-bit counter would
    // overflow before the loop could end.
    for (std::int64_t n = first; n <= last; ++n) {
        const auto number = static_cast<std::int32_t>(n);
        // The number held in `keepzero` has no slot of its own to fill here. Only its label is
        // taken, and an anchor, group, weight or target on the same line does not apply to it.
        if (number == p.settings.keepzero) {
            if (!label.empty()) m.nulllabel[static_cast<std::size_t>(facet)] = label;
            continue;
        }
        std::int16_t emptyfacet = 0;
        const std::int32_t slot = elementslot(m, p.settings.keepzero, number, facet, emptyfacet);
        if (slot < 1) continue;  // every element here was indexed by the first pass
        const auto s = static_cast<std::size_t>(slot);
        // An empty field leaves what an earlier line gave the same element, while a filled one
        // replaces it. The label, anchor and group fields all follow this rule.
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
            // The flag is raised by a weight other than 1 and is not lowered here, so weights of 1
            // alone leave it as it was.
            if (weight != 1.0f) l.weightsgiven = 1;
        }
        if (hastarget && !targetfield(p, slot, facet, record, targetgiven)) return false;
    }
    return true;
}

// Every element points straight at the end of its target chain.
void resolvetargets(ModelArrays& m) {
    // With links 2 to 5 and 5 to 9, element 2 ends up linked to 9, and so does 5. A link of 0 or
    // less counts as none and is left alone. Links already shortened for lower indexes still lead
    // to the same end, so the order of the loop does not change the result.
    for (std::int32_t i = 1; i <= m.elemslots; ++i) {
        std::int32_t index = m.elemstats[static_cast<std::size_t>(i)].targetlink;
        if (index <= 0) continue;
        // Chains were checked for circles as they were made; the bound is a
        // second guard.
        for (std::int32_t steps = 0;
             steps < m.elemslots && m.elemstats[static_cast<std::size_t>(index)].targetlink >= 1; ++steps)
            index = m.elemstats[static_cast<std::size_t>(index)].targetlink;
        m.elemstats[static_cast<std::size_t>(i)].targetlink = index;
    }
}

// Drops the single blank that `numbertext` may put before a number, so a default label reads "12"
// and not " 12".
std::string withoutblank(long long n) {
    std::string t = numbertext(n);
    return t[0] == ' ' ? t.substr(1) : t;
}

}  // namespace

// Needs the first pass to have run: `elemslots`, the facet ranges and the element index table must
// be filled before lines can be matched to slots. Fields are stored as the lines are read. Target
// chains, default labels and anchors wait until the file is done, because each of them depends on
// all the lines.
void labelsvalues(SpecSteps& p) {
    ModelArrays& m = p.arrays;
    LabelsState& l = p.labels;
    ProgressControl& progress = p.progress;
    progress.poll();
    if (p.run.errornumber != 0) return;
    if (!labelsopen(l.labelsfile, p.textfiles, p.files, progress)) return;
    // Closes the file on every return below. On the normal path it has been closed already, so the
    // guard then closes it a second time.
    struct Guard {
        TextFiles& files;
        ~Guard() { files.utf8close(kLabelsFile); }
    } guard{p.textfiles};

    labelsrecord(p.spec, p.textfiles, p.settings);
    // The letter must be taken before the keyword record is passed over, because that step
    // overwrites field 1 with "*".
    l.labelsflag = asciiupper(labelsfield(p.spec, 1).substr(0, 1));
    bool anchorstep = false;
    bool targetgiven = false;
    if (labelscheckpoint(progress)) return;
    labelsskipkeyword(p.spec, p.textfiles, p.settings);

    // Group fields as written, held until the anchor step.
    std::vector<std::string> grouptexts(static_cast<std::size_t>(m.elemslots) + 1);
    while (!labelsatend(p.textfiles)) {
        if (labelscheckpoint(progress)) return;
        std::int16_t error = 0;
        const std::int16_t facet = textinteger(labelsfield(p.spec, 1), m.nfacets, error);
        if (error != 0 || facet < 1) return;  // the first pass refused this already
        facetheading(p, facet, anchorstep);
        if (p.run.errornumber != 0) return;
        for (;;) {
            labelsrecord(p.spec, p.textfiles, p.settings);
            // Reading at the end of the file also gives "*", so a last block without a closing "*"
            // still ends here.
            if (labelsfield(p.spec, 1) == "*") break;
            // A line with a single field names an element but gives nothing to store, so it is
            // passed over.
            if (p.spec.splitlast < 2) continue;
            if (!elementline(p, facet, grouptexts, anchorstep, targetgiven)) return;
        }
        // Leaves the next facet heading split in `fields`; the top of the loop uses it without
        // another read.
        labelsskipstars(p.spec, p.textfiles, p.settings);
    }

    p.textfiles.utf8close(kLabelsFile);
    if (labelscheckpoint(progress)) return;
    // A target may get its own target on a later line, so chains are shortened only once all the
    // lines are in.
    if (targetgiven) resolvetargets(m);

    for (std::int32_t i = 1; i <= m.elemslots; ++i) {
        std::string& label = m.elemlabel[static_cast<std::size_t>(i)];
        // Default labels are filled in before the length is taken, so the width covers them as
        // well. The length is in bytes and is held at 32767 to fit 16 bits.
        if (label.empty()) label = withoutblank(m.elemnumber[static_cast<std::size_t>(i)]);
        const auto length = static_cast<std::int16_t>(std::min<std::size_t>(label.size(), 32767));
        if (length > l.labelwidthmax) l.labelwidthmax = length;
    }
    for (std::size_t f = 1; f <= static_cast<std::size_t>(m.nfacets); ++f)
        if (m.nulllabel[f].empty()) m.nulllabel[f] = withoutblank(p.settings.keepzero);

    // Waits for the whole file because a later line can still change an element's anchor or group
    // text.
    if (anchorstep) {
        for (std::int16_t f = 1; f <= m.nfacets; ++f) {
            // A facet whose high index is 0 or less has no elements to step through.
            if (m.facethigh[static_cast<std::size_t>(f)] <= 0) continue;
            for (std::int32_t i = m.facetlow[static_cast<std::size_t>(f)];
                 i <= m.facethigh[static_cast<std::size_t>(f)]; ++i)
                if (!anchored(p, f, i, grouptexts[static_cast<std::size_t>(i)])) return;
        }
    }
    p.progress.end();
}

}  // namespace kelvor
