/*
 * Carries scale definitions through a scratch file and back. The writer prints ready-made records,
 * one to a line; the reader takes them back in the same order, so line i becomes entry i, and
 * splits them into columns. Both use the file name kept in the model tables, so the writer must
 * have run first.
 */
#include "analysis/spec/scalefileread.h"

#include "analysis/core/errorreporter.h"
#include "analysis/spec/modelsetup.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/textreader.h"

namespace kelvor {

std::array<std::string, kScaleColumns> scalerecord(const std::string& line) {
    static constexpr int columns[6] = {kScaleName,  kScaleCode,    kScaleOptions,
                                       kScaleExtra, kScaleRecodes, kScaleCategories};
    std::array<std::string, kScaleColumns> row;
    std::size_t at = 0;
    for (int piece = 0; piece < 6 && at <= line.size(); ++piece) {
        // The end character's code is the piece number plus one: piece 0 ends at code 1, piece 5
        // at code 6.
        const char end = static_cast<char>(piece + 1);
        std::size_t stop = line.find(end, at);
        // With no end character, stop is the record's size and at becomes size + 1, which ends the
        // loop.
        if (stop == std::string::npos) stop = line.size();
        row[static_cast<std::size_t>(columns[piece])] = line.substr(at, stop - at);
        at = stop + 1;
    }
    return row;
}

bool scalelines(const std::vector<std::string>& records, ModelTables& t, FileSink& files) {
    // With no records the file is neither named nor opened, and that counts as success.
    if (records.empty()) return true;
    if (t.scalesfile.empty()) t.scalesfile = files.tempname("Scales", ".txt");
    if (!files.open(t.scalesfile, kScalesFile)) return false;
    for (const std::string& record : records) files.print(kScalesFile, record);
    files.close(kScalesFile);
    return true;
}

bool scalefileread(const ModelTables& t, ModelArrays& m, TextFiles& text, SpecFiles& files, FailureSink& failures) {
    files.close(kScalesFile);
    if (!files.openinput(t.scalesfile, kScalesFile)) return false;
    // This is the highest index, not a count: 2 means three records, and a negative value gives an
    // empty table.
    const std::int32_t last = m.nratingscales;
    m.ratingscales.assign(last < 0 ? 0 : static_cast<std::size_t>(last) + 1, {});
    for (std::int32_t i = 0; i <= last; ++i) {
        std::string line;
        // One record was written per definition counted: a shorter file is a
        // damaged work file.
        if (text.atend(kScalesFile) || !text.utf8read(kScalesFile, line)) {
            files.close(kScalesFile);
            failures.internalerror(
                internalerrortext("scalefileread", i + 1, 62, "Input past end of file " + t.scalesfile));
            return false;
        }
        m.ratingscales[static_cast<std::size_t>(i)] = scalerecord(line);
    }
    files.close(kScalesFile);
    return true;
}

}  // namespace kelvor
