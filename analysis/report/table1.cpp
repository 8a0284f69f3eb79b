// Table 1, "Specifications from file": the head (messages, title, comments,
// files), the data specification (facets, positions, labels, models, rating
// scales), the output description and the convergence control.
#include "analysis/report/table1.h"

#include "analysis/core/reportfile.h"
#include "analysis/core/reportsink.h"
#include "analysis/report/numbertexts.h"
#include "analysis/report/speclines.h"
#include "analysis/spec/matchmodels.h"
#include "analysis/spec/modelcodes.h"
#include "analysis/spec/quotecodes.h"
#include "analysis/state/arrays.h"
#include "analysis/state/reportstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

// The last model statement and the last Rating scale= definition listed.
constexpr std::int32_t kListedModels = 10;
// Both limits are indexes counted from 0, not numbers of lines.
constexpr std::int32_t kListedScales = 10;

// A negative value would become a huge index here, so callers test the sign first or count upwards
// from 0 or 1.
std::size_t at(std::int64_t i) { return static_cast<std::size_t>(i); }

template <typename T>
T valueat(const std::vector<T>& v, std::int64_t i) {
    // An index outside the vector gives zero or an empty string, so an array that is too short
    // reads as unset values. The sign is tested before the cast.
    return i >= 0 && at(i) < v.size() ? v[at(i)] : T{};
}

// The three line endings of the table. Each returns false once a stop request
// ends the table.
class Lines {
public:
    // Keeps a reference, so the parts must outlive this object.
    explicit Lines(const Table1Parts& a) : a_(a) {}
    // The line stands in the shared outputline while the sink writes it and is emptied afterwards.
    // The stop test comes last: false means that this line was handed over but that no more should
    // follow.
    bool report(const std::string& text) {
        a_.reportstate.outputline = text;
        a_.report.line(a_.reportstate.outputline);
        a_.reportstate.outputline.clear();
        return going();
    }
    bool showandreport(const std::string& text) {
        a_.report.show(text);
        // A stop during show() keeps the line out of the report.
        if (!going()) return false;
        return report(text);
    }
    bool blank() { return report(""); }
    bool going() const { return !a_.report.stopping(); }

private:
    const Table1Parts& a_;
};

// Drops the last character whatever it is: the comma after the last item or, with an empty list,
// the blank after "=".
std::string withoutlast(std::string text) {
    if (!text.empty()) text.pop_back();
    return text;
}

bool head(const Table1Parts& a, Lines& out) {
    // The held messages come before the title. Neither this call nor commentlines hands back a
    // stop result, so going() is asked after each.
    writeheldmessages(a.report, a.reportstate);
    if (!out.going()) return false;
    if (!out.showandreport("Title = " + a.settings.title)) return false;
    commentlines(a.report, a.spec.commentlist);
    if (!out.going()) return false;
    const SpecState& s = a.spec;
    // When the data stand in the specification file, that file's name is given in parentheses
    // instead of a data file name.
    if (!out.report("Data file = " + (s.datainspec != 0 ? "(" + s.specfile + ")" : s.datafiles))) return false;
    if (!out.report("Output file = " + s.outputfile)) return false;
    // Captions paired with pointers to the names, so no name is copied. An empty name is passed
    // over, and the rest keep this order.
    const std::pair<const char*, const std::string*> optional[] = {
        {"Anchor output file = ", &s.anchorfile},
        {"Graph output file = ", &s.graphfile},
        {"Residual output file = ", &s.residualfile},
        {"Simulated data output file = ", &s.simulatedfile},
    };
    for (const auto& [caption, name] : optional)
        if (!name->empty() && !out.report(caption + *name)) return false;
    return out.blank();
}

bool positions(const Table1Parts& a, Lines& out) {
    const ModelArrays& r = a.arrays;
    std::string line = "Facets =" + numbertext(r.nfacets);
    // The second count is added when the data hold another number of facets than the labels.
    if (r.datafacets != r.nfacets) line += "," + numbertext(r.datafacets);
    if (!out.showandreport(line)) return false;

    // Entered-in-data only when some position holds another facet than its own
    // number, or none.
    std::string items;
    bool identity = true;
    for (std::int32_t p = 1; p <= r.datafacets; ++p) {
        // The position leads to an entry, and the entry leads through activefacet to a facet
        // number. If positions 1 to 3 lead to facet 2, facet 1 and entry 0, the items are 2, 1 and
        // 0(unused) and identity is false. If they lead to 1, 2 and 3, identity stays true and no
        // line is written.
        const std::int16_t entry = valueat(r.entered, p);
        if (entry == 0) {
            items += "0(unused),";
            identity = false;
            continue;
        }
        const std::int16_t f = valueat(r.activefacet, entry);
        items += numbertext(f) + ",";
        if (f != p) identity = false;
    }
    if (!identity && !out.report("Entered-in-data =" + withoutlast(items))) return false;

    // A reference, not a copy: the default text is stored in the settings, so later readers of
    // delements get it too.
    std::string& delements = a.settings.delements;
    if (delements.empty()) delements = "N  ; element identifiers are element numbers";
    if (!out.report("Delements = " + delements)) return false;

    const std::string& dvalues = a.settings.dvalues;
    if (!dvalues.empty()) {
        std::vector<std::string> entries;
        std::size_t from = 0;
        // Entries are cut at code 1, and the push after the loop takes a last entry that lacks the
        // mark. Both "a", code 1, "b" and the same text with a closing code 1 give a and b.
        for (std::size_t end; (end = dvalues.find('\x01', from)) != std::string::npos; from = end + 1)
            entries.push_back(dvalues.substr(from, end - from));
        if (from < dvalues.size()) entries.push_back(dvalues.substr(from));
        // One entry goes on the keyword line, with or without its closing mark; several need a
        // block that "*" ends.
        if (entries.size() == 1) {
            if (!out.report("Dvalues = " + entries[0] + " ; fixed values for data facets")) return false;
        } else {
            if (!out.report("Dvalues =  ; values for data facets")) return false;
            for (const std::string& e : entries)
                if (!out.report(e)) return false;
            if (!out.report("*")) return false;
        }
    }
    // With Esubtotals= given, its block (nothing otherwise).
    esubtotalslines(a.report, a.arrays, a.labels);
    // esubtotalslines returns nothing, so a stop during its block is picked up here.
    return !a.report.stopping();
}

// Writes one of two lists, then the positive facets. Without a code 1 facet it names those with
// code -1: codes -1, 0, -1 give 1 and 3 as non-centered. With one it names the centred facets
// instead: codes 0, 1, -1 give 1 and 2Z.
bool orientation(const Table1Parts& a, Lines& out) {
    const ModelArrays& r = a.arrays;
    std::string line = "Non-centered =";
    for (std::int32_t f = 1; f <= r.nfacets; ++f) {
        const std::int16_t code = valueat(r.noncenter, f);
        if (code == -1) line += numbertext(f) + ",";
        if (code == 1) {
            // A facet centred at zero: Centered= lists them all instead.
            line.clear();
            break;
        }
    }
    // The line begins with its caption, so it can be empty here just through the clear above;
    // emptiness serves as the flag for the other list.
    if (!line.empty()) {
        if (line.back() == ',') line.pop_back();
        if (!out.report(line)) return false;
    } else {
        // At least one facet with code 1 was found, so there is an item and withoutlast takes off
        // its comma.
        std::string centred = "Centered = ";
        for (std::int32_t f = 1; f <= r.nfacets; ++f) {
            const std::int16_t code = valueat(r.noncenter, f);
            if (code == 0) centred += numbertext(f) + ",";
            if (code == 1) centred += numbertext(f) + "Z,";
        }
        if (!out.report(withoutlast(centred))) return false;
    }
    // Any orientation other than 0 counts as positive here. With no such facet, withoutlast
    // removes the blank after "=".
    std::string positive = "Positive = ";
    for (std::int32_t f = 1; f <= r.nfacets; ++f)
        if (valueat(r.positive, f) != 0) positive += numbertext(f) + ",";
    return out.report(withoutlast(positive));
}

bool labels(const Table1Parts& a, Lines& out) {
    ModelArrays& r = a.arrays;
    if (!out.showandreport("Labels =")) return false;
    for (std::int32_t f = 1; f <= r.nfacets; ++f) {
        // Facets without elements are not listed. The size test is needed because the reference
        // below must have a slot to point to.
        if (valueat(r.facetcount, f) < 1 || at(f) >= r.facetlabel.size()) continue;
        std::string& label = r.facetlabel[at(f)];
        // The made-up label, such as Facet followed by the number, is stored in the model arrays
        // and stays there after the table.
        if (label.empty()) label = "Facet" + numbertext(f);
        const std::string codes = valueat(r.facetcodes, f);
        const std::int32_t priority = valueat(r.facetpriority, f);
        std::string line = numbertext(f) + "," + label;
        // A single blank and priority 1 are the defaults and stay unwritten. Any other priority
        // brings out the codes as well, even when blank, so that the priority keeps its place as
        // the fourth field.
        if (codes != " " || priority != 1) line += ", " + codes;
        if (priority != 1) line += "," + numbertext(priority);
        line += " ; (elements =" + numbertext(valueat(r.facetcount, f));
        if (const std::int16_t group = valueat(r.facetmaxgroup, f); group != 0)
            line += ", highest group =" + numbertext(group);
        if (!out.showandreport(line + ")")) return false;
    }
    // The null element is named when keepzero is not 0, since 0 means that there is none.
    if (a.settings.keepzero != 0 && !out.showandreport("Null (Keepzero) element=" + numbertext(a.settings.keepzero)))
        return false;
    return true;
}

bool models(const Table1Parts& a, Lines& out) {
    const ModelArrays& r = a.arrays;
    const auto& scales = a.arrays.ratingscales;
    std::vector<bool> used(scales.size(), false);
    // Marks the definitions that some model points at. Models beyond the listing limit count too,
    // so a definition used just by model 15 gets no warning. Numbers outside the table of scales
    // are ignored.
    for (std::int32_t m = 0; m <= r.nmodels; ++m) {
        const std::int32_t d = valueat(r.modeldefinition, m);
        if (d >= 0 && at(d) < used.size()) used[at(d)] = true;
    }
    // Models count from 0 and the limit is inclusive, so at most eleven lines are written. Model 0
    // carries the keyword and the others follow as lines of its block.
    for (std::int32_t m = 0; m <= r.nmodels && m <= kListedModels; ++m) {
        std::string line = m == 0 ? "Model = " : "";
        // Each field adds its comma even when it is empty or has no column, so that later fields
        // keep their places. Fields "?", "B", "R" and an empty one build "?,B,R,,", which is then
        // cut to "?,B,R".
        for (std::int32_t f = 1; f <= r.weightfield; ++f) {
            if (at(f) < r.modelfields.size()) line += valueat(r.modelfields[at(f)], m);
            line += ",";
        }
        // Empty trailing fields leave no commas behind.
        while (!line.empty() && (line.back() == ',' || line.back() == ' ')) line.pop_back();
        // The shared specline follows the listing, so afterwards it holds the last model line that
        // was built here.
        a.spec.specline = line;
        if (!out.report(line)) return false;
    }
    if (r.nmodels > kListedModels && !(out.report("....") && out.report("*"))) return false;

    for (std::int32_t d = 0; d <= r.nratingscales && at(d) < scales.size(); ++d) {
        const bool isused = used[at(d)];
        // The limit holds for definitions in use. One that no model refers to is listed at any
        // index, so that its warning is not lost in a long list.
        if (isused && d >= kListedScales) continue;
        const auto& def = scales[at(d)];
        std::string line = "Rating (or other) scale = " + def[0] + "," + def[1];
        // An S anywhere in this field makes the scale specific; without one it is general.
        line += def[2].find('S') != std::string::npos ? ",Specific" : ",General";
        line += keepsunobserved(def[kScaleOptions], def[kScaleCode]) ? ",Keep" : ",Ordinal";
        if (!def[4].empty()) line += "," + def[4];
        if (!isused) line += " ; Warning (3)! This is NOT referenced by a Model= specification";
        if (!out.report(line)) return false;
    }
    if (r.nratingscales >= kListedScales && !(out.report("....") && out.report("*"))) return false;
    return out.blank();
}

bool dataspecification(const Table1Parts& a, Lines& out) {
    // && ends at the first part that returns false, so a stop request skips the parts after it.
    // The order of the calls is the order in the table.
    return out.report("; Data specification") && positions(a, out) && orientation(a, out) && labels(a, out) &&
           models(a, out);
}

// A direction other than -1 and 0 reads as plus.
const char* biastext(std::int16_t direction) {
    if (direction == -1) return "minus ;difficulty, severity: lower score = positive logit";
    if (direction == 0) return "omit ; suppress bias estimation";
    return "plus ; ability, easiness, leniency: higher score = positive logit";
}

const char* ptbiserialtext(PointCorrelation code) {
    if (code == PointCorrelation::exclude) return "Yes";
    if (code == PointCorrelation::include) return "Include";
    if (code == PointCorrelation::measure) return "Measure";
    return "No";
}

// Up to the two formats of the report's tables and the bias direction.
bool outputformats(const Table1Parts& a, Lines& out) {
    Settings& s = a.settings;
    if (!out.report("; Output description")) return false;
    if (!s.arrange.empty() && !out.report("Arrange tables in order = " + s.arrange)) return false;
    // Here and in the tests below, a line is left out while its setting has the usual value, so
    // what is listed shows what was changed.
    if (s.ascii != TextForm::ascii) {
        std::string line = "ASCII table format = " + lettertext(s.ascii);
        if (s.ascii == TextForm::drawing) line += " ; PC drawing characters: Letter Gothic";
        if (s.ascii == TextForm::web) line += " ; HTML code: display as webpage";
        if (!out.report(line)) return false;
    }
    if (s.boxshow != YesNo::yes && !out.report("Box show around Tables = N ; hide box-drawing characters"))
        return false;
    if (!out.report(std::string("Bias/Interaction direction = ") + biastext(s.biasdirection))) return false;
    if (!out.report(s.fairscore == "M" ? "Fair score = Mean" : "Fair score = Zero")) return false;
    if (!out.report(std::string("Pt-biserial = ") + ptbiserialtext(s.ptbiserial))) return false;
    // A float holds 80 exactly, so the plain comparison recognises a value left at 80.
    if (s.hardware != 80.0f && !out.report("Hardware maximum exponent =" + numbertext(s.hardware))) return false;
    // Anything but yes is stored as unset, so the line below and later readers of the setting meet
    // just two states.
    if (s.hlines != YesNo::yes) s.hlines = YesNo::unset;
    if (!out.report("Heading lines in output data files = " + lettertext(s.hlines))) return false;
    const std::vector<std::int16_t>& ir = s.interrater;
    // The line is left out when the list is empty or its first facet is 0; the size is tested
    // first so that ir[0] exists.
    if (!ir.empty() && ir[0] != 0) {
        std::string line = "Inter-rater coefficients reported for facet =" + numbertext(ir[0]);
        for (std::size_t j = 1; j < ir.size(); ++j) line += "," + numbertext(ir[j]);
        if (ir.size() > 1) line += " ; matching facets";
        if (!out.report(line)) return false;
    }
    if (s.juxtapose > 0 && !out.report("Juxtaposition heading every lines =" + numbertext(s.juxtapose))) return false;
    if (s.omitunobserved == YesNo::no && !out.report("Omit unobserved elements = No")) return false;
    if (!s.qm.empty() && !out.report("QM quote marks around labels = " + quotename(s.qm))) return false;
    if (!a.spec.scorefile.empty() && !out.report("Scorefile = " + a.spec.scorefile)) return false;
    // The trimmed copy serves the test alone: a value of nothing but blanks gives no line, while
    // separatorname gets the setting untrimmed.
    std::string csv = s.csvalues;
    while (!csv.empty() && csv.back() == ' ') csv.pop_back();
    if (!csv.empty() && !out.report("CSValues = " + separatorname(s.csvalues))) return false;
    return true;
}

bool outputchoices(const Table1Parts& a, Lines& out) {
    Settings& s = a.settings;
    const char* barchart = s.barchart == 0 ? "Barchart = No" : s.barchart == 1 ? "Barchart = Yes" : "Barchart = All";
    if (!out.report(barchart)) return false;
    if (s.standarderror != 0 && !out.report("Standard error = Real ; enlarged by mean square infit")) return false;
    if (s.totalscore != 0 && !out.report("Total score for elements = Yes")) return false;
    if (!out.report("T3onscreen show only one line on screen iteration report = " + lettertext(s.t3onscreen)))
        return false;
    if (!out.report("T4MAX maximum number of unexpected observations reported in Table 4 =" + numbertext(s.t4max)))
        return false;
    if (!out.report("T7LGS show table 7 element list, group details, group summary = " + s.t7lgs)) return false;
    if (!out.report("T8NBC show table 8 numbers-barcharts-curves = " + s.t8nbc)) return false;
    // Left out when the three values are exactly 0, 1 and 2. One change lists all three, because
    // the line tells them apart by position.
    if (!(s.umean == 0.0f && s.uscale == 1.0f && s.udecimals == 2) &&
        !out.report("Umean =" + numbertext(s.umean) + "," + numbertext(s.uscale) + "," + numbertext(s.udecimals) +
                    " ; Umean, Uscale, Udecimals"))
        return false;
    if (!out.report("Unexpected observations reported if standardized residual >=" + numbertext(s.unexpected)))
        return false;
    if (!s.usort.empty() && !out.report("Usort unexpected observations sort order = " + s.usort)) return false;
    // "Y", "N" or not yet decided by an empty value; "?" (detect) is not listed.
    if (std::string("YN").find(s.utf8encoded) != std::string::npos && !out.report("UTF8encoded = " + s.utf8encoded))
        return false;
    // A single full stop is the usual substitute and is not mentioned.
    if (s.utf8sub != "." && !out.report("UTF8sub substitute code = " + s.utf8sub)) return false;
    if (!s.vertical.empty() && !out.report("Vertical ruler definitions = " + s.vertical)) return false;
    // An undecided value becomes no in the settings themselves, not just in this line.
    if (s.whexact == YesNo::unset) s.whexact = YesNo::no;
    if (!out.report("WHexact - Wilson-Hilferty standardization = " + lettertext(s.whexact))) return false;
    if (!s.yardstick.empty() && !out.report("Yardstick: dimensions in rulers = " + s.yardstick)) return false;
    if (s.writeiteration != 0 && !out.report("Write iteration residuals in output file = yes")) return false;
    // Both limits must be 0 for the line to be left out; a size of 0.5 with a significance of 0
    // still lists the two.
    if (!(s.zscoresize == 0.0f && s.zscoresig == 0.0f) &&
        !out.report("Zscore (Bias size/significance) not less than = " + plainnumber(s.zscoresize) + "," +
                    numbertext(s.zscoresig) + " ; bias size, t-score"))
        return false;
    return out.blank();
}

bool convergence(const Table1Parts& a, Lines& out) {
    const Settings& s = a.settings;
    if (!out.report("; Convergence control")) return false;
    if (!out.report("Convergence =" + numbertext(s.convergescore) + "," + numbertext(s.convergelogit) + "," +
                    numbertext(s.convergecategoryscore) + "," + numbertext(s.convergecategorylogit)))
        return false;
    std::string iterations = "Iterations (maximum) =" + numbertext(s.iterations);
    // For 0 or less the number is still shown, followed by the note.
    if (s.iterations < 1) iterations += " ; unlimited";
    if (!out.report(iterations)) return false;
    // A step of 0 means that Newton-Raphson is not used, so there is no line for it.
    if (a.run.newton != 0.0f && !out.report("Newton-Raphson = " + numbertext(a.run.newton))) return false;
    return out.report("Xtreme scores adjusted by =" + numbertext(s.xtreme) + "," + numbertext(s.xtremebias) +
                      "  ;(estimation, bias)");
}

}  // namespace

// Writes the sections in table order after the heading. A section returns false once a stop is
// requested, and the table ends there with the lines written so far. Nothing follows convergence,
// so its result is not needed. Some sections also store defaults in the settings and labels, so a
// run through this table can change what later code reads.
void tableone(const Table1Parts& a) {
    a.report.heading("Table 1. Specifications from file \"" + a.spec.specfile + "\"");
    Lines out(a);
    if (!out.going()) return;
    if (!head(a, out)) return;
    if (!dataspecification(a, out)) return;
    if (!outputformats(a, out)) return;
    if (!outputchoices(a, out)) return;
    convergence(a, out);
}

std::string modeltext(const ModelArrays& m, std::int32_t scale) {
    // A number outside scaleinstance gives an empty string without the caption, so the caller can
    // tell it from a model that has no codes.
    if (scale < 0 || at(scale) >= m.scaleinstance.size()) return {};
    std::string text;
    // The scale number is not passed on itself: scaleinstance first turns it into the number that
    // modelcodes takes.
    modelcodes(m, text, valueat(m.scaleinstance, scale));
    return "Model = " + text;
}

}  // namespace kelvor
