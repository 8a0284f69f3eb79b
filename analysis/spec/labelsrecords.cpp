#include "analysis/spec/labelsrecords.h"

#include <cmath>
#include <utility>

#include "analysis/core/analysis.h"
#include "analysis/core/files.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/progressline.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/labelsprocess.h"
#include "analysis/spec/modelterm.h"
#include "analysis/spec/splitspec.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

char altseparator(const Analysis& a) {
    return a.settings.altseparator.empty() ? static_cast<char>(255) : a.settings.altseparator[0];
}

void splitrecord(Analysis& a, std::string line) {
    splitspec(line, a.spec.splitlast, a.spec.fields, a.spec.nfields, altseparator(a));
}
}  // namespace

bool labelsopen(Analysis& a) {
    a.textfiles.utf8close(kLabelsFile);
    openinput(a, a.labels.labelsfile, kLabelsFile);
    return a.run.errornumber == 0 && a.run.runstate != 2;
}

void labelsrecord(Analysis& a) {
    if (a.textfiles.atend(kLabelsFile)) {
        splitrecord(a, "*");
        return;
    }
    std::string record;
    a.textfiles.utf8read(kLabelsFile, record);
    const std::size_t tab = record.find('\t');
    if (tab != std::string::npos) {
        // Our own file, but the number is checked before it becomes a count.
        const double number = leadingnumber(record.substr(0, tab));
        if (number >= 0 && number < 9.0e18) a.spec.linecount = static_cast<std::int64_t>(number);
        record.erase(0, tab + 1);
    }
    a.spec.specline = record;
    splitrecord(a, record);
}

const std::string& labelsfield(const SpecState& s, std::int32_t k) { return specvalue(s, k); }

bool labelsatend(const TextFiles& files) { return files.atend(kLabelsFile); }

bool labelsrange(Analysis& a, std::int32_t& first, std::int32_t& last) {
    std::string text = labelsfield(a.spec, 1);
    std::int16_t error = 0;
    first = last = 0;
    rangeparse(text, first, last, error);
    if (error != 0) {
        a.run.errornumber = error;
        return false;
    }
    if (first > last) std::swap(first, last);
    return true;
}

void labelsskipstars(Analysis& a) {
    while (labelsfield(a.spec, 1) == "*" && !labelsatend(a.textfiles)) labelsrecord(a);
}

void labelsskipkeyword(Analysis& a) {
    // The keyword record counts as a "*" record, whatever its value says.
    if (a.spec.fields.size() < 2) a.spec.fields.resize(2);
    if (a.spec.splitlast < 1) a.spec.splitlast = 1;
    a.spec.fields[1] = "*";
    labelsskipstars(a);
}

bool labelscheckpoint(Analysis& a) {
    const std::int64_t nocount = 0;
    progresstick(a, nocount);
    keypoll(a);
    return stopping(a) || a.run.errornumber != 0 || a.run.fastforward != 0;
}

}  // namespace kelvor
