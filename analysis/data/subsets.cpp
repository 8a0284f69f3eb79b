/*
 * Tracks which elements hang together through the observations that share them. Each tracked
 * element carries a string of 16-bit codes, one for each subset it lies in, and the table's links
 * lead a merged subset's number to the lower number it was merged into. subsetjoin takes one
 * observation at a time, giving its elements a common subset and merging subsets that prove to be
 * one. subsetcheck then thins the result by settling elements whose facet, group or bridging codes
 * show them connected; a settled element takes no further part. Codes can lag behind the links, so
 * they are rewritten to roots whenever they are read through subsetcode or subsetmark.
 */
#include "analysis/data/subsets.h"

#include <algorithm>

#include "analysis/core/progresscontrol.h"

namespace kelvor {

namespace {

// Flags and codes are separate arrays, so an element number must fit both before either is
// indexed; element 0 stands for no element.
bool inelements(const ModelArrays& m, std::int32_t e) {
    return e > 0 && static_cast<std::size_t>(e) < m.elemsubsetflag.size() &&
           static_cast<std::size_t>(e) < m.elemsubsetcode.size();
}

bool tracked(const ModelArrays& m, std::int32_t e) {
    return inelements(m, e) && m.elemsubsetflag[static_cast<std::size_t>(e)] != 0;
}

// The element leaves the bookkeeping: it is known to hang together with the rest.
void settle(ModelArrays& m, std::int32_t e) {
    m.elemsubsetcode[static_cast<std::size_t>(e)].clear();
    // With the flag at 0 tracked() is false, so later joins and facet scans pass the element by.
    m.elemsubsetflag[static_cast<std::size_t>(e)] = 0;
}

// Slot 0 of the links is never a subset, so numbers run from 1 to the upper bound.
bool insubsets(const SubsetTable& t, std::int32_t n) { return n >= 1 && n <= t.upperbound(); }

// A link of -1 marks a root, 0 a free number, and a positive value the subset this one was merged
// into.
bool isroot(const SubsetTable& t, std::int32_t n) {
    return insubsets(t, n) && t.subsetlinks[static_cast<std::size_t>(n)] == -1;
}

bool holds(const std::u16string& s, char16_t c) { return s.find(c) != std::u16string::npos; }

bool shares(const std::u16string& a, const std::u16string& b) {
    return std::any_of(b.begin(), b.end(), [&a](char16_t c) { return holds(a, c); });
}

// How many of the observation's elements lie in each subset: counts kept in
// the table's work vector, with the subsets touched listed, so that a join
// costs work by its elements and not by the size of the table. The list's
// room is the caller's, kept from one observation to the next (a join runs
// for every observation of a checking pass).
class Tally {
public:
    // The counts must be all zero on entry, as the previous Tally's destructor leaves them;
    // growing the vector adds only zeros.
    Tally(std::vector<std::int32_t>& counts, std::int32_t upperbound, std::vector<std::int32_t>& touched)
        : counts_(counts), touched_(touched) {
        counts_.resize(static_cast<std::size_t>(upperbound) + 1, 0);
        touched_.clear();
    }
    // Zeroes just the counts that were touched, on every way out of subsetjoin, since the next
    // observation starts from the same vector.
    ~Tally() {
        for (std::int32_t n : touched_) counts_[static_cast<std::size_t>(n)] = 0;
    }
    // A copy would share the same two vectors and clear the counts while the other was still using
    // them.
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    // A number outside the table is not counted.
    void up(std::int32_t n) {
        if (n >= 1 && static_cast<std::size_t>(n) < counts_.size()) set(n, counts_[static_cast<std::size_t>(n)] + 1);
    }
    // A subset is listed when its count leaves 0, so `value` must not be 0: a count set back to 0
    // would be listed a second time on its next change. `n` must be inside the table, which up()
    // and inside() check.
    void set(std::int32_t n, std::int32_t value) {
        std::int32_t& c = counts_[static_cast<std::size_t>(n)];
        if (c == 0) touched_.push_back(n);
        c = value;
    }
    std::int32_t at(std::int32_t n) const { return counts_[static_cast<std::size_t>(n)]; }
    bool inside(std::int32_t n) const { return n >= 1 && static_cast<std::size_t>(n) < counts_.size(); }
    // The subsets counted so far, the i-th of them (marking may add more at the end).
    std::size_t touchedcount() const { return touched_.size(); }
    std::int32_t touched(std::size_t i) const { return touched_[i]; }

private:
    std::vector<std::int32_t>& counts_;
    std::vector<std::int32_t>& touched_;
};

// Marks the roots of the element's codes in the tally, rewriting its codes to
// their roots on the way.
void subsetmark(SubsetTable& t, ModelArrays& m, std::int32_t e, Tally& tally) {
    // Works on the element's own string, so the codes rewritten here stay rewritten for later
    // readers.
    std::u16string& s = m.elemsubsetcode[static_cast<std::size_t>(e)];
    if (s.empty()) return;
    if (s.size() == 1) {
        const std::int32_t r = subsetroot(t, subsetdecode(s[0]));
        if (r != subsetdecode(s[0])) s = std::u16string(1, subsetencode(r));
        tally.up(r);
        return;
    }
    bool allroots = std::all_of(s.rbegin(), s.rend(), [&t](char16_t c) { return isroot(t, subsetdecode(c)); });
    if (allroots) {
        for (auto c = s.rbegin(); c != s.rend(); ++c) tally.up(subsetdecode(*c));
        return;
    }
    // Two codes may lead to one root, which must count once for this element. With 5 linked to 3,
    // the codes 5 and 3 become 3 alone and add 1 to its count, not 2; otherwise the counts could
    // not be compared with the number of elements in subsetjoin.
    std::u16string resolved;
    for (auto c = s.rbegin(); c != s.rend(); ++c) {
        const std::int32_t r = subsetroot(t, subsetdecode(*c));
        const char16_t code = subsetencode(r);
        if (!holds(resolved, code)) {
            resolved += code;
            tally.up(r);
        }
    }
    s = resolved;
}

// The running intersection of the code strings of the elements `accept`
// picks in a facet, empty strings passed over; stops once it is empty.
template <typename Accept>
std::u16string facetintersection(SubsetTable& t, ModelArrays& m, std::int16_t f, Accept accept) {
    std::u16string common;
    // Tells "no codes met yet" from "nothing in common": without it the first string would be
    // intersected with an empty one and the result would always be empty.
    bool started = false;
    for (std::int32_t e = m.facetlow[static_cast<std::size_t>(f)]; e <= m.facethigh[static_cast<std::size_t>(f)]; ++e) {
        if (!tracked(m, e) || !accept(e)) continue;
        const std::u16string& s = subsetcode(t, m, e);
        if (s.empty()) continue;
        common = started ? codeintersect(common, s) : s;
        started = true;
        if (common.empty()) break;
    }
    return common;
}

bool facetinrange(const ModelArrays& m, std::int16_t f) {
    return f >= 1 && static_cast<std::size_t>(f) < m.facetlow.size() &&
           static_cast<std::size_t>(f) < m.facethigh.size() && m.facethigh[static_cast<std::size_t>(f)] >= 1;
}

// Step 1 and 3 of settleshared: every tracked element of a facet whose
// elements all share a subset is settled.
bool settlefacet(SubsetTable& t, ModelArrays& m, std::int16_t f) {
    // Codes {1,2}, {2,3} and {2} have 2 in common, so the whole facet is settled, tracked elements
    // without codes included. A facet where no element has codes gives an empty intersection and
    // is left alone.
    if (facetintersection(t, m, f, [](std::int32_t) { return true; }).empty()) return false;
    for (std::int32_t e = m.facetlow[static_cast<std::size_t>(f)]; e <= m.facethigh[static_cast<std::size_t>(f)]; ++e)
        if (tracked(m, e)) settle(m, e);
    return true;
}

}  // namespace

// The high byte holds n / 64 and the low byte n % 64 + 128, so no code is a zero character. For
// 130 that is 2 * 256 + 2 + 128 = 642, which subsetdecode turns back into 2 * 64 + 130 - 128 =
// 130. Numbers from 0 to 16383 survive the round trip; 16384 would wrap round to the code of 0.
char16_t subsetencode(std::int32_t n) { return static_cast<char16_t>((n / 64) * 256 + (n % 64) + 128); }

std::int32_t subsetdecode(char16_t code) {
    return static_cast<std::int32_t>(code >> 8) * 64 + static_cast<std::int32_t>(code & 0xFF) - 128;
}

// Resizing keeps the links that still fit and adds free ones (0). Slot 0 stays even for an empty
// table, which countsubsetroots relies on when it skips the first entry.
void subsetsize(SubsetTable& t, std::int32_t n) {
    if (n <= 0) {
        t.subsetlinks.assign(1, 0);
        return;
    }
    if (n != t.upperbound()) t.subsetlinks.resize(static_cast<std::size_t>(n) + 1, 0);
}

// Takes the lowest free number, so numbers released by subsetcount are used again before the table
// grows. Returns 0 when the table is at its limit and nothing is free.
std::int32_t newsubset(SubsetTable& t) {
    const std::int32_t ub = t.upperbound();
    for (std::int32_t i = 1; i <= ub; ++i)
        if (t.subsetlinks[static_cast<std::size_t>(i)] == 0) {
            t.subsetlinks[static_cast<std::size_t>(i)] = -1;
            return i;
        }
    if (ub >= kMostSubsets) return 0;
    const std::int32_t i = ub + 1;
    // Grows by about a hundred at a time: a full table of 101 gives out 102 and gets room to 202.
    // Slot i exists even when the limit cuts the growth short, as i is at most kMostSubsets here.
    subsetsize(t, std::min(i + 100, kMostSubsets));
    t.subsetlinks[static_cast<std::size_t>(i)] = -1;
    return i;
}

void countsubsetroots(SubsetTable& t) {
    t.nsubsets = static_cast<std::int16_t>(std::count(t.subsetlinks.begin() + 1, t.subsetlinks.end(), -1));
}

// With 9 linked to 4 and 4 to 2, a root, 9 gives 2. A root, a free number or one outside the table
// comes back unchanged.
std::int32_t subsetroot(const SubsetTable& t, std::int32_t n) {
    // Parents always have lower numbers, so the walk ends; the bound guards a
    // table that was damaged all the same.
    std::int32_t steps = t.upperbound();
    while (insubsets(t, n) && t.subsetlinks[static_cast<std::size_t>(n)] > 0 && steps-- > 0)
        n = t.subsetlinks[static_cast<std::size_t>(n)];
    return n;
}

// Returns the element's own string, not a copy, after rewriting its codes to roots without
// repeats. The reference follows any later change to the element, so settling it empties what the
// caller holds.
const std::u16string& subsetcode(SubsetTable& t, ModelArrays& m, std::int32_t e) {
    static const std::u16string none;
    if (!inelements(m, e)) return none;
    std::u16string& s = m.elemsubsetcode[static_cast<std::size_t>(e)];
    if (s.empty()) return s;
    if (s.size() == 1) {
        const std::int32_t n = subsetdecode(s[0]);
        const std::int32_t r = subsetroot(t, n);
        if (r != n) s = std::u16string(1, subsetencode(r));
        return s;
    }
    if (std::all_of(s.rbegin(), s.rend(), [&t](char16_t c) { return isroot(t, subsetdecode(c)); })) return s;
    std::u16string resolved;
    for (char16_t c : s) {
        const char16_t code = subsetencode(subsetroot(t, subsetdecode(c)));
        if (!holds(resolved, code)) resolved += code;
    }
    s = resolved;
    return s;
}

// Keeps the order of `a` and appends what it lacks: {1,2} with {2,3} gives {1,2,3}.
void codeunion(std::u16string& a, const std::u16string& b) {
    if (b.empty()) return;
    if (a.empty()) {
        a = b;
        return;
    }
    for (char16_t c : b)
        if (!holds(a, c)) a += c;
}

// Walks the shorter string from its end, so the order of the result is not that of either
// argument: {1,2,3} and {3,2} give {2,3}. Callers should use it as a set.
std::u16string codeintersect(const std::u16string& a, const std::u16string& b) {
    const std::u16string& shorter = a.size() < b.size() ? a : b;
    const std::u16string& other = a.size() < b.size() ? b : a;
    std::u16string common;
    for (auto c = shorter.rbegin(); c != shorter.rend(); ++c)
        if (holds(other, *c)) common += *c;
    return common;
}

void subsetjoin(SubsetTable& t, ModelArrays& m) {
    // Positions count from 1, so slot 0 of currentelements is left out of the limit.
    const std::int32_t np =
        std::min<std::int32_t>(m.activepositions, static_cast<std::int32_t>(m.currentelements.size()) - 1);
    if (np < 1) return;
    // Some facet entered at two positions: an element standing twice counts once.
    bool facettwice = false;
    for (std::int32_t i = 1; i <= np && !facettwice; ++i)
        for (std::int32_t j = i + 1; j <= np; ++j)
            if (static_cast<std::size_t>(j) < m.activefacet.size() &&
                m.activefacet[static_cast<std::size_t>(i)] == m.activefacet[static_cast<std::size_t>(j)]) {
                facettwice = true;
                break;
            }

    // Scratch kept from one observation to the next.
    thread_local std::vector<std::int32_t> touched, listed;
    Tally tally(t.tallywork, t.upperbound(), touched);
    listed.assign(static_cast<std::size_t>(np) + 1, 0);
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= np; ++i) {
        std::int32_t e = m.currentelements[static_cast<std::size_t>(i)];
        if (e != 0 && tracked(m, e)) {
            // With element 7 at positions 1 and 3, the second is listed as 0. Counting it again
            // would raise both k and the counts of its subsets for one and the same element.
            if (facettwice && std::find(listed.begin() + 1, listed.begin() + i, e) != listed.begin() + i) {
                e = 0;
            } else {
                k += 1;
                subsetmark(t, m, e, tally);
            }
        }
        listed[static_cast<std::size_t>(i)] = e;
    }
    auto eachtracked = [&](auto act) {
        for (std::int32_t i = np; i >= 1; --i) {
            const std::int32_t e = listed[static_cast<std::size_t>(i)];
            if (e > 0 && tracked(m, e)) act(e);
        }
    };
    if (k == 0) return;
    // The only tracked element of the observation has no other tracked element to be linked with
    // here; it is settled instead of being given a subset of its own.
    if (k == 1) {
        t.subsetchanged = -1;
        eachtracked([&](std::int32_t e) { settle(m, e); });
        return;
    }
    // Subsets holding all the elements or all but one are treated alike.
    const std::size_t counted = tally.touchedcount();
    bool found = false;
    for (std::size_t i = 0; i < counted; ++i) {
        const std::int32_t n = tally.touched(i);
        // With k = 3, a subset holding two of the elements is raised from 2 to 3 and the third
        // element gets its code at the end. With k = 4 and no subset holding more than two, a new
        // subset is opened. As k is at least 2, the count is already above 0 and the touched list
        // does not grow during this loop.
        if (tally.at(n) == k - 1) tally.set(n, k);
        found = found || tally.at(n) == k;
    }
    if (!found) {
        // This may enlarge the links beyond the tally's counts, so the new number must not be
        // looked up in the tally.
        const std::int32_t q = newsubset(t);
        if (q == 0) {
            // The table is full: the elements keep the codes they had and the observation is only
            // counted as unassigned.
            t.unassigned += 1;
            return;
        }
        t.subsetchanged = -1;
        const char16_t code = subsetencode(q);
        eachtracked([&](std::int32_t e) { m.elemsubsetcode[static_cast<std::size_t>(e)] += code; });
        return;
    }
    // Every subset on the way from a marked subset to its root is marked too.
    for (std::size_t i = 0; i < counted; ++i) {
        const std::int32_t n = tally.touched(i);
        if (tally.at(n) != k) continue;
        std::int32_t x = n;
        std::int32_t steps = t.upperbound();
        while (insubsets(t, x) && t.subsetlinks[static_cast<std::size_t>(x)] > 0 && steps-- > 0) {
            x = t.subsetlinks[static_cast<std::size_t>(x)];
            if (tally.inside(x)) tally.set(x, k);
        }
    }
    const std::size_t marked = tally.touchedcount();
    // The lowest marked number becomes the root, which keeps each link pointing to a lower number,
    // as subsetroot expects.
    std::int32_t q = 0;
    for (std::size_t i = 0; i < marked; ++i) {
        const std::int32_t n = tally.touched(i);
        if (tally.at(n) == k && (q == 0 || n < q)) q = n;
    }
    for (std::size_t i = 0; i < marked; ++i) {
        const std::int32_t r = tally.touched(i);
        if (r == q || tally.at(r) != k) continue;
        std::int16_t& link = t.subsetlinks[static_cast<std::size_t>(r)];
        if (link != q) {
            // Only the link changes; elements outside this observation are not visited. With 2 and
            // 5 marked, 5 is linked to 2, and any element still holding 5 is rewritten to 2 the
            // next time its codes are read.
            link = static_cast<std::int16_t>(q);
            t.subsetchanged = -1;
        }
    }
    const char16_t code = subsetencode(q);
    eachtracked([&](std::int32_t e) {
        std::u16string& s = m.elemsubsetcode[static_cast<std::size_t>(e)];
        if (!holds(s, code)) {
            s += code;
            t.subsetchanged = -1;
        }
    });
}

// Counts the elements in each subset, sets nsubsets to the subsets still held, and frees the other
// numbers for newsubset.
void subsetcount(SubsetTable& t, ModelArrays& m) {
    const std::int32_t ub = t.upperbound();
    std::vector<std::int32_t> count(static_cast<std::size_t>(ub) + 1, 0);
    const std::int32_t last =
        std::min<std::int32_t>(m.elemslots, static_cast<std::int32_t>(m.elemsubsetflag.size()) - 1);
    for (std::int32_t e = 1; e <= last; ++e) {
        if (m.elemsubsetflag[static_cast<std::size_t>(e)] != -1) continue;
        const std::u16string& s = subsetcode(t, m, e);
        for (auto c = s.rbegin(); c != s.rend(); ++c) {
            const std::int32_t n = subsetdecode(*c);
            if (n >= 0 && n <= ub) count[static_cast<std::size_t>(n)] += 1;
        }
    }
    t.nsubsets = 0;
    for (std::int32_t n = 1; n <= ub; ++n) {
        // Links are cleared only after the loop above has rewritten the codes to roots. With 5
        // linked to 2, the holders of 5 have been counted under 2, so 5 comes out at 0 and its
        // link is no longer needed.
        if (count[static_cast<std::size_t>(n)] != 0)
            t.nsubsets += 1;
        else
            t.subsetlinks[static_cast<std::size_t>(n)] = 0;
    }
}

// Numbers the subsets 1, 2, 3 and so on in the order in which the elements first show them: if the
// first element holds 7 and then 3, 7 becomes 1 and 3 becomes 2. The codes and links keep the old
// numbers; 0 in subsetrenumber means no element holds the subset.
void subsetnumber(SubsetTable& t, ModelArrays& m) {
    const std::int32_t ub = t.upperbound();
    t.subsetrenumber.assign(static_cast<std::size_t>(ub) + 1, 0);
    t.nsubsets = 0;
    const std::int32_t last =
        std::min<std::int32_t>(m.elemslots, static_cast<std::int32_t>(m.elemsubsetflag.size()) - 1);
    for (std::int32_t e = 1; e <= last; ++e) {
        if (m.elemsubsetflag[static_cast<std::size_t>(e)] != -1) continue;
        for (char16_t c : subsetcode(t, m, e)) {
            const std::int32_t n = subsetdecode(c);
            if (n < 0 || n > ub) continue;
            if (t.subsetrenumber[static_cast<std::size_t>(n)] == 0) {
                t.nsubsets += 1;
                t.subsetrenumber[static_cast<std::size_t>(n)] = t.nsubsets;
            }
        }
    }
}

// Works in three rounds: whole facets that are not marked -1 in noncenter, then groups within each
// facet, then whole facets whatever their mark. The last round does not touch subsetchanged.
void settleshared(SubsetTable& t, ModelArrays& m) {
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        if (!facetinrange(m, f)) continue;
        const bool centred =
            static_cast<std::size_t>(f) >= m.noncenter.size() || m.noncenter[static_cast<std::size_t>(f)] != -1;
        if (centred && settlefacet(t, m, f)) t.subsetchanged = -2;
    }
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        if (!facetinrange(m, f) || static_cast<std::size_t>(f) >= m.facetmaxgroup.size()) continue;
        const std::int32_t maxgroup = m.facetmaxgroup[static_cast<std::size_t>(f)];
        if (maxgroup < 1) continue;
        std::vector<bool> shared(static_cast<std::size_t>(maxgroup) + 1, false);
        bool any = false;
        for (std::int32_t g = 1; g <= maxgroup; ++g) {
            auto ingroup = [&m, g](std::int32_t e) {
                return static_cast<std::size_t>(e) < m.elemstatus.size() &&
                       static_cast<std::size_t>(e) < m.elemgroup.size() &&
                       m.elemstatus[static_cast<std::size_t>(e)] == 1 && m.elemgroup[static_cast<std::size_t>(e)] == g;
            };
            // Each group is judged by itself. Group 1 with codes {1} and {1,4} shares 1 and is
            // settled; group 2 with {1} and {4} shares nothing and stays tracked.
            shared[static_cast<std::size_t>(g)] = !facetintersection(t, m, f, ingroup).empty();
            any = any || shared[static_cast<std::size_t>(g)];
        }
        if (!any) continue;
        t.subsetchanged = -2;
        for (std::int32_t e = m.facetlow[static_cast<std::size_t>(f)]; e <= m.facethigh[static_cast<std::size_t>(f)];
             ++e) {
            if (!tracked(m, e) || static_cast<std::size_t>(e) >= m.elemstatus.size() ||
                static_cast<std::size_t>(e) >= m.elemgroup.size() || m.elemstatus[static_cast<std::size_t>(e)] != 1)
                continue;
            const std::int32_t g = m.elemgroup[static_cast<std::size_t>(e)];
            if (g >= 1 && g <= maxgroup && shared[static_cast<std::size_t>(g)]) settle(m, e);
        }
    }
    for (std::int16_t f = 1; f <= m.nfacets; ++f)
        if (facetinrange(m, f)) settlefacet(t, m, f);
}

namespace {

// A step of the consolidation's progress line: the key poll; false when the
// run stops.
bool consolidationstep(ProgressControl& progress) {
    progress.poll();
    return !progress.stopping();
}

}  // namespace

bool settlebridges(SubsetTable& t, ModelArrays& m, ProgressControl& progress) {
    // Kept across facets: once an element with a single code is seen, the widening step also runs
    // for the facets after it.
    bool singlemark = false;
    for (std::int16_t f = 1; f <= m.nfacets; ++f) {
        if (!facetinrange(m, f)) continue;
        // Polled before a facet is begun, so a stop leaves each facet either fully handled or
        // untouched, and nsubsets as of the last one handled.
        if (!consolidationstep(progress)) return false;
        const std::int32_t low = m.facetlow[static_cast<std::size_t>(f)];
        const std::int32_t high = m.facethigh[static_cast<std::size_t>(f)];
        // An element with two or more codes ties those subsets together within its facet. Each
        // bridge gathers codes tied in this way: {1,2} and {2,3} make {1,2,3}.
        std::vector<std::u16string> bridges;
        bool widened = false;
        for (std::int32_t e = low; e <= high; ++e) {
            if (!tracked(m, e)) continue;
            const std::u16string s = subsetcode(t, m, e);
            if (s.size() == 1) singlemark = true;
            if (s.size() < 2) continue;
            bool placed = false;
            for (std::u16string& b : bridges) {
                if (b == s) {
                    placed = true;
                    break;
                }
                if (shares(b, s)) {
                    if (std::any_of(s.begin(), s.end(), [&b](char16_t c) { return !holds(b, c); })) widened = true;
                    codeunion(b, s);
                    placed = true;
                    break;
                }
            }
            if (!placed) bridges.push_back(s);
        }
        bool joined = true;
        // An element joins the first bridge it touches, though it may touch a later one too. With
        // {1,2} and {3,4}, the element {2,3} makes the first {1,2,3}, which must then absorb
        // {3,4}. A bridge that grows may touch one already passed over, hence the repeat until
        // nothing joins.
        while (bridges.size() >= 2 && joined) {
            joined = false;
            for (std::size_t i = 0; i < bridges.size(); ++i) {
                if (bridges[i].empty()) continue;
                for (std::size_t j = i + 1; j < bridges.size(); ++j) {
                    if (bridges[j].empty() || !shares(bridges[i], bridges[j])) continue;
                    codeunion(bridges[i], bridges[j]);
                    bridges[j].clear();
                    joined = true;
                    widened = true;
                }
            }
            std::erase_if(bridges, [](const std::u16string& b) { return b.empty(); });
        }
        if (widened || singlemark) {
            for (std::int32_t e = low; e <= high; ++e) {
                if (!tracked(m, e)) continue;
                const std::u16string& s = subsetcode(t, m, e);
                if (s.empty()) continue;
                // The first code is enough to find the bridge: the bridges no longer overlap, and
                // an element with several codes lies wholly inside one of them.
                auto b = std::find_if(bridges.begin(), bridges.end(),
                                      [&s](const std::u16string& x) { return holds(x, s[0]); });
                if (b != bridges.end() && b->size() > s.size()) {
                    m.elemsubsetcode[static_cast<std::size_t>(e)] = *b;
                    t.subsetchanged = -2;
                }
            }
        }
        std::u16string all, common;
        bool started = false;
        for (std::int32_t e = low; e <= high; ++e) {
            if (!tracked(m, e)) continue;
            const std::u16string& s = subsetcode(t, m, e);
            if (s.empty()) continue;
            // The loop goes on after `common` has become empty, because `all` needs the codes of
            // the whole facet.
            codeunion(all, s);
            common = started ? codeintersect(common, s) : s;
            started = true;
        }
        const bool everyshares = started && !common.empty();
        for (std::int32_t e = low; e <= high; ++e) {
            if (!tracked(m, e)) continue;
            const std::u16string& s = subsetcode(t, m, e);
            if (s.empty()) continue;
            // Codes are not repeated in a string, so one as long as `all` holds every subset of
            // the facet. Elements without codes stay tracked here, unlike in settlefacet.
            if (everyshares || s.size() == all.size()) {
                settle(m, e);
                t.subsetchanged = -2;
            }
        }
        // Settling elements frees no number, so this still counts roots that no element holds any
        // more, until subsetcount runs again.
        countsubsetroots(t);
    }
    return true;
}

void subsetcheck(SubsetTable& t, ModelArrays& m, ProgressControl& progress) {
    progress.mark(">.");
    if (progress.stopping()) return;
    // Settling comes first, so that subsetcount sees only what is still tracked and the bridging
    // is skipped when one subset or none is left.
    settleshared(t, m);
    subsetcount(t, m);
    if (t.nsubsets <= 1) return;
    if (!consolidationstep(progress)) return;
    if (!settlebridges(t, m, progress)) return;
    if (t.nsubsets <= 1) return;
    if (!consolidationstep(progress)) return;
    // Frees the subsets whose last elements were settled by the bridging, and replaces the count
    // of roots with the count of subsets still held.
    subsetcount(t, m);
    progress.endline("<");
}

}  // namespace kelvor
