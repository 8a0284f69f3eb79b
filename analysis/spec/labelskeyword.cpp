// The handler of Labels=: the keyword line and the element list after it go,
// line by line with their line numbers, into the Labels= scratch file; the
// list is interpreted once the whole specification is known (labelsprocess).
#include <string>

#include "analysis/spec/keyword_handlers.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/labelsprocess.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/labelsstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/specstate.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

constexpr std::int16_t kLabelsKeyword = 12;

// One record: the line number as text with its leading blank, TAB, the text.
void labelsrecordout(SpecSteps& p, const std::string& text) {
    p.files.print(kLabelsFile, numbertext(p.spec.linecount) + "\t" + text);
}

bool islistline(const std::string& line) {
    return !line.empty() && std::string("0123456789*").find(line[0]) != std::string::npos;
}

}  // namespace

// Also known as `labelslist`.
bool labelskeyword(SpecSteps& p, KeywordCall&) {
    SpecState& s = p.spec;
    if (s.extraspecphase != 0) {
        // The list cannot be given among the command line's extra specifications.
        p.run.errornumber = 18;
        return false;
    }
    if (s.labelsline != 0) {
        p.run.errornumber = 70;
        return false;
    }
    // A second Labels= line must reach this handler to be refused, rather than
    // be passed over as a duplicate while its list lines are misread.
    if (static_cast<std::size_t>(kLabelsKeyword) < s.specused.size())
        s.specused[static_cast<std::size_t>(kLabelsKeyword)] = ' ';
    s.labelsline = s.linecount;
    s.labelsplace = {s.linecount, s.specline};

    std::string& path = p.labels.labelsfile;
    path = p.files.tempname(p.tablehead, ".txt");
    if (p.run.errornumber != 0) return false;
    if (!p.files.open(path, kLabelsFile)) return false;
    labelsrecordout(p, s.specline);
    if (p.run.errornumber != 0) return false;

    SpecLines reader = p.reader();
    auto nextline = [&] {
        reader.nextlist(s.collectcomments);
        if (reader.error() != 0) p.run.errornumber = reader.error();
        return reader.error() == 0;
    };
    if (!nextline()) return false;
    bool copied = false, closed = false;
    while (islistline(s.listline) && s.specend == 0) {
        closed = s.listline[0] == '*';
        labelsrecordout(p, s.listline);
        copied = true;
        if (p.run.errornumber != 0) return false;
        if (!nextline()) return false;
    }
    if (!copied || !closed) {
        p.lines.show(" ");
        p.lines.warn("Warning (19)! at or near line" + numbertext(s.linecount) + " \"" + s.specline +
                     "\" * or number = value expected");
    }
    p.files.close(kLabelsFile);
    if (p.run.errornumber != 0) return false;
    if (s.specend != 0) s.listline.clear();
    splitlistline(s, p.settings);
    // The line that ended the list is the next specification line, whatever it holds.
    s.listleftline = s.specend == 0;
    return true;
}

}  // namespace kelvor
