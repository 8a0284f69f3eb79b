#include "analysis/spec/scalefileread.h"

#include "analysis/state/analysis.h"
#include "analysis/core/errorreporter.h"
#include "analysis/core/files.h"
#include "analysis/spec/modelsetup.h"

namespace kelvor {

std::array<std::string, kScaleColumns> scalerecord(const std::string& line) {
    static constexpr int columns[6] = {kScaleName, kScaleCode, kScaleOptions,
                                       kScaleExtra, kScaleRecodes, kScaleCategories};
    std::array<std::string, kScaleColumns> row;
    std::size_t at = 0;
    for (int piece = 0; piece < 6 && at <= line.size(); ++piece) {
        const char end = static_cast<char>(piece + 1);
        std::size_t stop = line.find(end, at);
        if (stop == std::string::npos) stop = line.size();
        row[static_cast<std::size_t>(columns[piece])] = line.substr(at, stop - at);
        at = stop + 1;
    }
    return row;
}

void scalelines(Analysis& a) {
    ModelTables& t = a.models;
    const std::vector<std::string>& records = a.spec.scalerecords;
    if (records.empty()) return;
    if (t.scalesfile.empty()) tempfilename(a, "Scales", ".txt", t.scalesfile);
    openoutput(a, t.scalesfile, kScalesFile);
    if (a.run.errornumber != 0) return;
    for (const std::string& record : records) {
        printline(a, kScalesFile, record);
    }
    closefile(a, kScalesFile);
}

void scalefileread(Analysis& a) {
    ModelTables& t = a.models;
    closefile(a, kScalesFile);
    openinput(a, t.scalesfile, kScalesFile);
    if (a.run.errornumber != 0) return;
    const std::int32_t last = a.arrays.nratingscales;
    a.arrays.ratingscales.assign(last < 0 ? 0 : static_cast<std::size_t>(last) + 1, {});
    for (std::int32_t i = 0; i <= last; ++i) {
        std::string line;
        // One record was written per definition counted: a shorter file is a
        // damaged work file.
        if (a.textfiles.atend(kScalesFile) || !a.textfiles.utf8read(kScalesFile, line)) {
            closefile(a, kScalesFile);
            internalerror(a, traptext("scalefileread", i + 1, 62, "Input past end of file " + t.scalesfile));
            return;
        }
        a.arrays.ratingscales[static_cast<std::size_t>(i)] = scalerecord(line);
    }
    closefile(a, kScalesFile);
}

}  // namespace kelvor
