#include "analysis/spec/modelsetup.h"

#include <fstream>

#include "analysis/data/utf8text.h"
#include "analysis/report/errorreporter.h"
#include "analysis/run/analysis.h"
#include "analysis/spec/modelterm.h"

namespace kelvor {

namespace {

constexpr std::int32_t kModelsFileNumber = 21;

std::string withoutleadingblanks(const std::string& text) {
    const std::size_t b = text.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : text.substr(b);
}

// The statement line as the error message shows it: the separators as blanks.
std::string visibleline(std::string line) {
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return line;
}

// The text of the line up to the next separator from `at` on; `at` moves past it.
std::string nextfield(const std::string& line, std::size_t& at) {
    if (at >= line.size()) return {};
    std::size_t end = line.find(kFieldEnd, at);
    if (end == std::string::npos) end = line.size();
    std::string field = line.substr(at, end - at);
    at = end + 1;
    return field;
}

void defaultstatement(Analysis& a) {
    std::string& line = a.report.outputline;
    line.clear();
    for (int p = 1; p <= a.arrays.activepositions; ++p) line += std::string("?$") + kFieldEnd;
    line += std::string("D") + kFieldEnd + "1" + kFieldEnd + kFieldEnd;
    if (!scratchpath(a, a.models.modelsfile, "Models")) return;
    if (!appendscratchline(a, a.models.modelsfile, line)) return;
    a.arrays.nmodels = 0;
}

// Gives every statement with a "-" term its row of modelsigns.
void signrows(Analysis& a) {
    ModelArrays& r = a.arrays;
    ModelTables& t = a.models;
    auto negative = [&](std::size_t m, std::size_t f) {
        const std::string& term = r.modelfields[f][m];
        return !term.empty() && term.front() == '-';
    };
    std::int32_t rows = 0;
    for (std::size_t m = 0; m < t.modelsignrow.size(); ++m)
        for (std::size_t f = 1; f <= static_cast<std::size_t>(r.activepositions); ++f)
            if (negative(m, f)) {
                t.modelsignrow[m] = ++rows;
                break;
            }
    if (rows == 0) return;
    const auto positions = static_cast<std::size_t>(r.activepositions) + 1;
    t.modelsigns.assign(static_cast<std::size_t>(rows) + 1, std::vector<std::int16_t>(positions, 0));
    for (std::size_t m = 0; m < t.modelsignrow.size(); ++m) {
        const std::int32_t row = t.modelsignrow[m];
        if (row == 0) continue;
        for (std::size_t f = 1; f < positions; ++f)
            if (negative(m, f)) t.modelsigns[static_cast<std::size_t>(row)][f] = -1;
    }
}

}  // namespace

bool scratchpath(Analysis& a, std::string& path, const std::string& prefix) {
    if (!path.empty()) return true;
    if (a.temp.ready()) path = a.temp.newFile(prefix, ".txt");
    if (path.empty()) {
        internalerror(a, "scratchpath : 75 Cannot make a " + prefix + " work file in the temporary folder " +
                             a.temp.path());
        return false;
    }
    return true;
}

bool appendscratchline(Analysis& a, const std::string& path, const std::string& line) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) out << line << "\r\n";
    if (out) out.flush();
    if (!out) {
        internalerror(a, "appendscratchline : 75 Cannot write the work file " + path);
        return false;
    }
    return true;
}

void modelsetup(Analysis& a) {
    ModelArrays& r = a.arrays;
    if (r.activepositions == 0) facetorder(a);
    if (a.run.runstate == 2) return;
    if (r.nmodels < 0) {
        defaultstatement(a);
        if (a.run.runstate == 2) return;
    }
    modeltables(a);
    if (a.run.runstate == 2) return;

    std::string error;
    if (a.textfiles.utf8open(kModelsFileNumber, a.models.modelsfile, &error) != TextFiles::OpenResult::ok) {
        internalerror(a, "modelsetup : 53 " + error + " " + a.models.modelsfile);
        return;
    }
    if (a.run.runstate == 2 || a.run.errornumber != 0) return;

    for (std::int32_t m = 0; m <= r.nmodels; ++m) {
        std::string line;
        // The statements were counted as they were written: a shorter file is
        // a damaged work file, not a shorter model.
        if (a.textfiles.atend(kModelsFileNumber) || !a.textfiles.utf8read(kModelsFileNumber, line)) {
            a.textfiles.utf8close(kModelsFileNumber);
            internalerror(a, "modelsetup : 62 Models= work file ends before statement" +
                                 std::to_string(m + 1) + ": " + a.models.modelsfile);
            return;
        }
        std::size_t at = 0;
        for (std::int16_t f = 1; f <= r.lastfield; ++f) {
            const std::string raw = nextfield(line, at);
            const std::string text = withoutleadingblanks(asciiupper(raw));
            const auto fi = static_cast<std::size_t>(f);
            const auto mi = static_cast<std::size_t>(m);
            if (f > r.activepositions) {
                r.modelfields[fi][mi] = text;
                continue;
            }
            std::string normalised;
            modelterm(a, m, f, normalised, text);
            if (a.run.runstate == 2) return;
            if (a.run.errornumber != 0) {
                a.spec.specline = raw + " : " + visibleline(line);
                a.textfiles.utf8close(kModelsFileNumber);
                return;
            }
            r.modelfields[fi][mi] = normalised;
            if (normalised != "X")
                r.rangeallowed[fi] = normalised.find('@') != std::string::npos ? -1 : 1;
        }
    }
    a.textfiles.utf8close(kModelsFileNumber);
    signrows(a);
}

}  // namespace kelvor
