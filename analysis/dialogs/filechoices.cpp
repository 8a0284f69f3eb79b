/*
 * Translates the choices of the file-output dialogs into settings, selection strings and file
 * names, and back again. The load functions fill a choices structure from the settings and the
 * model; the matching options functions turn it into what the output code reads, mostly strings
 * with one character per facet or field. Some also append the choice to the settings file through
 * DialogServices, so that it is recorded there as a default. The remaining helpers derive output
 * names from the name the user chose.
 */
#include "analysis/dialogs/filechoices.h"

#include <cmath>
#include <cstdio>

#include "analysis/dialogs/boxnumbers.h"
#include "analysis/dialogs/dialogservices.h"
#include "analysis/spec/quotecodes.h"
#include "analysis/state/arrays.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

std::string digits(std::int32_t n) { return ltrimblanks(numbertext(n)); }

// Reads outside the array give a zero value, so the callers can chain lookups without testing each
// index first.
template <class V>
auto cellof(const V& v, std::int32_t i) -> typename V::value_type {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : typename V::value_type{};
}

}  // namespace

LayoutChoices layoutload(const Settings& s) {
    LayoutChoices c;
    // A separator of blanks only counts as fixed columns, which matches the single blank that
    // layoutoptions stores for that kind.
    if (s.csvalues == "\t") {
        c.kind = LayoutChoices::Kind::tab;
    } else if (!rtrimblanks(s.csvalues).empty()) {
        c.kind = LayoutChoices::Kind::character;
        c.character = s.csvalues;
    } else {
        c.kind = LayoutChoices::Kind::fixed;
    }
    c.headings = s.hlines == YesNo::yes;
    c.quote = !s.qm.empty();
    if (c.quote) c.quotechar = s.qm;
    return c;
}

void layoutoptions(Settings& s, const LayoutChoices& c) {
    switch (c.kind) {
        case LayoutChoices::Kind::tab: s.csvalues = "\t"; break;
        case LayoutChoices::Kind::fixed: s.csvalues = " "; break;
        case LayoutChoices::Kind::character: s.csvalues = separatorchar(c.character); break;
    }
    // Unticked headings are stored as unset rather than no; layoutload shows both as unticked.
    s.hlines = c.headings ? YesNo::yes : YesNo::unset;
    s.qm = c.quote ? quotechar(c.quotechar) : "";
}

ScoreChoices scoreload(const Settings& s, const ModelArrays& m) {
    ScoreChoices c;
    c.facets.items.push_back("All");
    for (std::int32_t f = 1; f <= m.nfacets; ++f) c.facets.items.push_back(facetitem(s, m, f));
    c.facets.checked.assign(c.facets.items.size(), false);
    c.facets.checked[0] = true;
    c.layout = layoutload(s);
    // Ticked only for an explicit no, so an unset value shows as omitting the unobserved.
    c.showunobserved = s.omitunobserved == YesNo::no;
    return c;
}

// Expects the list after the click has changed the box. Ticking "All" (item 0) clears the facets
// and ticking a facet clears "All"; unticking changes nothing else, so the list may end up with no
// tick at all.
void scorelistclick(CheckList& list, std::size_t clicked) {
    std::vector<bool>& on = list.checked;
    if (clicked >= on.size() || !on[clicked]) return;
    if (clicked == 0) {
        for (std::size_t i = 1; i < on.size(); ++i) on[i] = false;
    } else {
        on[0] = false;
    }
}

// Builds one character per facet: with three facets and only the second ticked the string is " 1
// ", returned as " 1" once trailing blanks are cut. No ticked facet means all of them, "111", and
// the "All" box is set to agree.
std::string scoreoptions(Settings& s, ScoreChoices& c) {
    std::vector<bool>& on = c.facets.checked;
    on.resize(c.facets.items.size(), false);
    std::string selection;
    bool any = false;
    for (std::size_t i = 1; i < on.size(); ++i) {
        selection += on[i] ? '1' : ' ';
        any = any || on[i];
    }
    if (!any) selection.assign(on.empty() ? 0 : on.size() - 1, '1');
    if (!on.empty()) on[0] = !any;
    layoutoptions(s, c.layout);
    s.omitunobserved = c.showunobserved ? YesNo::no : YesNo::yes;
    return rtrimblanks(selection);
}

// The inverse of the string from scoreoptions: " 1" gives facet 2. Positions cut from the end
// count as not chosen.
std::vector<std::int32_t> chosenfacets(const std::string& selection) {
    std::vector<std::int32_t> facets;
    for (std::size_t i = 0; i < selection.size(); ++i)
        if (selection[i] == '1') facets.push_back(static_cast<std::int32_t>(i) + 1);
    return facets;
}

std::string facetfilename(const std::string& name, std::int32_t facet) {
    const int dot = extdot(name);
    if (dot == 0) return name + "." + digits(facet);
    // extdot counts from 1 and gives 0 for no extension. For "score.txt" and facet 2 the dot is at
    // 6, so the name is split at index 5 into "score.2.txt"; plain "score" becomes "score.2".
    const std::size_t at = static_cast<std::size_t>(dot) - 1;
    return name.substr(0, at) + "." + digits(facet) + name.substr(at);
}

std::string withextension(const std::string& chosen, const std::string& extension) {
    return extdot(chosen) == 0 ? chosen + extension : chosen;
}

std::string scorebasename(const std::string& chosen) { return withextension(chosen, ".txt"); }

std::string excelbasename(const std::string& chosen) {
    const std::string lower = asciilower(chosen);
    // Unlike withextension, another extension is kept and added to: "a.txt" becomes "a.txt.xls".
    return endswith(lower, ".xls") || endswith(lower, ".xlsx") ? chosen : chosen + ".xls";
}

std::string spssname(const std::string& chosen) {
    return endswith(asciilower(chosen), ".sav") ? chosen : chosen + ".sav";
}

// The stem keeps its final dot, so both "out.rdata" and "out" give "out." and an extension can
// follow directly.
std::string rworkspacestem(const std::string& chosen) {
    const int dot = extdot(chosen);
    return (dot == 0 ? chosen : chosen.substr(0, static_cast<std::size_t>(dot) - 1)) + ".";
}

// The result has 29 characters whatever the length of the tick list: missing ticks count as N and
// surplus ones are ignored.
std::string scorefieldsfrom(const std::vector<bool>& ticked) {
    std::string fields(29, 'N');
    for (std::size_t i = 0; i < fields.size() && i < ticked.size(); ++i)
        if (ticked[i]) fields[i] = 'Y';
    return fields;
}

std::vector<bool> scorefieldticks(const std::string& scorefields) {
    std::vector<bool> ticked(29, false);
    // Only an explicit N unticks a field, so a short or empty setting leaves the remaining fields
    // ticked.
    for (std::size_t i = 0; i < ticked.size(); ++i) ticked[i] = i >= scorefields.size() || scorefields[i] != 'N';
    return ticked;
}

std::string pointfieldcaption(PointCorrelation ptbiserial) {
    if (ptbiserial == PointCorrelation::exclude) return "Point-biserial";
    if (ptbiserial == PointCorrelation::include) return "Point-biserial-I";
    return "Point-measure";
}

std::string scoredefault(const std::vector<bool>& ticked, DialogServices& services) {
    std::string fields = scorefieldsfrom(ticked);
    services.appendSetting("Score selection = " + fields);
    return fields;
}

std::string residualfieldsfrom(const std::vector<bool>& ticked, const std::string& decimals) {
    // Sixteen positions, of which the twelfth holds the number of decimals instead of Y or N.
    std::string selection = "NNNNNNNNNNN2NNNN";
    for (std::size_t i = 0; i < selection.size() && i < ticked.size(); ++i)
        if (ticked[i]) selection[i] = 'Y';
    bool found = false;
    const double value = leadingnumber(decimals, &found);
    char digit = '2';  // a box without a number keeps two decimals
    if (found && std::isfinite(value)) {
        // Room for the largest double, which prints as 309 digits.
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", std::trunc(std::fabs(value)));
        // The slot takes one character, so only the first digit counts: "-3.7" gives 3.
        digit = text[0];
    }
    // Set after the ticks, because a tick at index 11 would otherwise replace the digit with Y.
    selection[11] = digit;
    return selection;
}

std::vector<bool> residualfieldticks(const std::string& residualfields) {
    std::vector<bool> ticked(16, false);
    // The decimals digit at index 11 is not N and so reads as ticked.
    for (std::size_t i = 0; i < ticked.size(); ++i) ticked[i] = i >= residualfields.size() || residualfields[i] != 'N';
    return ticked;
}

std::string residualfielddecimals(const std::string& residualfields) {
    return residualfields.size() >= 12 ? residualfields.substr(11, 1) : "2";
}

std::string residualdefault(const std::vector<bool>& ticked, const std::string& decimals, DialogServices& services) {
    std::string fields = residualfieldsfrom(ticked, decimals);
    services.appendSetting("yni selection = " + fields);
    return fields;
}

std::int16_t responseselection(bool used, bool unused) {
    // Gives 0 for neither, 1 for unused only, 2 for used only and 3 for both.
    return static_cast<std::int16_t>(2 * (used ? 1 : 0) + (unused ? 1 : 0));
}

QuillmarChoices quillmarload(const Settings& s, const ModelArrays& m, const ModelTables& models) {
    QuillmarChoices c;
    for (std::int32_t f = 1; f <= m.nfacets; ++f) {
        // Facets without a label width are left out, so list positions and facet numbers can
        // differ; c.facets holds the facet number for each item.
        if (cellof(m.labelwidth, f) <= 0) continue;
        c.items.push_back(facetitem(s, m, f));
        c.facets.push_back(f);
    }
    c.rows.assign(c.items.size(), false);
    c.columns.assign(c.items.size(), false);
    if (!c.rows.empty()) c.rows[0] = true;
    // With a single listed facet no column is ticked, and quillmaroptions asks for one.
    if (c.columns.size() > 1) c.columns[1] = true;
    // Structure anchoring is offered only when exactly one scale is in use, its top category is
    // above 1 and its model is a rating scale.
    if (models.scaleinuse == 1) {
        const std::int32_t scale = cellof(m.scaleorderlist, 1);
        const std::int32_t statement = cellof(m.scalemodel, scale);
        c.structureenabled = cellof(m.scaletop, scale) > 1 && cellof(m.modeltype, statement) == ScaleKind::ratingscale;
    }
    return c;
}

OptionResult quillmaroptions(const QuillmarChoices& c) {
    const auto none = [](const std::vector<bool>& on) {
        for (bool b : on)
            if (b) return false;
        return true;
    };
    if (none(c.rows)) return {{}, {"Please check a Facet in upper list", 0, "Quillmar control & data", 284}};
    if (none(c.columns)) return {{}, {"Please check a Facet in lower list", 0, "Quillmar control & data", 284}};
    std::string letters = "Y";
    if (c.rowanchor) letters += 'R';
    if (c.columnanchor) letters += 'C';
    // A tick left in a disabled box is ignored. The letters keep a fixed order: row anchors with
    // data choice 3 give "YRT".
    if (c.structureanchor && c.structureenabled) letters += 'S';
    static const char data[] = {'F', 'L', 'T', 'N'};
    if (c.data >= 1 && c.data <= 4) letters += data[c.data - 1];
    return {letters, {}};
}

AnchorTexts anchoroptions(const AnchorChoices& c) {
    return {c.anchorflags ? "A" : " ", c.withdata ? "A" : " ", c.currentsettings ? "C" : ""};
}

std::string graphdecision(std::int64_t obscount, YesNoAsk graphempirical) {
    // Below 10000 observations the empirical setting is not consulted, so the user is not asked
    // even when it is set to ask.
    if (obscount < 10000) return "YY";
    if (graphempirical == YesNoAsk::ask) return "ask";
    return "Y" + lettertext(graphempirical);
}

std::string graphselanswer(Settings& s, bool yes, bool always, DialogServices& services) {
    // A one-time answer leaves the setting as it was, so graphdecision can ask again; only
    // "always" changes it and appends it to the settings file.
    if (!always) return yes ? "YY" : "YN";
    s.graphempirical = yes ? YesNoAsk::yes : YesNoAsk::no;
    services.appendSetting("Graph empirical = " + lettertext(s.graphempirical));
    return "Y" + lettertext(s.graphempirical);
}

}  // namespace kelvor
