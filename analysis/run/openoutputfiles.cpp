#include "analysis/run/openoutputfiles.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "analysis/state/analysis.h"
#include "analysis/core/filerequests.h"
#include "analysis/core/runfolder.h"
#include "analysis/core/files.h"
#include "analysis/core/screenwriters.h"
#include "analysis/output/handoverkinds.h"
#include "common/textutil.h"

namespace kelvor {

std::string defaultreportname(const std::string& specfile, const std::string& ascii) {
    const std::string type = ascii == "W" ? "htm" : "txt";
    int dot = extdot(specfile);
    if (dot > 0) return specfile.substr(0, static_cast<std::size_t>(dot)) + "out." + type;
    return specfile + ".out." + type;
}

namespace {

// The score files are written after the estimation; every name they will
// have (one per facet, hidden names included) is checked now. The setting
// itself must not name a folder of the run's folder.
void checkscorefiles(Analysis& a) {
    std::string& setting = a.spec.scorefile;
    setting = stripquotes(setting);
    if (setting.empty()) return;
    std::vector<std::string> names = scorefilenames(a.arrays, setting);
    names.insert(names.begin(), setting);
    for (std::string name : names) {
        std::error_code ec;
        if (name != setting || std::filesystem::is_directory(inrunfolder(a.currentfolder, name), ec)) {
            std::string kind = "Score";
            filenameask(a, name, kind, "out", 0, "", "N", 0, "*.txt");
        }
        if (stopping(a) || a.run.errornumber != 0) {
            if (a.report.outputline.empty()) a.report.outputline = name;
            return;
        }
    }
}

}  // namespace

void openoutputfiles(Analysis& a, bool datainspec) {
    SpecState& s = a.spec;
    RunControl& r = a.run;
    s.outputfile = stripquotes(s.outputfile);
    if (!datainspec && trimblanks(a.spec.datafiles).empty()) {
        r.errornumber = 40;
        a.report.outputline = s.specfile;
        return;
    }

    // The report file
    const std::string& ascii = a.settings.ascii;
    std::string filter = ascii == "W" ? "*.htm; *.html" : "*.txt";
    std::string ask = "N";
    if (s.outputfile.empty()) {
        if (a.settings.outputask == "Y") ask = "Y";
        s.outputfile = defaultreportname(s.specfile, ascii);
    }
    std::string kind = "Report Output";
    filenameask(a, s.outputfile, kind, "out", 1, "R", ask, 108, filter);
    if (r.errornumber != 0) {
        // No report was written, so none is announced at the end.
        a.report.outputline = s.outputfile;
        s.outputfile.clear();
        return;
    }
    showline(a, "Writing specifications to output file: \"" + s.outputfile + "\"");

    // The further output files, each of which must be had: an output that
    // cannot be written ends the run now, before the estimation, rather than
    // after it with the other outputs half written.
    struct Output {
        std::string* name;
        const char* note;
        bool quoted;
        const char* kind;
        int number;
        int help;
    };
    const Output outputs[] = {
        {&s.residualfile, "Opening residual output file: ", true, "Residual", 5, 111},
        {&s.anchorfile, "Opening anchor output file: ", true, "Anchor", 4, 581},
        {&s.graphfile, "Validating graphing output file=", false, "Graph", 13, 162},
        {&s.simulatedfile, "Validating simulated data file=", false, "Simulated data", 16, 260},
    };
    for (const Output& o : outputs) {
        std::string& name = *o.name;
        name = stripquotes(name);
        if (name.empty()) continue;
        if (o.number == 5 && name.find('.') == std::string::npos) name += ".txt";
        showline(a, o.note + (o.quoted ? "\"" + name + "\"" : name));
        std::string k = o.kind;
        filenameask(a, name, k, "out", o.number, "", "N", o.help, "*.txt");
        if (r.errornumber != 0) {
            if (a.report.outputline.empty()) a.report.outputline = name;
            return;
        }
        // The anchor and simulated-data writers write the file opened here;
        // the residual and graph writers start their files afresh, of the
        // kind the name asks for.
        if (o.number == 5 || o.number == 13) discardfile(a, o.number);
    }
    checkscorefiles(a);
}

}  // namespace kelvor
