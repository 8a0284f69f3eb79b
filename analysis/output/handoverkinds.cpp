#include "analysis/output/handoverkinds.h"

#include "analysis/core/reportfile.h"
#include "analysis/core/screenwriters.h"
#include "analysis/output/outputnames.h"
#include "analysis/output/outputrequest.h"
#include "analysis/output/sheetlinkstart.h"
#include "analysis/output/tablewriters.h"
#include "analysis/state/analysis.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

// A name without a folder is taken in the current folder.
std::string absolutename(const std::string& folder, const std::string& name) {
    if (name.find('/') != std::string::npos || folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

RequestKind requestkind(OutputKind kind) {
    switch (kind) {
        case OutputKind::spreadsheet: return RequestKind::spreadsheet;
        case OutputKind::spss: return RequestKind::spss;
        case OutputKind::rdata: return RequestKind::rdata;
        case OutputKind::text: break;
    }
    return RequestKind::text;
}

OutputRequest endofrun(RequestWhat what, const std::string& path, const std::string& workprefix) {
    OutputRequest r;
    r.what = what;
    r.kind = requestkind(outputkind(path));
    r.path = path;
    r.endofrun = true;
    r.workprefix = workprefix;
    return r;
}

// The Edit menu lists each file written, at its bottom. A workbook asked for
// as ".xls" is written as ".xlsx": the report and the screen say so, by the
// name it has.
void listwritten(Analysis& a, const std::string& setting, const std::vector<WrittenFile>& written) {
    const bool renamed = endswith(asciilower(setting), ".xls");
    for (const WrittenFile& w : written) {
        a.host.addEditMenu(w.path, w.kind, "bottom");
        if (renamed && endswith(asciilower(w.path), ".xlsx")) {
            RunReport report(a);
            report.line("Saved as .xlsx: " + w.path);
            report.show("Saved as .xlsx: " + w.path);
        }
    }
}

std::string scoreextension(OutputKind kind) {
    return kind == OutputKind::spreadsheet ? ".xls" : kind == OutputKind::rdata ? ".rda" : ".txt";
}

// The facets with a label, each with its file.
std::vector<FacetFile> facetfiles(const ModelArrays& m, const std::string& name) {
    std::vector<FacetFile> files;
    for (std::int32_t f = 1; f <= m.nfacets; ++f)
        if (!cell(m.facetlabel, f, std::string()).empty()) files.push_back({f, perfacetname(name, f)});
    return files;
}

}  // namespace

void graphfilekinds(Analysis& a) {
    RunReport report(a);
    const std::string& path = a.spec.graphfile;
    report.show("Writing graph output file ... " + path);
    const OutputKind kind = outputkind(path);
    listwritten(a, path,
                carryout(a, endofrun(RequestWhat::graph, path, kind == OutputKind::rdata ? "Gr" : "Graphfile")));
}

std::vector<std::string> scorefilenames(const ModelArrays& m, const std::string& setting) {
    const OutputKind kind = outputkind(setting);
    if (kind == OutputKind::spss) return {setting};
    std::string name = setting;
    defaultextension(name, scoreextension(kind));
    std::vector<std::string> names;
    for (const FacetFile& file : facetfiles(m, name))
        names.push_back(kind == OutputKind::spreadsheet ? writtenworkbook(file.path) : file.path);
    return names;
}

void scorefilekinds(Analysis& a) {
    RunReport report(a);
    std::string& setting = a.spec.scorefile;
    report.show("Writing Scorefile output file ... " + setting);
    std::string path = absolutename(a.currentfolder, setting);
    const OutputKind kind = outputkind(path);
    OutputRequest r = endofrun(RequestWhat::score, path, kind == OutputKind::rdata ? "Sc" : "Scorefile");
    if (kind == OutputKind::spss) {
        r.facets = allfacets(a.arrays);
    } else {
        const std::string extension = scoreextension(kind);
        defaultextension(setting, extension);
        defaultextension(path, extension);
        r.files = facetfiles(a.arrays, path);
        r.form = WriterForm::scorefile;
    }
    listwritten(a, path, carryout(a, r));
}

void residualfilekinds(Analysis& a) {
    RunReport report(a);
    const std::string& path = a.spec.residualfile;
    report.show("Writing residual output file ... " + path);
    const OutputKind kind = outputkind(path);
    OutputRequest r = endofrun(RequestWhat::residual, path, kind == OutputKind::rdata ? "Re" : "Residualfile");
    // The text file and the workbook have the file's own response selection;
    // R and SPSS all responses.
    r.responses = kind == OutputKind::rdata || kind == OutputKind::spss ? 3 : 0;
    r.form = WriterForm::residualfile;
    listwritten(a, path, carryout(a, r));
}

}  // namespace kelvor
