/*
 * Steps through the Labels= scratch file one record at a time. Each read leaves its record split
 * in the shared `fields` and `splitlast`, so it replaces the fields of the record before. A pass
 * opens the file, reads the keyword record, passes over it and then reads on, with "*" as the end
 * of a block.
 */
#include "analysis/spec/labelsrecords.h"

#include <cmath>
#include <utility>

#include "analysis/core/progresscontrol.h"
#include "analysis/spec/keywordvalues.h"
#include "analysis/spec/labelsprocess.h"
#include "analysis/spec/modelterm.h"
#include "analysis/spec/specsteps.h"
#include "analysis/spec/splitspec.h"
#include "analysis/state/specstate.h"
#include "analysis/state/textreader.h"
#include "common/numbertext.h"

namespace kelvor {

namespace {

void splitrecord(SpecState& s, const Settings& settings, std::string line) {
    splitspec(line, s.splitlast, s.fields, s.nfields, altseparator(settings));
}
}  // namespace

bool labelsopen(const std::string& path, TextFiles& text, SpecFiles& files, const ProgressControl& control) {
    text.utf8close(kLabelsFile);
    return files.openinput(path, kLabelsFile) && !control.stopping();
}

void labelsrecord(SpecState& s, TextFiles& files, const Settings& settings) {
    // Only the fields become "*" here; `specline` and `linecount` keep the last real record, so a
    // later message still has a line to show.
    if (files.atend(kLabelsFile)) {
        splitrecord(s, settings, "*");
        return;
    }
    std::string record;
    files.utf8read(kLabelsFile, record);
    const std::size_t tab = record.find('\t');
    if (tab != std::string::npos) {
        // Our own file, but the number is checked before it becomes a count.
        const double number = leadingnumber(record.substr(0, tab));
        // The bound lies below the 64-bit top of about 9.22e18, so the cast is defined, and a NaN
        // fails both tests. A record of 12, a tab and "1=Ann" gives `linecount` 12 and the text
        // "1=Ann".
        if (number >= 0 && number < 9.0e18) s.linecount = static_cast<std::int64_t>(number);
        record.erase(0, tab + 1);
    }
    s.specline = record;
    splitrecord(s, settings, record);
}

const std::string& labelsfield(const SpecState& s, std::int32_t k) { return specvalue(s, k); }

bool labelsatend(const TextFiles& files) { return files.atend(kLabelsFile); }

bool labelsrange(const SpecState& s, std::int16_t& errornumber, std::int32_t& first, std::int32_t& last) {
    std::string text = labelsfield(s, 1);
    std::int16_t error = 0;
    first = last = 0;
    rangeparse(text, first, last, error);
    if (error != 0) {
        errornumber = error;
        return false;
    }
    // Bounds parsed as 5 and 2 come back as 2 and 5, so callers can count upward.
    if (first > last) std::swap(first, last);
    return true;
}

void labelsskipstars(SpecState& s, TextFiles& files, const Settings& settings) {
    while (labelsfield(s, 1) == "*" && !labelsatend(files)) labelsrecord(s, files, settings);
}

void labelsskipkeyword(SpecState& s, TextFiles& files, const Settings& settings) {
    // The keyword record counts as a "*" record, whatever its value says.
    if (s.fields.size() < 2) s.fields.resize(2);
    // Field 1 reads as empty beyond `splitlast`, so the "*" set next would not be seen with a
    // count of 0.
    if (s.splitlast < 1) s.splitlast = 1;
    s.fields[1] = "*";
    labelsskipstars(s, files, settings);
}

bool labelscheckpoint(ProgressControl& control) {
    control.tick(0);
    control.poll();
    return control.stopping() || control.ended();
}

}  // namespace kelvor
