/*
 * Turns stored observations into text lines, separated or in fixed columns, one for each
 * observation the selection admits. residualpass walks the store, currentresidual computes the
 * model terms on a copy of each admitted observation, responsevalues reduces them to the shown
 * numbers, and residualline formats these. Heading and data lines test the same flags in the same
 * order, so a change to one needs the same change to the other. The element columns come from the
 * current elements in the shared arrays, not from the computed values, so a line must be built
 * before the next observation is fetched.
 */
#include "analysis/output/residualfile.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "analysis/core/errorreporter.h"
#include "analysis/core/headingtexts.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/reportsink.h"
#include "analysis/core/userunits.h"
#include "analysis/data/obspass.h"
#include "analysis/data/obsstore.h"
#include "analysis/kernel/exponentlimit.h"
#include "analysis/output/outputflags.h"
#include "analysis/output/outputnames.h"
#include "analysis/output/specoutput.h"
#include "analysis/report/excelcells.h"
#include "analysis/report/outputfields.h"
#include "analysis/report/speclines.h"
#include "analysis/report/table8scale.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// Exactly 0 gives 0, and so does a NaN, since both comparisons fail.
float signof(float y) { return y > 0 ? 1.0f : (y < 0 ? -1.0f : 0.0f); }

// The response fields before the element columns, in line order.
constexpr int kValueFields[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 13, 16};

// Called only with numbers from kValueFields, so the default stands for 16. A number added there
// needs its own case here and in residualline, or it would appear as MPCat.
std::string valueheading(int field) {
    switch (field) {
        case 1: return "Obs";
        case 2: return "Stp";
        case 3: return "Exp";
        case 4: return "Res";
        case 5: return "Var";
        case 6: return "StRes";
        case 7: return "Wt";
        case 8: return "LProb";
        case 9: return "Measure";
        case 13: return "Status";
        case 14: return "Displ";
        default: return "MPCat";
    }
}

// Takes the separator off the end of a separated line.
void dropseparator(std::string& line, const std::string& sep) {
    // Takes off one separator at most, so "4,," becomes "4," and an empty last field survives.
    // Fixed fields are left alone because their width matters.
    if (!fixedfields(sep) && endswith(line, sep)) line.resize(line.size() - sep.size());
}

}  // namespace

std::string underscoreblanks(std::string text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

ResidualValues responsevalues(const Observation& o, std::span<const float> catprob, std::int16_t offset,
                              float probfloor) {
    ResidualValues v;
    v.datum = o.obsdatum;
    // Datum, step and status are set before the status test, so an unused observation still shows
    // them while its model values stay 0.
    v.step = static_cast<std::int16_t>(o.obscategory + offset);
    v.status = o.obsstatus;
    if (o.obsstatus <= 0) return v;
    const float floor = heldminexp(probfloor);
    const float r = o.residual, w = o.modelvariance;
    v.expected = o.expectedscore + static_cast<float>(offset);
    v.residual = r;
    v.variance = w;
    // The square has lost the sign, so it is taken from the residual. Squares above 81 are held at
    // 9: a square of 100 with residual -2 gives -9, a square of 4 gives -2. A negative square
    // counts as 0, which keeps the root defined.
    v.stdresidual = o.stdresidualsq > 81.0f ? signof(r) * 9.0f : signof(r) * std::sqrt(std::max(o.stdresidualsq, 0.0f));
    v.weight = o.obsweight;
    v.measure = o.obsmeasure;
    // Residual over variance, with the floor as smallest divisor so that a variance of 0 cannot
    // divide. The result is held within 10 logits: 0.5 / 0.25 gives 2, while 0.9 / 0.05 = 18 gives
    // 10.
    v.displacement = std::clamp(r / (w > floor ? w : floor), -10.0f, 10.0f);
    const std::int16_t k = o.obscategory;
    // A category outside the computed probabilities counts as probability 0, and the floor below
    // then keeps the logarithm finite.
    const float observed =
        k >= 0 && static_cast<std::size_t>(k) < catprob.size() ? catprob[static_cast<std::size_t>(k)] : 0.0f;
    v.lprob = std::log(std::max(observed, floor));
    // Ties above 0 go to the highest category; a tie with 0 keeps 0.
    std::int16_t best = 0;
    float most = catprob.empty() ? 0.0f : catprob[0];
    // Going down with a strict comparison is what settles ties: 0.2, 0.4, 0.4 gives category 2,
    // because 1 is not greater, and 0.4, 0.2, 0.4 stays at 0.
    for (std::int16_t c = o.topcategory; c >= 1; --c) {
        if (static_cast<std::size_t>(c) >= catprob.size()) continue;
        if (catprob[static_cast<std::size_t>(c)] > most) {
            most = catprob[static_cast<std::size_t>(c)];
            best = c;
        }
    }
    v.mpcat = static_cast<std::int16_t>(best + offset);
    return v;
}

// A status of exactly 0 is admitted by selection 3 alone. Selections other than 1 and 3 all act as
// "used only".
bool residualselected(std::int32_t selection, std::int16_t status) {
    if (selection == 1) return status < 0;
    if (selection == 3) return true;
    return status > 0;
}

// Index 11 is the twelfth character, and no output field is numbered 12, so the digit does not
// clash with a field's flag.
std::int16_t residualdecimals(const std::string& residualfields) {
    if (residualfields.size() < 12) return 2;
    const char c = residualfields[11];
    return c >= '0' && c <= '9' ? static_cast<std::int16_t>(c - '0') : std::int16_t{2};
}

std::string residualheading(const Settings& s, const ModelArrays& m, const std::string& kind, const std::string& sep) {
    const std::string& flags = s.residualfields;
    const std::string& qm = s.qm;
    const bool fixed = fixedfields(sep);
    std::string line;
    auto add = [&](const std::string& heading) {
        if (fixed) {
            // Right-aligns in ten characters by padding on the left and keeping the last ten, so
            // "Obs" without quotes gets seven blanks before it. A longer heading would lose its
            // beginning.
            const std::string t = std::string(10, ' ') + qm + heading + qm;
            line += t.substr(t.size() - 10);
        } else {
            line += sep + qm + heading + qm;
        }
    };
    for (int field : kValueFields)
        if (flagat(flags, field)) add(valueheading(field));
    const std::int32_t n = m.activepositions;
    if (flagat(flags, 10))
        for (std::int32_t p = 1; p <= n; ++p) add("E" + std::to_string(cell(m.activefacet, p)));
    if (flagat(flags, 15))
        for (std::int32_t p = 1; p <= n; ++p) add("M" + std::to_string(cell(m.activefacet, p)));
    if (flagat(flags, 11) && n > 0) {
        // Label columns are left-aligned, and residualline puts a blank before each label. This
        // single blank shifts the headings so that each starts above the first character of its
        // labels.
        if (fixed) line += " ";
        for (std::int32_t p = 1; p <= n; ++p) {
            const std::string label = underscoreblanks(cell(m.facetlabel, cell(m.activefacet, p)));
            if (!fixed) {
                line += sep + excelcell(kind, qm + label + qm);
                continue;
            }
            // With quotes the label is cut to eight characters, so that one-character quote marks
            // both fit into the ten: "Examinees" is shown as "Examinee" in quotes.
            std::string t = qm.empty() ? label : qm + label.substr(0, std::min<std::size_t>(8, label.size())) + qm;
            t += std::string(10, ' ');
            line += t.substr(0, 10);
        }
    }
    // Separated headings each begin with the separator, so the first one is removed here. The data
    // lines instead drop theirs at the end.
    if (!fixed && !line.empty()) line.erase(0, sep.size());
    return line;
}

ResidualValues currentresidual(const Settings& s, ModelArrays& m, const Observation& current,
                               std::vector<float>& catprob) {
    // The residual terms are written into this copy, so the store's current observation stays as
    // it was fetched.
    Observation o = current;
    // The offset applies only where datum and category differ. Datum 3 stored as category 2 with a
    // scale offset of 1 gives step 3 again; equal values take offset 0.
    const std::int16_t offset = o.obsdatum != o.obscategory ? cell(m.scaleoffset, o.curscale) : std::int16_t{0};
    if (o.obsstatus > 0) {
        // A top category of 4 needs 10 entries, and the minimum is 4. The vector only grows, so it
        // can be longer than the current scale needs, and responsevalues therefore searches from
        // the top category and not from the vector's end.
        const std::size_t need = static_cast<std::size_t>(std::max<std::int16_t>(o.topcategory, 1)) * 2 + 2;
        if (catprob.size() < need) catprob.assign(need, 0.0f);
        currentprobs(o, scalerow(m, o.curscale), s.hardware, catprob);
        // Nothing is added to the run's tables: the terms are only read.
        CategoryTables tables{catprob, m.catexpcount, m.catcumvar, m.scaleoffset};
        residualterms(o, tables, false);
    }
    ResidualValues v = responsevalues(o, catprob, offset, s.minexp);
    // MPCat names a category's code, also past a dropped unobserved category.
    const std::int32_t code = categorycode(m, table8scale(m, o.curscale), v.mpcat - offset);
    // Subtracting the offset above gave back the bare category for the lookup. A code below 0
    // leaves category plus offset in place, and an unused observation keeps its 0.
    if (o.obsstatus > 0 && code >= 0) v.mpcat = static_cast<std::int16_t>(code);
    return v;
}

std::string residualline(const Settings& s, const ModelArrays& m, const ResidualValues& v, const std::string& kind,
                         const std::string& sep, std::int16_t decimals) {
    const std::string& flags = s.residualfields;
    const bool fixed = fixedfields(sep);
    const std::string fs = fixed ? " " : sep;
    std::string line;
    for (int field : kValueFields) {
        if (!flagat(flags, field)) continue;
        switch (field) {
            case 1: line += intfield(v.datum, fs); break;
            case 2: line += intfield(v.step, fs); break;
            case 3: line += realfield(v.expected, decimals, fs); break;
            case 4: line += realfield(v.residual, decimals, fs); break;
            case 5: line += realfield(v.variance, decimals, fs); break;
            case 6: line += realfield(v.stdresidual, decimals, fs); break;
            case 7: line += realfield(v.weight, decimals, fs); break;
            case 8: line += realfield(v.lprob, decimals, fs); break;
            case 9: line += realfield(usermeasure(s, v.measure), decimals, fs); break;
            // Displacement is a difference between measures, so it has its own conversion and not
            // the one used for the measure itself.
            case 14: line += realfield(userdifference(s, v.displacement), decimals, fs); break;
            case 13: line += intfield(v.status, fs); break;
            default: line += intfield(v.mpcat, fs); break;
        }
    }
    const std::int32_t n = m.activepositions;
    // Reads the elements of the observation fetched last. A value of 0 or below means no element
    // at that position: the number and label columns then show the keepzero setting, and the
    // measure column 0.
    auto element = [&m](std::int32_t p) { return cell(m.currentelements, p); };
    if (flagat(flags, 10))
        for (std::int32_t p = 1; p <= n; ++p)
            line += longfield(element(p) > 0 ? elementnumber(m, element(p)) : s.keepzero, fs);
    if (flagat(flags, 15))
        for (std::int32_t p = 1; p <= n; ++p)
            line += element(p) > 0 ? realfield(usermeasure(s, cell(m.elemmeasure, element(p))), decimals, fs)
                                   : longfield(0, fs);
    if (flagat(flags, 11))
        for (std::int32_t p = 1; p <= n; ++p) {
            if (element(p) <= 0) {
                line += textfield(std::to_string(s.keepzero), fs);
                continue;
            }
            const std::string& label = cell(m.elemlabel, element(p));
            if (!fixed) {
                line += excelcell(kind, s.qm + label + s.qm) + sep;
            } else {
                // One blank plus a label cut or padded to nine characters makes a column of ten,
                // the width of the headings.
                std::string t = label.substr(0, std::min<std::size_t>(9, label.size()));
                t.resize(9, ' ');
                line += " " + t;
            }
        }
    dropseparator(line, sep);
    return line;
}

ResidualPassEnd residualpass(const StorePass& pass, std::int32_t selection,
                             const std::function<bool(const ResidualValues&)>& row) {
    StoreState& st = pass.store.state();
    PassControl& control = pass.control;
    startpass(st, pass.settings.progresswidth, control);
    if (control.stopping()) return ResidualPassEnd::stopped;
    if (pass.pendingerror()) return ResidualPassEnd::specerrors;
    std::vector<float> catprob(306, 0.0f);
    for (;;) {
        nextobservation(pass.store, pass.arrays, pass.tables, control);
        if (control.stopping()) return ResidualPassEnd::stopped;
        // Status -5 marks the end of the store, not an observation. It must be tested before the
        // selection, because selections 1 and 3 would admit a negative status and the walk would
        // go past the end.
        if (st.current.obsstatus == -5) return ResidualPassEnd::whole;
        if (!residualselected(selection, st.current.obsstatus)) continue;
        if (!row(currentresidual(pass.settings, pass.arrays, st.current, catprob))) return ResidualPassEnd::stopped;
    }
}

void residuallinepass(const StorePass& pass, const std::string& sep, std::int16_t decimals, std::int32_t selection,
                      const std::string& kind, const std::function<bool(const std::string&)>& take) {
    // Exceptions from the pass, from formatting or from `take` end here as an internal error of
    // the run and do not reach the caller.
    try {
        const ResidualPassEnd end = residualpass(pass, selection, [&](const ResidualValues& v) {
            return take(residualline(pass.settings, pass.arrays, v, kind, sep, decimals));
        });
        // A stopped pass leaves the progress bar as it is; a pass that reported pending errors
        // closes it like a complete one.
        if (end == ResidualPassEnd::stopped) return;
        closepassbar(pass.store.state(), pass.settings.progresswidth, pass.control);
    } catch (const std::exception& x) {
        pass.control.internalerror(internalerrortext("residualrecord", selection, 0, x.what()));
    }
}

std::vector<std::string> residuallines(const StorePass& pass, std::int32_t selection, const std::string& kind,
                                       const std::string& separator) {
    const Settings& s = pass.settings;
    const std::string sep = separator.empty() ? s.csvalues : separator;
    std::vector<std::string> lines;
    if (s.hlines == YesNo::yes || kind == "Rstat") lines.push_back(residualheading(s, pass.arrays, kind, sep));
    // The collector never refuses a line, so only a stop or an error cuts the list short. The
    // caller then gets the lines collected up to that point.
    residuallinepass(pass, sep, residualdecimals(s.residualfields), selection, kind, [&lines](const std::string& line) {
        lines.push_back(line);
        return true;
    });
    return lines;
}

void residualsout(const StorePass& pass, const SpecFileOut& out, std::int32_t selection, const std::string& kind,
                  const std::string& separator) {
    out.report.show("Writing residual output file ...");
    const Settings& s = pass.settings;
    const std::string sep = separator.empty() ? s.csvalues : separator;
    // The line is written before the stop is tested, so a stop takes effect after a whole line.
    auto put = [&out](const std::string& line) {
        out.line(line);
        return !out.report.stopping();
    };
    if (s.hlines == YesNo::yes || kind == "Rstat") {
        if (!put(residualheading(s, pass.arrays, kind, sep))) return;
    }
    residuallinepass(pass, sep, residualdecimals(s.residualfields), selection, kind, put);
    // The pass returns no result, so the file is closed here also when it ended early.
    if (!out.screenmode) out.files.close(out.n);
}

}  // namespace kelvor
