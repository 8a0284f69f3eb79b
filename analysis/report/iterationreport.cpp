#include "analysis/report/iterationreport.h"

#include <optional>

#include "analysis/state/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/boxcodes.h"
#include "analysis/core/reportlines.h"
#include "analysis/report/editwords.h"
#include "analysis/report/fixedwidth.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

const std::string vbar(1, kBoxVertical);

bool detailedreport(const Analysis& a) { return a.settings.writeiteration != 0; }
bool boxedscreen(const Analysis& a) { return a.settings.t3onscreen == "Y"; }

std::string picturefor(const std::string& line) {
    return line.size() >= 2 ? "x" + std::string(line.size() - 2, '-') + "x" : "x";
}

// One line through an edit word: the values fill its fields in order.
struct Edited {
    Edited(Analysis& analysis, const std::string& editword)
        : own(std::in_place, analysis), failures(*own), utf8encoded(analysis.settings.utf8encoded),
          word(editword) {}
    Edited(FailureSink& sink, const std::string& utf8, const std::string& editword)
        : failures(sink), utf8encoded(utf8), word(editword) {}
    // `failures` may point into `own`: never copied.
    Edited(const Edited&) = delete;
    Edited& operator=(const Edited&) = delete;
    std::optional<RunFailures> own;  // the run's sink, when made from the run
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
        for (std::string t = editfield(word, position); !t.empty(); t = editfield(word, position)) line += t;
        return line;
    }
};

const std::string proxdetailed = "Iteration ####  PROX  \\                     \\                      max.=###.###";
const std::string proxboxed = " PROX####     \\                      \\   ###.####          ";
const std::string proxboxedsteps = " PROX####     \\                      \\   ###.#### ###.#### ";
const std::string jmledetailed = "Iteration ####  \\  \\                       max.=######.# ###.#     max.=###.###";
const std::string boxedstill = " \\  \\#### ######.####                  #####.####          ";
const std::string boxedjmle = " \\  \\#### ######.#### ###.# #####.#### #####.#### ###.#### ";
const std::string boxedbias = " \\  \\#### ######.#### ###.#            #####.####  ####### ";

}  // namespace

std::string framecodes(const std::string& picture, const std::string& position) {
    return frameline(picture, position, 0, "Y");
}

void iterationheading(Analysis& a, IterationLayout& layout, bool biasmode, const std::string& modellabel) {
    layout.biasmode = biasmode;
    std::string head;
    if (biasmode) {
        std::string name = modellabel.substr(0, 21);
        head = "Model:" + name + std::string(21 - name.size(), ' ') + " No.";
    } else {
        head = "Facet     Name          No./Cat";
    }
    head += "   Raw  Expected Residual Resd%  Value    Change";
    if (biasmode) head += "  Cells";
    layout.residualhead = head;
    layout.columnhead = head;

    const std::string boxedhead = vbar + " Iteration      Max. Score Residual      Max. Logit Change " + vbar;
    const std::string boxedsecond =
        vbar + "             Elements    %  Categories   Elements    " + (biasmode ? "Cells " : "Steps ") + vbar;
    if (!detailedreport(a)) layout.columnhead = boxedhead;
    layout.columnpicture = picturefor(layout.columnhead);
    layout.screenpicture = picturefor(boxedhead);
    layout.residualnamewidth = 27;
    layout.lineeditword = "\\            \\  Mean=####.## S.D.=####.## Count=######";

    const std::string lines[] = {framecodes(layout.screenpicture, "top"), boxedhead, boxedsecond,
                                 framecodes(layout.screenpicture, "mid")};
    if (!detailedreport(a))
        for (const std::string& l : lines) reportline(a, l);
    if (boxedscreen(a)) {
        for (const std::string& l : lines) {
            showline(a, l);
        }
        a.settings.progresswidth = static_cast<std::int32_t>(layout.screenpicture.size()) - 2;
    }
}

void residualsheading(Analysis& a, const IterationLayout& layout, std::int32_t iterationnumber) {
    std::string line = "Iteration" + (numbertext(iterationnumber) + "   ").substr(0, 5) +
                       "Largest Residuals  |----------Score------------|   logit Measure";
    if (layout.biasmode) line += "  Active";
    if (detailedreport(a))
        for (const std::string& l : {line, layout.columnhead, framecodes(picturefor(layout.columnhead), "mid")})
            reportline(a, l);
    if (!boxedscreen(a)) {
        showline(a, line);
        showline(a, layout.residualhead);
    }
}

void residualline(const Settings& settings, FailureSink& failures, std::string& out,
                  EstimationPhase phase, const std::string& facetname,
                  const std::string& label, std::int32_t number, float raw, float expected, float residual,
                  float percent, float value, float change) {
    static const std::string word = "\\" + std::string(24, ' ') + "\\& ###### & & & ###.###  ###.###";
    std::string name = facetname;
    if (!label.empty()) {
        std::string nine = facetname.substr(0, 9);
        name = nine + std::string(9 - nine.size(), ' ') + " " + label;
    }
    std::string numbertxt = "    " + numbertext(number);
    numbertxt = numbertxt.substr(numbertxt.size() - 5);
    const bool prox = phase < EstimationPhase::jmle;
    const std::string expectedtxt = prox ? std::string(8, ' ') : fixedsingle(expected, 8, 1);
    const std::string residualtxt = prox ? std::string(8, ' ') : fixedsingle(residual, 8, 1);
    const std::string percenttxt = !prox && percent != 0.0f ? fixedsingle(percent * 100.0f, 5, 1) : std::string(5, ' ');
    Edited e{failures, settings.utf8encoded, word};
    e.text(name).text(numbertxt).single(raw).text(expectedtxt).text(residualtxt).text(percenttxt);
    e.single(value).single(change);
    out = e.done();
}

void flushmessages(Analysis& a) {
    ReportState& r = a.report;
    auto put = [&a](const std::string& line) {
        if (!boxedscreen(a)) showline(a, line);
        if (detailedreport(a)) reportline(a, line);
    };
    if (!r.residualtext.empty()) put(r.residualtext);
    if (!stopping(a) && !r.changetext.empty() && r.changetext != r.residualtext) put(r.changetext);
    if (!stopping(a) && !r.sharetext.empty() && r.sharetext != r.residualtext && r.sharetext != r.changetext)
        put(r.sharetext);
    r.residualtext.clear();
    r.changetext.clear();
    r.sharetext.clear();
}

void iterationline(Analysis& a, const IterationLayout& layout, const IterationValues& v, StepAdaptMemory& kept) {
    if (a.run.newton == 0.0f)
        stepadapt(kept, v.iterationnumber, v.maxlogitchange, static_cast<float>(v.maxscoreresidual), a.run.stepfactor);
    flushmessages(a);

    std::string detailed, boxed;
    const bool prox = v.iterationphase < EstimationPhase::jmle;
    if (prox) {
        const std::string word = v.recountrequired ? "Recount required" : "";
        detailed = Edited{a, proxdetailed}.whole(v.iterationnumber).text(word).single(v.maxlogitchange).done();
        Edited b{a, v.maxstepchange == 0.0f ? proxboxed : proxboxedsteps};
        b.whole(v.iterationnumber).text(word).single(v.maxlogitchange);
        if (v.maxstepchange != 0.0f) b.single(v.maxstepchange);
        boxed = b.done();
    } else {
        const std::string word = v.iterationphase == EstimationPhase::jmle ? "JMLE" : "BIAS";
        const float percent = v.maxresidualpercent * 100.0f;
        // The detailed form reads number, word; the boxed forms word, number.
        detailed = Edited{a, jmledetailed}
                       .whole(v.iterationnumber)
                       .text(word)
                       .single(static_cast<float>(v.maxscoreresidual))
                       .single(percent)
                       .single(v.maxlogitchange)
                       .done();
        if (layout.biasmode) detailed += " " + fixedsingle(static_cast<float>(v.biascellcount), 6, 0);
        if (v.maxlogitchange == 0.0f && v.maxscoreresidual == 0.0) {
            boxed = Edited{a, boxedstill}
                        .text(word)
                        .whole(v.iterationnumber)
                        .single(static_cast<float>(v.maxscoreresidual))
                        .single(v.maxlogitchange)
                        .done();
        } else if (v.iterationphase == EstimationPhase::jmle) {
            boxed = Edited{a, boxedjmle}
                        .text(word)
                        .whole(v.iterationnumber)
                        .single(static_cast<float>(v.maxscoreresidual))
                        .single(percent)
                        .single(static_cast<float>(v.maxcategoryresidual))
                        .single(v.maxlogitchange)
                        .single(v.maxstepchange)
                        .done();
        } else {
            boxed = Edited{a, boxedbias}
                        .text(word)
                        .whole(v.iterationnumber)
                        .single(static_cast<float>(v.maxscoreresidual))
                        .single(percent)
                        .single(v.maxlogitchange)
                        .whole(v.biascellcount)
                        .done();
        }
    }
    boxed = vbar + boxed + vbar;

    if (!boxedscreen(a)) showline(a, detailed);
    if (detailedreport(a)) {
        reportline(a, framecodes(picturefor(detailed), "mid"));
        reportline(a, detailed);
    } else {
        reportline(a, boxed);
    }
    if (boxedscreen(a)) showline(a, boxed);
}

}  // namespace kelvor
