#include "analysis/spec/scalefileread.h"

#include "analysis/report/errorreporter.h"
#include "analysis/run/analysis.h"

namespace kelvor {

namespace {
constexpr std::int32_t kScalesFileNumber = 18;
}  // namespace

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

void scalefileread(Analysis& a) {
    ModelTables& t = a.models;
    a.textfiles.utf8close(kScalesFileNumber);
    std::string error;
    if (a.textfiles.utf8open(kScalesFileNumber, t.scalesfile, &error) != TextFiles::OpenResult::ok) {
        internalerror(a, "scalefileread : 53 " + error + " " + t.scalesfile);
        return;
    }
    const std::int32_t last = a.arrays.nratingscales;
    t.ratingscales.assign(last < 0 ? 0 : static_cast<std::size_t>(last) + 1, {});
    for (std::int32_t i = 0; i <= last; ++i) {
        std::string line;
        // One record was written per definition counted: a shorter file is a
        // damaged work file.
        if (a.textfiles.atend(kScalesFileNumber) || !a.textfiles.utf8read(kScalesFileNumber, line)) {
            a.textfiles.utf8close(kScalesFileNumber);
            internalerror(a, "scalefileread : 62 Rating scale= work file ends before definition" +
                                 std::to_string(i + 1) + ": " + t.scalesfile);
            return;
        }
        t.ratingscales[static_cast<std::size_t>(i)] = scalerecord(line);
    }
    a.textfiles.utf8close(kScalesFileNumber);
}

}  // namespace kelvor
