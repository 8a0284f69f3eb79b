/*
 * Writes the progress of the estimation to the report and the screen, each in a detailed or a
 * boxed form chosen by its own setting. iterationheading comes first: it fills the layout that the
 * later headings and lines read. iterationline prints the pending messages, then its own line in
 * the chosen forms; residualline just builds a line and leaves the printing to its caller. Values
 * reach the lines through edit words, so the order of the calls has to match the order of the
 * fields.
 */
#include "analysis/report/iterationreport.h"

#include "analysis/core/boxcodes.h"
#include "analysis/core/reportsink.h"
#include "analysis/report/editwords.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/state/reportstate.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

const std::string vbar(1, kBoxVertical);

bool detailedreport(const Settings& s) { return s.writeiteration != 0; }
bool boxedscreen(const Settings& s) { return s.t3onscreen == YesNo::yes; }

// The picture is as long as the line it frames, "x---x" for five characters; the length test keeps
// size() - 2 from wrapping round on a shorter line.
std::string picturefor(const std::string& line) {
    return line.size() >= 2 ? "x" + std::string(line.size() - 2, '-') + "x" : "x";
}

// One line through an edit word: the values fill its fields in order.
struct Edited {
    // Holds references to the sink and both strings, so these must outlive the object; the edit
    // words used here are constants that do.
    Edited(FailureSink& sink, const std::string& utf8, const std::string& editword)
        : failures(sink), utf8encoded(utf8), word(editword) {}
    FailureSink& failures;
    const std::string& utf8encoded;
    const std::string& word;
    std::string line;
    int position = 1;

    Edited& text(const std::string& v) {
        edittext(failures, utf8encoded, line, word, position, v);
        return *this;
    }
    Edited& single(float v) {
        editsingle(failures, line, word, position, v);
        return *this;
    }
    Edited& whole(std::int32_t v) {
        editlong(failures, line, word, position, v);
        return *this;
    }
    // The literal rest of the edit word after its last field.
    std::string done() {
        // Also moves the position to the end, so no field can be filled afterwards. A field left
        // unfilled would be copied with its picture characters.
        for (std::string t = editfield(word, position); !t.empty(); t = editfield(word, position)) line += t;
        return line;
    }
};

// The boxed words below fill the same width as the heading text between its bars, which keeps the
// right-hand bar in line. A change to one of them has to keep that width and the order of its
// fields.
const std::string proxdetailed = "Iteration ####  PROX  \\                     \\                      max.=###.###";
const std::string proxboxed = " PROX####     \\                      \\   ###.####          ";
const std::string proxboxedsteps = " PROX####     \\                      \\   ###.#### ###.#### ";
const std::string jmledetailed = "Iteration ####  \\  \\                       max.=######.# ###.#     max.=###.###";
const std::string boxedstill = " \\  \\#### ######.####                  #####.####          ";
const std::string boxedjmle = " \\  \\#### ######.#### ###.# #####.#### #####.#### ###.#### ";
const std::string boxedbias = " \\  \\#### ######.#### ###.#            #####.####  ####### ";

}  // namespace

std::string framecodes(const std::string& picture, const std::string& position) {
    return frameline(picture, position, 0, TextForm::ascii);
}

void iterationheading(ReportSink& report, Settings& s, IterationLayout& layout, bool biasmode,
                      const std::string& modellabel) {
    layout.biasmode = biasmode;
    std::string head;
    if (biasmode) {
        // Cut or padded to 21, the name makes this part 6 + 21 + 4 = 31 characters long, the same
        // as the facet heading below, so the shared columns start at the same place in both modes.
        std::string name = modellabel.substr(0, 21);
        head = "Model:" + name + std::string(21 - name.size(), ' ') + " No.";
    } else {
        head = "Facet     Name          No./Cat";
    }
    head += "   Raw  Expected Residual Resd%  Value    Change";
    if (biasmode) head += "  Cells";
    // Kept apart because columnhead may be replaced by the boxed heading further down, while the
    // screen still needs this one.
    layout.residualhead = head;
    layout.columnhead = head;

    const std::string boxedhead = vbar + " Iteration      Max. Score Residual      Max. Logit Change " + vbar;
    const std::string boxedsecond =
        vbar + "             Elements    %  Categories   Elements    " + (biasmode ? "Cells " : "Steps ") + vbar;
    if (!detailedreport(s)) layout.columnhead = boxedhead;
    // Has to follow the choice of columnhead, whose length it copies; the screen picture is drawn
    // from the boxed heading in either case.
    layout.columnpicture = picturefor(layout.columnhead);
    layout.screenpicture = picturefor(boxedhead);
    layout.residualnamewidth = 27;
    layout.lineeditword = "\\            \\  Mean=####.## S.D.=####.## Count=######";

    const std::string lines[] = {framecodes(layout.screenpicture, "top"), boxedhead, boxedsecond,
                                 framecodes(layout.screenpicture, "mid")};
    // A detailed report gets no heading here; residualsheading writes its column heads instead.
    if (!detailedreport(s))
        for (const std::string& l : lines) report.line(l);
    if (boxedscreen(s)) {
        for (const std::string& l : lines) {
            report.show(l);
        }
        // The width between the two bars, without the bars themselves.
        s.progresswidth = static_cast<std::int32_t>(layout.screenpicture.size()) - 2;
    }
}

void residualsheading(ReportSink& report, const Settings& s, const IterationLayout& layout,
                      std::int32_t iterationnumber) {
    // The number takes five columns, so the text after it stays in place: 12 gives " 12  ".
    std::string line = "Iteration" + (numbertext(iterationnumber) + "   ").substr(0, 5) +
                       "Largest Residuals  |----------Score------------|   logit Measure";
    if (layout.biasmode) line += "  Active";
    // Report and screen are decided separately. With a boxed report and a boxed screen, neither
    // gets these headings.
    if (detailedreport(s))
        for (const std::string& l : {line, layout.columnhead, framecodes(picturefor(layout.columnhead), "mid")})
            report.line(l);
    if (!boxedscreen(s)) {
        report.show(line);
        report.show(layout.residualhead);
    }
}

void residualline(const Settings& settings, FailureSink& failures, std::string& out, EstimationPhase phase,
                  const std::string& facetname, const std::string& label, std::int32_t number, float raw,
                  float expected, float residual, float percent, float value, float change) {
    // The columns that may be blank are "&" fields filled with ready-made text, since a number
    // field would print a value.
    static const std::string word = "\\" + std::string(24, ' ') + "\\& ###### & & & ###.###  ###.###";
    std::string name = facetname;
    if (!label.empty()) {
        // The facet name gets nine columns and a blank, so the label starts in column 11, under
        // "Name" in the heading.
        std::string nine = facetname.substr(0, 9);
        name = nine + std::string(9 - nine.size(), ' ') + " " + label;
    }
    std::string numbertxt = "    " + numbertext(number);
    // The last five characters right-align the number: 7 gives "    7".
    numbertxt = numbertxt.substr(numbertxt.size() - 5);
    // Relies on the order of the phases. Before jmle the expected score and residual are left
    // blank at full width, so that the columns after them do not move.
    const bool prox = phase < EstimationPhase::jmle;
    const std::string expectedtxt = prox ? std::string(8, ' ') : fixedsingle(expected, 8, 1);
    const std::string residualtxt = prox ? std::string(8, ' ') : fixedsingle(residual, 8, 1);
    // The share arrives as a fraction: 0.125 prints as " 12.5". Zero is left blank.
    const std::string percenttxt = !prox && percent != 0.0f ? fixedsingle(percent * 100.0f, 5, 1) : std::string(5, ' ');
    Edited e{failures, settings.utf8encoded, word};
    e.text(name).text(numbertxt).single(raw).text(expectedtxt).text(residualtxt).text(percenttxt);
    e.single(value).single(change);
    out = e.done();
}

void flushmessages(ReportSink& report, const Settings& s, ReportState& r) {
    auto put = [&report, &s](const std::string& line) {
        // A boxed screen does not show these messages, and a report that is not detailed does not
        // receive them; with both, they are dropped.
        if (!boxedscreen(s)) report.show(line);
        if (detailedreport(s)) report.line(line);
    };
    if (!r.residualtext.empty()) put(r.residualtext);
    // A text equal to one before it is not repeated, and nothing further is printed once the
    // report is stopping.
    if (!report.stopping() && !r.changetext.empty() && r.changetext != r.residualtext) put(r.changetext);
    if (!report.stopping() && !r.sharetext.empty() && r.sharetext != r.residualtext && r.sharetext != r.changetext)
        put(r.sharetext);
    // Cleared even when stopping or when nothing was printed, so that old texts do not turn up
    // before a later iteration.
    r.residualtext.clear();
    r.changetext.clear();
    r.sharetext.clear();
}

void iterationline(ReportSink& report, const Settings& s, ReportState& pending, RunControl& run,
                   const IterationLayout& layout, const IterationValues& v, StepAdaptMemory& kept) {
    // With a nonzero newton the step adaptation is skipped, and its memory is not updated.
    if (run.newton == 0.0f)
        stepadapt(kept, v.iterationnumber, v.maxlogitchange, static_cast<float>(v.maxscoreresidual), run.stepfactor);
    // Pending messages come out first, so they stand above the line of this iteration.
    flushmessages(report, s, pending);

    std::string detailed, boxed;
    const bool prox = v.iterationphase < EstimationPhase::jmle;
    if (prox) {
        const std::string word = v.recountrequired ? "Recount required" : "";
        detailed = Edited{report, s.utf8encoded, proxdetailed}
                       .whole(v.iterationnumber)
                       .text(word)
                       .single(v.maxlogitchange)
                       .done();
        // The edit word and the extra value below hang on the same test. Were they to differ, the
        // step change would find no field and be reported as a failure, or its field would print
        // as "###.####".
        Edited b{report, s.utf8encoded, v.maxstepchange == 0.0f ? proxboxed : proxboxedsteps};
        b.whole(v.iterationnumber).text(word).single(v.maxlogitchange);
        if (v.maxstepchange != 0.0f) b.single(v.maxstepchange);
        boxed = b.done();
    } else {
        // A phase after jmle is labelled BIAS.
        const std::string word = v.iterationphase == EstimationPhase::jmle ? "JMLE" : "BIAS";
        const float percent = v.maxresidualpercent * 100.0f;
        // The detailed form reads number, word; the boxed forms word, number.
        detailed = Edited{report, s.utf8encoded, jmledetailed}
                       .whole(v.iterationnumber)
                       .text(word)
                       .single(static_cast<float>(v.maxscoreresidual))
                       .single(percent)
                       .single(v.maxlogitchange)
                       .done();
        // The edit word has no field for the cell count, so it is added behind the finished line.
        if (layout.biasmode) detailed += " " + fixedsingle(static_cast<float>(v.biascellcount), 6, 0);
        // When neither scores nor measures moved, this word leaves the percent and category
        // columns blank instead of filling them with zeros.
        if (v.maxlogitchange == 0.0f && v.maxscoreresidual == 0.0) {
            boxed = Edited{report, s.utf8encoded, boxedstill}
                        .text(word)
                        .whole(v.iterationnumber)
                        .single(static_cast<float>(v.maxscoreresidual))
                        .single(v.maxlogitchange)
                        .done();
        } else if (v.iterationphase == EstimationPhase::jmle) {
            boxed = Edited{report, s.utf8encoded, boxedjmle}
                        .text(word)
                        .whole(v.iterationnumber)
                        .single(static_cast<float>(v.maxscoreresidual))
                        .single(percent)
                        .single(static_cast<float>(v.maxcategoryresidual))
                        .single(v.maxlogitchange)
                        .single(v.maxstepchange)
                        .done();
        } else {
            boxed = Edited{report, s.utf8encoded, boxedbias}
                        .text(word)
                        .whole(v.iterationnumber)
                        .single(static_cast<float>(v.maxscoreresidual))
                        .single(percent)
                        .single(v.maxlogitchange)
                        .whole(v.biascellcount)
                        .done();
        }
    }
    // The bars are added after editing, so the edit words need no place for them.
    boxed = vbar + boxed + vbar;

    // The screen gets one form, detailed here or boxed at the end. The report gets the detailed
    // line under a rule of its own length, or else the boxed line.
    if (!boxedscreen(s)) report.show(detailed);
    if (detailedreport(s)) {
        report.line(framecodes(picturefor(detailed), "mid"));
        report.line(detailed);
    } else {
        report.line(boxed);
    }
    if (boxedscreen(s)) report.show(boxed);
}

}  // namespace kelvor
