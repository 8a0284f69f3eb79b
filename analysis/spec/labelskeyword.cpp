// The handler of Labels=: the keyword line and the element list after it go,
// line by line with their line numbers, into the Labels= scratch file; the
// list is interpreted once the whole specification is known (labelsprocess).
#include <string>

#include "analysis/state/analysis.h"
#include "analysis/core/files.h"
#include "analysis/core/reportlines.h"
#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/labelsprocess.h"
#include "analysis/spec/specreader.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

constexpr std::int16_t kLabelsKeyword = 12;

// One record: the line number as text with its leading blank, TAB, the text.
void labelsrecordout(Analysis& a, const std::string& text) {
    printline(a, kLabelsFile, numbertext(a.spec.linecount) + "\t" + text);
}

bool islistline(const std::string& line) {
    return !line.empty() && std::string("0123456789*").find(line[0]) != std::string::npos;
}

}  // namespace

// Also known as `labelslist`.
bool labelskeyword(Analysis& a, KeywordCall&) {
    SpecState& s = a.spec;
    if (s.extraspecphase != 0) {
        // The list cannot be given among the command line's extra specifications.
        a.run.errornumber = 18;
        return false;
    }
    if (s.labelsline != 0) {
        a.run.errornumber = 70;
        return false;
    }
    // A second Labels= line must reach this handler to be refused, rather than
    // be passed over as a duplicate while its list lines are misread.
    if (static_cast<std::size_t>(kLabelsKeyword) < s.specused.size())
        s.specused[static_cast<std::size_t>(kLabelsKeyword)] = ' ';
    s.labelsline = s.linecount;

    std::string& path = a.labels.labelsfile;
    tempfilename(a, a.report.tablehead, ".txt", path);
    if (a.run.errornumber != 0) return false;
    openoutput(a, path, kLabelsFile);
    if (a.run.errornumber != 0) return false;
    labelsrecordout(a, s.specline);
    if (a.run.errornumber != 0) return false;

    RunSpecLines reader(a);
    auto nextline = [&] {
        reader.lines.nextlist(s.collectcomments);
        if (reader.lines.error() != 0) a.run.errornumber = reader.lines.error();
        return reader.lines.error() == 0;
    };
    if (!nextline()) return false;
    bool copied = false, closed = false;
    while (islistline(s.listline) && s.specend == 0) {
        closed = s.listline[0] == '*';
        labelsrecordout(a, s.listline);
        copied = true;
        if (a.run.errornumber != 0) return false;
        if (!nextline()) return false;
    }
    if (!copied || !closed) {
        showline(a, " ");
        warnline(a, "Warning (19)! at or near line" + numbertext(s.linecount) + " \"" + s.specline +
                        "\" * or number = value expected");
    }
    closefile(a, kLabelsFile);
    if (a.run.errornumber != 0) return false;
    if (s.specend != 0) s.listline.clear();
    splitlistline(s, a.settings);
    return true;
}

}  // namespace kelvor
