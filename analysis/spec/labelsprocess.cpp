// First pass over the Labels= scratch file: the element index table.
#include "analysis/spec/labelsprocess.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "analysis/core/shellsorts.h"
#include "analysis/core/smallnumbers.h"
#include "analysis/spec/labelsrecords.h"
#include "analysis/spec/modelterm.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/arrays.h"
#include "analysis/state/labelsstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "analysis/state/textreader.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// numbertext puts a blank before the number, which would split a range such as "1-2000" in the
// progress text.
std::string withoutblank(long long n) {
    std::string t = numbertext(n);
    return t[0] == ' ' ? t.substr(1) : t;
}

// Stopping, or a refusal pending.
bool halted(const RunControl& run) { return stopping(run) || run.errornumber != 0; }

// Closes the scratch file however the pass ends.
struct LabelsFileGuard {
    TextFiles& files;
    // Also runs after the explicit close at the normal end of the pass, so closing twice has to be
    // acceptable.
    ~LabelsFileGuard() { files.utf8close(kLabelsFile); }
};

// The (facet, element number) pairs of the list, 1-based, in list order.
struct ElementList {
    // Index 0 is unused, so both vectors hold `capacity` + 1 entries, here two for a capacity of
    // 1.
    std::vector<std::int16_t> facets{0, 0};
    std::vector<std::int32_t> elements{0, 0};
    std::int64_t length = 0;
    std::int64_t capacity = 1;
};

// Makes room for `count` more entries. False (error 73 pending) when the
// list would pass its limit or memory runs out; nothing is allocated then.
bool makeroom(SpecSteps& p, ElementList& list, std::int64_t count) {
    if (list.capacity >= list.length + count) return true;
    const std::int64_t total = list.length + count;
    p.labels.labelsprocessed = total;
    if (total > kMaxLabelEntries) {
        p.run.errornumber = 73;
        return false;
    }
    // The spare 1000 entries save a resize for every single-element line: going from 1 to 2
    // entries makes the capacity 1002. The limit still caps the growth.
    const std::int64_t grown = std::min(total + 1000, kMaxLabelEntries);
    try {
        list.facets.resize(static_cast<std::size_t>(grown) + 1, 0);
        list.elements.resize(static_cast<std::size_t>(grown) + 1, 0);
    } catch (const std::bad_alloc&) {
        p.run.errornumber = 73;
        return false;
    }
    // Set only after both vectors have grown, so a failed allocation never leaves a capacity that
    // one of them lacks.
    list.capacity = grown;
    return true;
}

// One facet block's element lines, up to the "*" that ends it.
bool collectblock(SpecSteps& p, ElementList& list, std::int16_t facet, bool& inorder, std::int16_t& lastfacet,
                  std::int64_t& lastnumber) {
    const std::int32_t keepzero = p.settings.keepzero;
    for (;;) {
        // Reading comes first because the facet's own line is still the current record when the
        // block starts.
        labelsrecord(p.spec, p.textfiles, p.settings);
        if (labelsfield(p.spec, 1) == "*") return true;
        std::int32_t first = 0, last = 0;
        if (!labelsrange(p.spec, p.run.errornumber, first, last)) return false;
        // An equal number is not out of order: "1-5" followed by "5" only makes a duplicate, which
        // is dropped later. "1-5" followed by "3" clears the flag. The last facet and number carry
        // over from block to block, so facets given in descending order are noticed too.
        if (facet < lastfacet || (facet == lastfacet && first < lastnumber)) inorder = false;
        lastfacet = facet;
        lastnumber = last;

        const std::int64_t count = static_cast<std::int64_t>(last) - first + 1;
        if (count > 999) {
            std::string note = ".adding" + numbertext(first) + "-" + withoutblank(last);
            // When the range starts at 1 its end already tells the count; 1001-3000 gets "= 2000"
            // added.
            if (first != 1) note += " =" + numbertext(count);
            p.progress.text(note + " elements to list.");
        }
        if (!makeroom(p, list, count)) return false;
        // The 64-bit counter lets the loop end even when `last` is the largest 32-bit number.
        for (std::int64_t n = first; n <= last; ++n) {
            const auto number = static_cast<std::int32_t>(n);
            // The null element is left out of the list, so it gets no index; the room made for it
            // stays spare.
            if (number == keepzero) {
                p.lines.show(" ");
                p.lines.warn("Warning (16)! Null element" + numbertext(keepzero) +
                             " is specified in Labels= for facet" + numbertext(facet));
                continue;
            }
            ++list.length;
            list.facets[static_cast<std::size_t>(list.length)] = facet;
            list.elements[static_cast<std::size_t>(list.length)] = number;
        }
    }
}

// The distinct pairs of the sorted list; -1 after a sequence failure.
std::int64_t countdistinct(FailureSink& failures, const ElementList& list) {
    // Needs the pairs in ascending order by facet, then number, and checks this as it goes. The
    // pairs (1,1), (1,1), (1,2), (2,1) count as 3. The number may fall when the facet rises,
    // because `element` restarts there.
    std::int64_t count = 0;
    std::int32_t facet = -1;
    std::int64_t element = -1;
    for (std::int64_t i = 1; i <= list.length; ++i) {
        const std::int32_t f = list.facets[static_cast<std::size_t>(i)];
        const std::int32_t e = list.elements[static_cast<std::size_t>(i)];
        if (f > facet) {
            facet = f;
            element = e;
            ++count;
        } else if (f == facet) {
            if (e > element) {
                element = e;
                ++count;
            } else if (e < element) {
                failures.failure(18, "Lsort sequence error (1)", ". Contact ");
                return -1;
            }
        } else {
            failures.failure(18, "Lsort sequence error (2)", ". Contact ");
            return -1;
        }
    }
    return count;
}

// Has to run while `elemslots` is still the facet's last index, before the next facet takes one.
// With a first index of 4 and `elemslots` 6 the facet has 3 elements.
void closefacet(ModelArrays& m, std::int32_t facet) {
    const auto f = static_cast<std::size_t>(facet);
    m.facethigh[f] = m.elemslots;
    m.facetmaxnumber[f] = m.elemnumber[static_cast<std::size_t>(m.elemslots)];
    m.facetcount[f] = m.facethigh[f] - m.facetlow[f] + 1;
}

// Gives each distinct pair of the sorted list the next element index.
void assignindexes(ModelArrays& m, const ElementList& list) {
    // Indexes run on across facets from 1. Facet 1 with numbers 1, 2 and facet 2 with 1, 1, 3 get
    // indexes 1, 2 and 3, 4; facet 2 then has index range 3..4 and number range 1..3.
    m.elemslots = 0;
    std::int32_t facet = -1;
    std::int64_t lastnumber = -1;
    for (std::int64_t i = 1; i <= list.length; ++i) {
        const std::int32_t f = list.facets[static_cast<std::size_t>(i)];
        const std::int32_t e = list.elements[static_cast<std::size_t>(i)];
        if (f != facet) {
            if (facet > 0) closefacet(m, facet);
            facet = f;
            const auto fs = static_cast<std::size_t>(f);
            m.facetlow[fs] = m.elemslots + 1;
            m.lookupslot[fs] = m.elemslots + 1;
            m.facetminnumber[fs] = e;
            m.lookupnumber[fs] = e;
            // Restarting below 0 lets an element numbered 0 receive an index as well.
            lastnumber = -1;
        }
        if (e > lastnumber) {
            ++m.elemslots;
            m.elemnumber[static_cast<std::size_t>(m.elemslots)] = e;
            lastnumber = e;
        }
    }
    // No later pair closes the last facet; with an empty list `facet` is still -1 and nothing is
    // closed.
    if (facet > 0) closefacet(m, facet);
}

// The per-element arrays with their start values. False (error 73 pending)
// when memory runs out.
bool createelementarrays(SpecSteps& p) {
    ModelArrays& m = p.arrays;
    // One more than the number of elements, since index 0 is not an element.
    const auto size = static_cast<std::size_t>(m.elemslots) + 1;
    try {
        if (p.settings.subsetmode != 0) {
            m.elemsubsetcode.assign(size, std::u16string());
            m.elemsubsetflag.assign(size, -1);
            m.elemsubsetflag[0] = 0;
        }
        m.elemmeasure.assign(size, 0.0f);
        m.elemstatus.assign(size, 0);
        m.eleminstance.assign(size, -2);
        p.progress.errorcheck();
        if (halted(p.run)) return false;
        m.elemgroup.assign(size, 0);
        m.elemstats.assign(size, ElementStats{});
        p.progress.errorcheck();
        if (halted(p.run)) return false;
        m.elemlabel.assign(size, std::string());
        p.labels.elemanchortext.assign(size, std::string());
    } catch (const std::bad_alloc&) {
        p.run.errornumber = 73;
        return false;
    }
    // The assignments above fill every slot alike; real elements then start with weight 1 and
    // status -1, which the anchor step may change to 1.
    for (std::size_t i = 1; i < size; ++i) {
        m.elemstats[i].weight = 1.0f;
        m.elemstats[i].targetlink = -1;
        m.elemstatus[i] = -1;
    }
    return true;
}

// The scratch file the pass reads: with no Labels= list an empty one, so
// that both passes run alike. False when the pass ends here.
bool preparelabelsfile(SpecSteps& p) {
    ModelArrays& m = p.arrays;
    LabelsState& l = p.labels;
    if (m.nfacets == 0) {
        p.run.errornumber = 34;
        return false;
    }
    if (m.facetlow.size() != static_cast<std::size_t>(m.nfacets) + 1) sizefacets(m);
    p.outputline = "Specification";
    // An empty path means that no Labels= line created the file. Opening and closing it leaves an
    // empty file for both passes to read.
    if (l.labelsfile.empty()) {
        l.labelsfile = p.files.tempname(p.tablehead, ".txt");
        if (halted(p.run)) return false;
        p.files.open(l.labelsfile, kLabelsFile);
        p.files.close(kLabelsFile);
        if (halted(p.run)) return false;
    }
    return true;
}

// Reads the facet blocks of the scratch file into `list`; `inorder` is
// cleared when they come out of order. False when the pass ends here.
bool readelementlist(SpecSteps& p, ElementList& list, bool& inorder) {
    ModelArrays& m = p.arrays;
    ProgressControl& progress = p.progress;
    std::string marker(static_cast<std::size_t>(m.nfacets), ' ');
    progress.text("Processing element numbers and labels: facet");
    progress.start();
    if (!labelsopen(p.labels.labelsfile, p.textfiles, p.files, progress)) return false;
    // Declared only after the open succeeded, so each later early return closes the file.
    LabelsFileGuard guard{p.textfiles};

    labelsrecord(p.spec, p.textfiles, p.settings);
    if (labelscheckpoint(progress)) return false;
    p.labels.labelwidthmax = 0;
    std::int16_t lastfacet = -1;
    std::int64_t lastnumber = -1;
    labelsskipkeyword(p.spec, p.textfiles, p.settings);

    while (!labelsatend(p.textfiles)) {
        if (labelscheckpoint(progress)) return false;
        std::int16_t error = 0;
        // Text that is no whole number, or one above the number of facets, sets `error` and ends
        // in error 9, as does a negative number; 0 has its own error 71.
        const std::int16_t facet = textinteger(labelsfield(p.spec, 1), m.nfacets, error);
        if (error != 0) {
            p.run.errornumber = 9;
        } else if (facet == 0) {
            p.run.errornumber = 71;
        } else if (facet < 1) {
            p.run.errornumber = 9;
        }
        // Shown before the refusal is acted on, so the progress text ends with the facet field
        // that was refused.
        progress.text(" " + labelsfield(p.spec, 1));
        if (p.run.errornumber != 0) return false;
        char& mark = marker[static_cast<std::size_t>(facet) - 1];
        // A facet may have only one block; a second one is error 13 even if its element numbers
        // differ.
        if (mark != ' ') {
            p.run.errornumber = 13;
            return false;
        }
        mark = '*';
        if (!collectblock(p, list, facet, inorder, lastfacet, lastnumber)) return false;
        labelsskipstars(p.spec, p.textfiles, p.settings);
    }

    p.textfiles.utf8close(kLabelsFile);
    progress.poll();
    if (p.run.errornumber != 0) return false;
    return !labelscheckpoint(progress);
}

// Gives the elements of the list their indexes and the facets their ranges.
// False when the pass ends here.
bool indexelements(SpecSteps& p, const ElementList& list) {
    ModelArrays& m = p.arrays;
    const std::int64_t count = countdistinct(p.failures, list);
    if (count < 0) return false;
    p.progress.poll();
    if (p.run.errornumber != 0) return false;
    if (labelscheckpoint(p.progress)) return false;
    // An empty list is only a warning here; the pass goes on with no element indexes, and
    // `labelssetup` decides whether that is acceptable.
    if (count == 0) p.lines.warn("Warning (20)! No labels after Labels=");

    try {
        // Counting beforehand gives the exact size, so `assignindexes` can write without checking
        // for room. Both must treat duplicates alike.
        m.elemnumber.assign(static_cast<std::size_t>(count) + 1, 0);
    } catch (const std::bad_alloc&) {
        p.run.errornumber = 73;
        return false;
    }
    assignindexes(m, list);
    return true;
}

// Facets without elements get ranges no loop or lookup enters; a facet
// whose numbers run without gaps is marked dense.
void settlefacetranges(ModelArrays& m) {
    for (std::size_t f = 1; f <= static_cast<std::size_t>(m.nfacets); ++f) {
        if (m.facetcount[f] < 1) {
            // A loop from first to last index runs zero times, every lookup fails.
            m.facetlow[f] = -1;
            m.facethigh[f] = -2;
            m.facetminnumber[f] = -1;
            m.facetmaxnumber[f] = -2;
            m.lookupnumber[f] = -2;
            m.lookupslot[f] = -2;
        } else if (static_cast<std::int64_t>(m.facethigh[f]) - m.facetlow[f] ==
                   static_cast<std::int64_t>(m.facetmaxnumber[f]) - m.facetminnumber[f]) {
            // Numbers within a facet are distinct and ascending, so equal spans of indexes and
            // numbers mean no gap. Numbers 5..9 at indexes 3..7 span 4 and 4 and are dense; 1, 2,
            // 4 span 2 and 3 and are not.
            m.facetdense[f] = -1;
        }
    }
}

}  // namespace

// Runs the pass in a fixed order: collect the pairs, sort them if needed, give out indexes, settle
// the ranges, create the arrays, then read the values. Each step uses what the one before it left
// in the model arrays, and a step that cannot go on ends the pass, leaving any refusal in
// `errornumber`.
void labelsprocess(SpecSteps& p) {
    ProgressControl& progress = p.progress;
    if (!preparelabelsfile(p)) return;
    ElementList list;
    bool inorder = true;
    if (!readelementlist(p, list, inorder)) return;

    // Counting and indexing accept only ascending pairs, so the sort must come before them. It
    // moves facets and numbers together and is skipped for a list already in order.
    if (!inorder) {
        progress.end();
        progress.text("Sorting element labels: ");
        keysort(p.run, static_cast<std::int32_t>(list.length), list.facets, list.elements);
        progress.text("Loading element labels: ");
        progress.start();
        if (halted(p.run)) return;
    }
    if (!indexelements(p, list)) return;

    if (labelscheckpoint(progress)) return;
    // Frees the pair list before the per-element arrays are allocated, which lowers the peak
    // memory use.
    list = ElementList{};
    settlefacetranges(p.arrays);

    if (labelscheckpoint(progress)) return;
    if (!createelementarrays(p)) return;
    labelsvalues(p);
}

bool labelssetup(SpecSteps& p) {
    const std::int64_t saved = p.spec.linecount;
    labelsprocess(p);
    if (p.run.errornumber != 0) return false;
    // The line count is put back only on success; after a refusal it keeps the value the pass
    // left, for use in the error report.
    p.spec.linecount = saved;
    if (p.labels.groupwarning != 0) {
        p.lines.warn("Warning (13)! Measure values specified for elements in group-anchored facet" +
                     numbertext(p.labels.groupwarning) + " without a group number");
    }
    if (labelsnobuild(p.labels) && p.arrays.elemslots == 0) {
        p.run.errornumber = 20;
        p.outputline = "Specification";
        // With no element at all there is no list line to point to, so the error is placed at the
        // Labels= line, with no text.
        p.spec.linecount = p.spec.labelsline;
        p.spec.specline.clear();
        return false;
    }
    return true;
}

}  // namespace kelvor
