#include "analysis/output/curvefile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "analysis/core/files.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/specerrors.h"
#include "analysis/output/curvegrid.h"
#include "analysis/output/outputnames.h"
#include "analysis/report/outputfields.h"
#include "analysis/state/analysis.h"
#include "common/notwritten.h"
#include "common/numbertext.h"
#include "common/platform/outputfile.h"

namespace kelvor {

namespace {

constexpr int kGraphFile = 13;

// Both "" and " " select ten-character columns, so the heading, the data fields and the trimming
// of the last separator must all ask this one test.
bool fixedform(const std::string& separator) { return separator.empty() || separator == " "; }

// Keeps the last ten characters of ten blanks plus the text: "Prob:0" gets four blanks in front,
// while a text of more than ten characters loses its leftmost ones, so the columns stay aligned.
std::string rightaligned(const std::string& text) {
    const std::string t = std::string(10, ' ') + text;
    return t.substr(t.size() - 10);
}

// Each data field brings its separator with it, so a delimited line arrives as "1,0.50," and
// leaves as "1,0.50". Exactly one separator is cut, and fixed columns pass through unchanged.
std::string withoutlast(std::string line, const std::string& separator) {
    if (!fixedform(separator) && line.size() >= separator.size() &&
        line.compare(line.size() - separator.size(), separator.size(), separator) == 0)
        line.resize(line.size() - separator.size());
    return line;
}

std::string headingline(const std::vector<std::int32_t>& codes, const std::string& separator,
                        const std::string& quote) {
    if (fixedform(separator)) {
        // Four titles, each padded to ten characters to stand over the ten-character fields;
        // quotes are not used in this form.
        std::string line = "     Scale   Measure  Expected    ExpCat";
        for (std::int32_t code : codes) line += rightaligned("Prob:" + std::to_string(code));
        return line;
    }
    std::vector<std::string> items = {"Scale", "Measure", "Expected", "ExpCat"};
    for (std::int32_t code : codes) items.push_back("Prob:" + std::to_string(code));
    std::string line;
    // The separator goes before every item but the first, so this line needs no trimming by
    // withoutlast.
    for (std::size_t i = 0; i < items.size(); ++i) line += (i > 0 ? separator : "") + quote + items[i] + quote;
    return line;
}

// Shows the failure in two report lines, then stores the error number and the file text before
// calling showpendingerror. `error` must be an errno value, since strerror turns it into the
// reason.
void failure(Analysis& a, const std::string& path, int error) {
    RunReport report(a);
    report.show("Failure opening output file: " + path);
    report.show("Kelvor: Error reported is:" + numbertext(error) + " for" + numbertext(kGraphFile));
    // The numbered message names the file and why, in the report and on
    // standard error.
    a.run.errornumber = 50;
    a.report.failedfile = path + " - " + std::strerror(error);
    showpendingerror(a);
}

}  // namespace

std::vector<std::string> curvelines(const ModelArrays& m, const ModelTables& models, const Settings& s,
                                    std::int16_t decimals, const std::string& separator, bool heading,
                                    const std::string& quote) {
    // One range for all scales: every scale is sampled between the same ends, and the heading gets
    // a probability column for each category of the largest scale.
    const CurveRange range = curverange(m, models, s);
    std::vector<std::string> lines;
    if (heading) lines.push_back(headingline(headingcodes(m, range.maxtop), separator, quote));
    const std::string sep = fixedform(separator) ? " " : separator;
    for (std::int32_t p = 1; p <= models.scaleinuse; ++p) {
        for (const CurvePoint& point : curvegrid(m, s, p, range)) {
            std::string line = longfield(point.scale, sep) + realfield(point.measure, decimals, sep) +
                               realfield(point.expected, decimals, sep) + longfield(point.expectedcode, sep);
            // A scale with fewer categories than the largest gives a shorter line, without
            // padding. With a largest top of 4 the heading has 4 + 5 = 9 items, but a scale with
            // top 2 fills only 4 + 3 = 7 fields.
            for (float probability : point.probability) line += realfield(probability, decimals, sep);
            lines.push_back(withoutlast(line, sep));
        }
    }
    return lines;
}

bool replacefile(Analysis& a, const std::string& path, const std::vector<std::string>& lines) {
    // Tested before anything is opened, so an input of the run is not touched. Unlike the failures
    // below, this one is only left pending, with the path in outputline, and is not shown here.
    if (!inputclash(a.spec, a.report.inputfiles, a.currentfolder, path).empty()) {
        a.report.outputline = path;
        a.run.errornumber = 37;
        return false;
    }
    // Decided once for two uses: it is passed to open, and it later selects which of the two
    // messages a failed write gets.
    const bool work = inworkfolder(a.temp.path(), path);
    platform::OutputFile file;
    if (const int error = file.open(path, work); error != 0) {
        failure(a, path, error);
        return false;
    }
    int error = 0;
    // Stops at the first failed write. When the failure left errno at 0, EIO stands in, because an
    // error of 0 would be taken for success below.
    for (std::size_t i = 0; error == 0 && i < lines.size(); ++i)
        if (!file.write(lines[i] + "\r\n", false)) error = errno != 0 ? errno : EIO;
    // Reached with error still 0 only if every line was written. Ownership of the open file moves
    // to outputfiles here, so `file` must not be used afterwards.
    if (error == 0) error = a.report.outputfiles.complete(std::move(file));
    if (error == 0) return true;
    // The user's file, opened and then not written whole (a full disk): its
    // name and the system's reason, the earlier file kept.
    if (work)
        failure(a, path, error);
    else
        outputfailed(a, notwritten(path, error));
    return false;
}

void curvedata(Analysis& a, const std::string& path, std::int16_t decimals, const std::string& separator) {
    RunReport report(a);
    const Settings& s = a.settings;
    const std::string sep = separator.empty() ? s.csvalues : separator;
    const std::vector<std::string> lines =
        curvelines(a.arrays, a.models, a.settings, decimals, sep, s.hlines == YesNo::yes, s.qm);
    // Screen mode returns before replacefile, so `path` is neither checked nor opened.
    if (a.report.screenmode != 0) {
        for (const std::string& line : lines) {
            report.line(line);
        }
        return;
    }
    replacefile(a, path, lines);
}

void graphdatafile(Analysis& a, const std::string& workfile, const std::string& target) {
    // curvelines works out the same range again from the same inputs, which keeps the columns
    // named here in step with the data fields.
    const std::int16_t maxtop = curverange(a.arrays, a.models, a.settings).maxtop;
    const std::vector<std::int32_t> codes = headingcodes(a.arrays, maxtop);
    std::string names = "Scale\tMeasure\tExpected\tExpCat";
    std::string labels = "Rating Scale\tRasch Measure\tExpected Score\tMean Category";
    std::string types = "0\t-4\t-4\t0";
    // The three rows grow together, one tab-separated entry per category, because they describe
    // the same columns: a maxtop of 2 gives 4 + 3 = 7 entries in each.
    for (std::size_t k = 0; k < codes.size(); ++k) {
        names += "\tProb:" + std::to_string(codes[k]);
        labels += "\tProbability of category " + std::to_string(k);
        types += "\t-4";
    }
    // statport writes under a reserved name, placed with the run's other outputs.
    const std::string writing = reserveoutput(a, target, ".sav");
    // Without a reserved name there is nothing to write to and nothing to release.
    if (writing.empty()) return;
    std::vector<std::string> lines = {writing, names, labels, types, a.settings.title};
    // No heading is asked for, as the variable names already stand in the second line.
    for (std::string& line : curvelines(a.arrays, a.models, a.settings, 4, "\t", false, ""))
        lines.push_back(std::move(line));
    // The reservation is kept only when the work file was completed; otherwise it is given back,
    // so that no name stays reserved for a file that will not come.
    if (!replacefile(a, workfile, lines)) a.report.outputfiles.dropreserved(writing);
}

}  // namespace kelvor
