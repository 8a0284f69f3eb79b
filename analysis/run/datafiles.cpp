// Work files and data files: the scale instances of the model statements that
// do not depend on the data, the heading of Table 2, the Query= listing, the
// observation store, and each data file of Data= found, converted when it is
// a spreadsheet or statistics-package file, opened and read.
#include "analysis/run/datafiles.h"

#include <algorithm>
#include <sstream>

#include "analysis/core/filerequests.h"
#include "analysis/core/formutils.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/progressline.h"
#include "analysis/core/reportfile.h"
#include "analysis/core/reportlines.h"
#include "analysis/core/specerrors.h"
#include "analysis/data/dataconvert.h"
#include "analysis/data/datumerror.h"
#include "analysis/data/delements.h"
#include "analysis/data/pbscorr.h"
#include "analysis/data/runstore.h"
#include "analysis/data/unlisted.h"
#include "analysis/run/datastore.h"
#include "analysis/spec/specreader.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"
#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

bool endswith(const std::string& t, const std::string& tail) {
    return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
}

bool hashmodel(const ModelArrays& r, std::int32_t m) {
    for (std::int16_t p = 1; p <= r.activepositions && static_cast<std::size_t>(p) < r.modelfields.size(); ++p) {
        const auto& column = r.modelfields[static_cast<std::size_t>(p)];
        if (static_cast<std::size_t>(m) < column.size() &&
            column[static_cast<std::size_t>(m)].find('#') != std::string::npos)
            return true;
    }
    return false;
}

// The model statement as Table 2 and the Query= listing show it: fields 1 to
// the scale field joined by ",".
std::string modeltext(const ModelArrays& r, std::int32_t m) {
    std::string t;
    for (std::int16_t f = 1; f <= r.scalefield && static_cast<std::size_t>(f) < r.modelfields.size(); ++f) {
        const auto& column = r.modelfields[static_cast<std::size_t>(f)];
        if (f > 1) t += ",";
        if (static_cast<std::size_t>(m) < column.size()) t += column[static_cast<std::size_t>(m)];
    }
    return t;
}

// The working tables of the data phase, fresh for the run.
void datatables(Analysis& a) {
    ModelArrays& r = a.arrays;
    DataState& d = a.data;
    d.eleminstance.assign(static_cast<std::size_t>(std::max(r.elemslots, 0)) + 1, -2);
    const auto models = static_cast<std::size_t>(std::max(r.nmodels, -1) + 2);
    if (a.models.modelcount.size() < models) a.models.modelcount.resize(models, 0);
    d.fieldsused = -1;
    const auto positions = static_cast<std::size_t>(std::max<std::int16_t>(r.datafacets, 0)) + 1;
    for (auto* v : {&r.currentelements, &r.positionelement, &r.rangeallowed})
        if (v->size() < positions) v->resize(positions, 0);
}

// Scale instances of the model statements without "#" terms.
Flow scalesetup(Analysis& a) {
    RunReport report(a);
    ModelArrays& r = a.arrays;
    report.show("Opening work files");
    progressstart(a);
    for (std::int32_t m = 0; m <= r.nmodels; ++m) {
        keypoll(a);
        progresstick(a, 0);
        if (hashmodel(r, m)) continue;
        const ScaleKind type = static_cast<std::size_t>(m) < r.modeltype.size()
                                   ? r.modeltype[static_cast<std::size_t>(m)]
                                   : ScaleKind::ratingscale;
        if (type != ScaleKind::missing) scaleinstancesetup(r, a.models, a.data, report, m, type, false);
    }
    progressend(a);
    errorcheck(a);
    return a.run.errornumber != 0 ? Flow::halt : Flow::go;
}

// One data file by its kind: package files through the converter first.
// Returns false, with the run to halt, when it cannot be had.
bool datafilekind(Analysis& a, std::string& name) {
    RunReport report(a);
    const std::string lower = asciilower(name);
    struct Kind {
        const char* ending;
        const char* package;
        const char* pattern;
    };
    static const Kind kinds[] = {
        {".dta", "STATA", "*.dta"},         {".sav", "SPSS", "*.sav"},
        {".sas7bdat", "SAS", "*.sas7bdat"}, {".rda", "R", "*.rda;*.rdata"},
        {".rdata", "R", "*.rda;*.rdata"},   {".rds", "R", "*.rds"},  // refused by kelinput, with how to make an .rda
    };
    bool converted = false;
    if (endswith(lower, ".xls") || endswith(lower, ".xlsx") || lower.find(".xls(") != std::string::npos ||
        lower.find(".xlsx(") != std::string::npos) {
        excelconvert(a, name);
        converted = true;
    } else {
        for (const Kind& k : kinds)
            if (endswith(lower, k.ending)) {
                dataconvert(a, name, k.package, k.pattern, 0);
                converted = true;
                break;
            }
    }
    if (!converted || stopping(a) || a.run.errornumber == 0) return true;
    a.host.addEditMenu(a.data.convertfile, "Data", "bottom");
    if (a.run.errornumber == 58) {
        // The converter's one line (or ours, when it gave none) is the error's text.
        report.show(" ");
        report.warn(errorline(58, 0, converterrefusal(a.data.convertermessages)));
    }
    return false;
}

// Data read from the text a converter made of the user's file.
bool convertedsource(const Analysis& a) {
    return !a.data.convertedfrom.empty() && a.report.datafilename == a.data.convertfile;
}

}  // namespace

std::string nextdatafile(DataState& d, const SpecState& s) {
    std::string name;
    while (name.empty() && !d.pendingfiles.empty()) {
        const std::size_t plus = d.pendingfiles.find('+');
        if (plus == std::string::npos || s.datainspec != 0) {
            name = d.pendingfiles;
            d.pendingfiles.clear();
        } else {
            name = trimblanks(d.pendingfiles.substr(0, plus));
            d.pendingfiles = d.pendingfiles.substr(plus + 1);
        }
        name = stripquotes(name);
    }
    return name;
}

std::string datalineplace(const Analysis& a, long long& line) {
    line = a.spec.linecount;
    if (a.spec.datainspec != 0) {
        const SpecState& s = a.spec;
        const std::string& reading =
            s.includedepth > 0 && static_cast<std::size_t>(s.includedepth) < s.includepaths.size()
                ? s.includepaths[static_cast<std::size_t>(s.includedepth)]
                : s.specfile;
        return "Data line in (" + reading + ")";
    }
    if (convertedsource(a)) {
        // Converted data: named by the workbook's row or the file's case, not
        // by a line of the temporary text.
        line = 0;
        return "Data line in " + convertedplace(a.data, a.spec.linecount);
    }
    return "Data line in " + a.report.datafilename;
}

Flow refusedataline(Analysis& a, const std::string& rangecounttext) {
    RunReport report(a);
    long long line = 0;
    std::string place = datalineplace(a, line);
    specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, line, a.spec.specline, rangecounttext);
    if (a.spec.datainspec == 0 && convertedsource(a) && a.data.convertedpackage == "Excel" && !stopping(a))
        report.warn("kelinput passes every row of the worksheet as data, a row of headings too.");
    return Flow::halt;
}

Flow workfilesphase(Analysis& a) {
    RunReport report(a);
    ModelArrays& r = a.arrays;
    datatables(a);
    if (!a.data.delementsdone) delementsparse(a.settings.delements, a.arrays, a.data, report);
    if (Flow f = scalesetup(a); f != Flow::go) return f;
    a.spec.collectcomments = false;

    const std::string& tables = a.settings.tables;
    a.report.reporton = tables.size() > 1 && tables[1] == '0' ? a.report.reportdefault : "Y";
    report.heading("Table 2. Data Summary Report");

    std::int16_t& query = a.settings.query;
    if (query != 0) {
        if (a.run.batch || !a.host.interactive()) {
            query = 0;
        } else {
            query = 1;
            std::string text;
            RunPassControl control(a);
            datumerror(control, a.host, query, text);
            for (std::int32_t m = 0; m <= r.nmodels; ++m)
                report.show(numbertext(m + 1) + ": " + modeltext(r, m) + " ; active model statement for Query=Yes");
        }
    }

    const StoreOpening opened = RunStore(a).open(a.temp, a.arrays, labelsnobuild(a.labels));
    if (opened == StoreOpening::noelements) a.run.errornumber = kNoElementBytes;
    if (opened != StoreOpening::opened) {
        if (a.run.errornumber != 0) {
            std::string place = "Data line in " + a.spec.datafiles;
            specerrors(a, place, r.nfacets, r.datafacets, 255, 0, "");
        }
        return Flow::halt;
    }
    return Flow::go;
}

Flow datalinesphase(Analysis& a) {
    RunReport report(a);
    SpecState& s = a.spec;
    DataState& d = a.data;
    d.pendingfiles = s.datafiles;
    for (std::string name = nextdatafile(d, s); !name.empty(); name = nextdatafile(d, s)) {
        d.filelines = 0;
        report.show("Assigning models to Data= \"" + name + "\"");
        report.line("Assigning models to Data= \"" + name + "\"");
        if (s.datainspec != 0) {
            d.datastartline = s.linecount;
            a.report.datafilename = s.specfile;
        } else {
            std::string path;
            std::int64_t size = 0;
            std::string file = name;
            splitworksheet(file);  // a workbook's file is the name without "(n)"
            fullpath(report, a.currentfolder, file, path, size);
            if (path.empty()) {
                // Shown with its number: the red line above only names the cause.
                a.run.errornumber = 43;
                std::string place = "Data file";
                specerrors(a, place, a.arrays.nfacets, a.arrays.datafacets, 255, 0, name);
                return Flow::halt;
            }
            a.report.datafilename = name;
            // A file of another kind is refused before it is read, as a file
            // not found is: the report says what it is.
            if (const std::string refusal = datafilerefusal(path, name); !refusal.empty()) {
                a.run.errornumber = 44;
                report.show(" ");
                report.warn(errorline(44, 0, refusal));
                return Flow::halt;
            }
            if (!datafilekind(a, name)) return Flow::halt;
            std::string kind = "Data";
            filenameask(a, name, kind, "in", 3, "", "N", 155, "*.txt");
            errorcheck(a);
            if (a.run.errornumber != 0) return Flow::halt;
            if (trimblanks(name).empty()) break;
            std::string opened;
            existingpath(a.currentfolder, name, opened);
            a.report.datafilename = opened.empty() ? name : opened;
            // The data file takes the place of the specification in the line reader.
            s.specend = 0;
            s.includedepth = 0;
            s.includepaths.assign(1, a.report.datafilename);
            s.includefiles.assign(1, 0);
            s.linecount = 0;
        }
        if (Flow f = readdatalines(a); f != Flow::go) return f;
    }
    RunStore(a).flush();
    // Point-biserial correlations (Pt-biserial= Y or I): the counting pass.
    if (biserial(a.settings.ptbiserial)) {
        RunStore store(a);
        RunPassControl control(a);
        pointbiserialcountpass({store, a.arrays, a.settings, a.pointbiserial, passtables(a), control});
        if (a.run.errornumber != 0) return Flow::halt;
    }
    return Flow::go;
}

}  // namespace kelvor
