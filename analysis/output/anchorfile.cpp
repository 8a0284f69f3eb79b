#include "analysis/output/anchorfile.h"

#include <exception>

#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/screenwriters.h"
#include "analysis/output/specoutput.h"
#include "analysis/report/speclines.h"
#include "analysis/report/speclisting.h"
#include "analysis/spec/keywordcodes.h"
#include "analysis/spec/specreader.h"
#include "analysis/state/analysis.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

// Keyword codes the copy acts on.
constexpr int kModelKeyword = 13;
constexpr int kLabelsKeyword = 12;
constexpr int kOutputKeyword = 15;
constexpr int kRatingScaleKeyword = 18;
constexpr int kUmeanKeyword = 29;
constexpr int kAnchorfileKeyword = 36;
constexpr int kDvaluesKeyword = 45;
constexpr int kUscaleKeyword = 58;
constexpr int kEsubtotalsKeyword = 62;

bool ended(const Analysis& a) { return stopping(a) || a.run.errornumber != 0; }

// The keyword code of a specification line, as the reader finds it: the
// text before the first "=", comma, tab or alternative separator, without
// its ";" comment; 0 for a line that does not begin with a letter.
int linekeywordcode(const std::string& line, char altseparator) {
    std::string text = stripcomment(line);
    const std::size_t end = text.find_first_of(std::string("=,\t") + altseparator);
    text = trimblanks(text.substr(0, end));
    return keywordcode(asciiupper(text)).code;
}

char alternative(const Analysis& a) { return altseparator(a.settings); }

// Whether the command line's extra specifications set the user units: they
// win over the specification's own Umean= and Uscale= lines.
bool unitsfromcommandline(const Analysis& a, char altseparator) {
    for (const std::string& item : a.spec.extraspecs) {
        const int code = linekeywordcode(item, altseparator);
        if (code == kUmeanKeyword || code == kUscaleKeyword) return true;
    }
    return false;
}

// The specification copy: every line up to the data lines (when the data
// follow in the specification), as `copyaction` says. Umean= and Uscale=
// lines that the command line overrode are commented out. False when it
// was ended.
bool copyspecification(Analysis& a, const std::string& settings, bool commandunits) {
    SpecState& s = a.spec;
    const std::int64_t datastart = a.data.datastartline;
    bool modelsblock = false;
    RunSpecLines reader(a);
    RunReport report(a);
    RunFiles files(a);
    const SpecFileOut fileout{report, files, a.report.screenmode != 0};
    while (!specinputended(a.spec) && (datastart == 0 || s.linecount < datastart - 1)) {
        std::string line;
        reader.lines.nextline(line);
        reader.handover();
        if (ended(a)) return false;
        if (s.specend != 0 && line.empty()) break;
        if (!settings.empty()) continue;
        CopyAction action = copyaction(line, modelsblock, alternative(a));
        if (action == CopyAction::skip) continue;
        const int code = linekeywordcode(line, alternative(a));
        if (commandunits && (code == kUmeanKeyword || code == kUscaleKeyword)) action = CopyAction::comment;
        fileout.line(action == CopyAction::comment ? ";" + line : line);
    }
    return true;
}

}  // namespace

void modelsout(const ModelArrays& m, const ModelTables& models, SpecOutput& specout, const SpecFileOut& out) {
    try {
        if (specout.scalenameprefix.empty()) newscalename(m, specout);
        out.lines(anchormodellines(m, models, specout.scalenameprefix));
    } catch (const std::exception& x) {
        out.report.internalerror(internalerrortext("modelsout", 0, 0, x.what()));
    }
}

void scalesout(const ModelArrays& m, const ModelTables& models, const Settings& s, SpecOutput& specout,
               const std::string& flag, const SpecFileOut& out) {
    try {
        if (specout.scalenameprefix.empty()) newscalename(m, specout);
        out.lines(anchorscalelines(m, models, s, specout.scalenameprefix, flag));
    } catch (const std::exception& x) {
        out.report.internalerror(internalerrortext("scalesout", 0, 0, x.what()));
    }
}

CopyAction copyaction(const std::string& line, bool& modelsblock, char altseparator) {
    const std::size_t start = line.find_first_not_of(' ');
    const char first = start == std::string::npos ? ' ' : asciiupper(line[start]);
    if (first < 'A' || first > 'Z') {
        if (first == '*') modelsblock = false;
        return CopyAction::skip;
    }
    const int code = linekeywordcode(line, altseparator);
    // These lists are written again from the analysis itself.
    if (code == kDvaluesKeyword || code == kRatingScaleKeyword || code == kModelKeyword || code == kLabelsKeyword ||
        code == kEsubtotalsKeyword) {
        if (code == kModelKeyword) modelsblock = true;
        return CopyAction::skip;
    }
    // A model statement whose first term is X.
    if (first == 'X' && modelsblock) return CopyAction::skip;
    modelsblock = false;
    // The new file must neither write its report where this run did nor
    // overwrite itself when it is analysed.
    if (code == kOutputKeyword || code == kAnchorfileKeyword) return CopyAction::comment;
    return CopyAction::copy;
}

void anchorsout(Analysis& a, const std::string& flag, const std::string& withdata, const std::string& settings) {
    RunReport report(a);
    RunFiles files(a);
    try {
        report.show("Writing anchor file: " + a.spec.anchorfile);
        if (!outputfileusable(a, kAnchorFile)) return;
        RunSpecLines reader(a);
        if (!reader.lines.open(a.spec.specfile) || !reader.handover() || ended(a)) return;

        const bool commandunits = unitsfromcommandline(a, alternative(a));
        if (!copyspecification(a, settings, commandunits)) return;
        const SpecFileOut fileout{report, files, a.report.screenmode != 0};
        if (settings == "C") {
            specificationlisting(fileout, a.settings, a.arrays, a.spec, a.run, a.labels);
        } else if (settings.empty() && commandunits) {
            // The values below are in the user units of this run, which came
            // from the command line: the file must say so before its lists.
            fileout.line(umeanline(a.settings.umean, a.settings.uscale, a.settings.udecimals));
        }

        modelsout(a.arrays, a.models, a.specout, fileout);
        scalesout(a.arrays, a.models, a.settings, a.specout, flag, fileout);
        labelslisting(fileout, a.arrays, a.estim.subsets, a.settings, a.labels, flag);

        if (!a.settings.dvalues.empty()) {
            for (const std::string& line : dvaluesblock(a.settings.dvalues)) {
                fileout.line(line);
            }
        }
        esubtotalslines(fileout, a.arrays, a.labels, 1010);

        if (a.spec.datainspec != 0) {
            if (withdata == "A") {
                while (!specinputended(a.spec)) {
                    std::string line;
                    reader.lines.nextline(line);
                    reader.handover();
                    if (ended(a)) return;
                    if (a.spec.specend != 0 && line.empty()) break;
                    fileout.line(line);
                }
            } else {
                fileout.line("Data=");
            }
        }
        closeincludes(a.spec, a.textfiles);
        if (a.report.screenmode == 0) files.close(kAnchorFile);
    } catch (const std::exception& x) {
        internalerror(a, internalerrortext("anchorsout", 0, 0, x.what()));
    }
}

}  // namespace kelvor
