/*
 * Carries the Models= statements into the statement tables in two passes joined by a scratch file.
 * The first pass checks the kept keyword records and writes one line for each, raising nmodels and
 * noting its source line; the second sizes the tables from nmodels and reads exactly that many
 * lines back, term by term. The first pass must therefore be finished before the second starts.
 * Statements count from 0, so nmodels is the index of the last one, and a negative value means
 * there is none and a default is written instead.
 */
#include "analysis/spec/modelsetup.h"

#include <cfloat>
#include <cmath>

#include "analysis/core/errorreporter.h"
#include "analysis/spec/modeltables.h"
#include "analysis/spec/modelterm.h"
#include "analysis/spec/specsteps.h"
#include "analysis/state/arrays.h"
#include "analysis/state/modeltablesstate.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/specstate.h"
#include "analysis/state/textreader.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

constexpr std::int16_t kModelsKeyword = 13;

// The statement line as the error message shows it: the separators as blanks.
std::string visibleline(std::string line) {
    // The cast keeps UTF-8 bytes above 127 from counting as negative, and so as control codes,
    // where char is signed.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return line;
}

// The text of the line up to the next separator from `at` on; `at` moves past it.
std::string nextfield(const std::string& line, std::size_t& at) {
    // A line with too few separators gives empty fields from here on. This test also catches `at`
    // standing one past the size, where it is left after a last field that has no separator.
    if (at >= line.size()) return {};
    std::size_t end = line.find(kFieldEnd, at);
    if (end == std::string::npos) end = line.size();
    std::string field = line.substr(at, end - at);
    at = end + 1;
    return field;
}

// Opens the Models= scratch file for writing as file 21, naming it first.
bool openmodelsfile(ModelTables& t, FileSink& files) {
    // The name is made once and kept, because modelsetup opens the file again by it.
    if (t.modelsfile.empty()) t.modelsfile = files.tempname("Models", ".txt");
    return files.open(t.modelsfile, kModelsFile);
}

// The statement of no Models=, left in `line` as well.
void defaultstatement(ModelArrays& r, ModelTables& t, FileSink& files, std::string& line) {
    line.clear();
    // With two active positions the fields are "?$", "?$", "D", "1" and an empty last one. The
    // "?$" is later normalised to "?", since that sign is looked for before "$".
    for (int p = 1; p <= r.activepositions; ++p) line += std::string("?$") + kFieldEnd;
    line += std::string("D") + kFieldEnd + "1" + kFieldEnd + kFieldEnd;
    if (!openmodelsfile(t, files)) return;
    files.print(kModelsFile, line);
    files.close(kModelsFile);
    // Index 0 is the one statement just written.
    r.nmodels = 0;
}

// Gives every statement with a "-" term its row of modelsigns.
void signrows(ModelArrays& r, ModelTables& t) {
    // Column 0 of a row is spare, so that positions index it from 1.
    const auto positions = static_cast<std::size_t>(r.activepositions) + 1;
    auto negative = [&](std::size_t m, std::size_t f) {
        const std::string& term = r.modelfields[f][m];
        return !term.empty() && term.front() == '-';
    };
    // Rows are numbered from 1 because 0 in modelsignrow means that the statement has no negative
    // term. This relies on modeltables having cleared that table.
    std::int32_t rows = 0;
    for (std::size_t m = 0; m < t.modelsignrow.size(); ++m)
        for (std::size_t f = 1; f < positions; ++f)
            if (negative(m, f)) {
                t.modelsignrow[m] = ++rows;
                break;
            }
    if (rows == 0) return;
    t.signstride = positions;
    // Row 0 is spare as well: two signed statements at three positions take (2 + 1) * 4 = 12
    // cells, and position 3 of row 2 is cell 2 * 4 + 3 = 11.
    t.modelsigns.assign((static_cast<std::size_t>(rows) + 1) * positions, 0);
    for (std::size_t m = 0; m < t.modelsignrow.size(); ++m) {
        const std::int32_t row = t.modelsignrow[m];
        if (row == 0) continue;
        for (std::size_t f = 1; f < positions; ++f)
            if (negative(m, f)) t.modelsigns[static_cast<std::size_t>(row) * positions + f] = -1;
    }
}

}  // namespace

std::int16_t modelstatement(ModelArrays& r, const std::vector<std::string>& values, std::string& line) {
    // values[0] is not a statement value, so the count is one less than the size.
    const auto given = static_cast<std::int32_t>(values.size()) - 1;
    if (given > r.lastfield) return 5;
    if (given < r.scalefield) return 11;
    std::vector<std::string> fields(values);
    fields.resize(static_cast<std::size_t>(r.lastfield) + 1);
    std::string& weight = fields[static_cast<std::size_t>(r.weightfield)];
    // Only a weight that was not given becomes "1"; one given but empty passes the check below and
    // stays empty.
    if (given < r.weightfield) weight = "1";
    // A weight beyond single precision would become infinite in every sum.
    if (!weight.empty() && (!isnumbertext(weight) || !(std::fabs(leadingnumber(weight)) <= FLT_MAX))) return 60;
    line.clear();
    for (std::int32_t f = 1; f <= r.lastfield; ++f) line += fields[static_cast<std::size_t>(f)] + kFieldEnd;
    ++r.nmodels;
    return 0;
}

// Both passes call this. Once the active positions are set the second call does nothing, so an
// order fixed earlier is never replaced.
void defaultfacetorder(ModelArrays& r, ModelTables& t, MessageSink& lines) {
    if (r.activepositions != 0) return;
    facetorder(r, t, lines);
}

void modelslines(SpecSteps& p) {
    SpecState& s = p.spec;
    // The file is opened at the first Models= record only. Without such a record nothing is
    // written and nmodels keeps its value, by which modelsetup knows to use the default.
    bool opened = false;
    for (const KeywordRecord& k : s.keywordrecords) {
        if (k.code != kModelsKeyword) continue;
        if (!opened) {
            if (p.arrays.nfacets == 0) {
                s.linecount = k.line;
                s.specline = k.specline;
                p.run.errornumber = 34;
                return;
            }
            defaultfacetorder(p.arrays, p.models, p.lines);
            if (!openmodelsfile(p.models, p.files)) return;
            opened = true;
        }
        // The statement stands as the current line, for the messages of a refusal.
        s.linecount = k.line;
        s.specline = k.specline;
        s.fields = k.values;
        s.splitlast = static_cast<std::int32_t>(k.values.size()) - 1;
        std::string line;
        if (const std::int16_t error = modelstatement(p.arrays, k.values, line); error != 0) {
            p.run.errornumber = error;
            return;
        }
        p.files.print(kModelsFile, line);
        if (p.run.errornumber != 0) return;
        // Added in step with nmodels, so that entry m is the source line of statement m when
        // modelsetup has to refuse one of its terms.
        p.models.modellines.push_back(k.line);
    }
    if (opened) p.files.close(kModelsFile);
}

void modelsetup(SpecSteps& p) {
    ModelArrays& r = p.arrays;
    defaultfacetorder(r, p.models, p.lines);
    if (r.nmodels < 0) {
        defaultstatement(r, p.models, p.files, p.outputline);
        if (p.run.errornumber != 0) return;
    }
    // This must follow the default statement, which raises nmodels to 0; the tables are sized from
    // nmodels.
    modeltables(r, p.models, p.lines);

    if (!p.files.openinput(p.models.modelsfile, kModelsFile)) return;

    for (std::int32_t m = 0; m <= r.nmodels; ++m) {
        std::string line;
        // The statements were counted as they were written: a shorter file is
        // a damaged work file, not a shorter model.
        if (p.textfiles.atend(kModelsFile) || !p.textfiles.utf8read(kModelsFile, line)) {
            p.files.close(kModelsFile);
            p.failures.internalerror(
                internalerrortext("modelsetup", m + 1, 62, "Input past end of file " + p.models.modelsfile));
            return;
        }
        std::size_t at = 0;
        for (std::int16_t f = 1; f <= r.lastfield; ++f) {
            const std::string raw = nextfield(line, at);
            // normaliseterm looks for capital "B" and "X" only, so the case is changed first. The
            // raw text is kept for the error message.
            const std::string text = ltrimblanks(asciiupper(raw));
            const auto fi = static_cast<std::size_t>(f);
            const auto mi = static_cast<std::size_t>(m);
            // Fields beyond the positions, such as the scale and the weight, are not terms and are
            // kept as text.
            if (f > r.activepositions) {
                r.modelfields[fi][mi] = text;
                continue;
            }
            std::string normalised;
            if (const std::int16_t error = modelterm(p.models, m, f, normalised, text); error != 0) {
                p.run.errornumber = error;
                p.spec.specline = raw + " : " + visibleline(line);
                // The default statement has no entry in modellines, so a refusal of it leaves
                // linecount alone.
                if (mi < p.models.modellines.size()) p.spec.linecount = p.models.modellines[mi];
                p.files.close(kModelsFile);
                return;
            }
            r.modelfields[fi][mi] = normalised;
            // An "X" says nothing about ranges at its position and leaves the setting as it was.
            if (normalised != "X") r.rangeallowed[fi] = normalised.find('@') != std::string::npos ? -1 : 1;
        }
    }
    p.files.close(kModelsFile);
    // The signs are taken from the normalised terms, where "_" has become "-" and a lone "-" has
    // become empty, so all fields must be stored first.
    signrows(r, p.models);
}

}  // namespace kelvor
