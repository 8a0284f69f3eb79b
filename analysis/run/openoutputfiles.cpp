#include "analysis/run/openoutputfiles.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "analysis/core/reportsink.h"
#include "analysis/core/runfolder.h"
#include "analysis/output/handoverkinds.h"
#include "analysis/state/runcontrol.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "common/textutil.h"

namespace kelvor {

std::string defaultreportname(const std::string& specfile, TextForm ascii) {
    const std::string type = ascii == TextForm::web ? "htm" : "txt";
    int dot = extdot(specfile);
    if (dot > 0) return specfile.substr(0, static_cast<std::size_t>(dot)) + "out." + type;
    return specfile + ".out." + type;
}

namespace {

// The score files are written after the estimation; every name they will
// have (one per facet, hidden names included) is checked now. The setting
// itself must not name a folder of the run's folder.
std::int16_t checkscorefiles(const OutputFileParts& p, OutputNaming& naming, const ReportSink& report) {
    std::string& setting = p.spec.scorefile;
    setting = stripquotes(setting);
    if (setting.empty()) return 0;
    std::vector<std::string> names = scorefilenames(p.arrays, setting);
    names.insert(names.begin(), setting);
    for (std::string name : names) {
        std::error_code ec;
        std::int16_t error = 0;
        if (name != setting || std::filesystem::is_directory(inrunfolder(p.folder, name), ec)) {
            std::string kind = "Score";
            error = naming.confirm(name, kind, 0, "", "N", 0, "*.txt");
        }
        if (report.stopping() || error != 0) {
            if (p.outputline.empty()) p.outputline = name;
            return error;
        }
    }
    return 0;
}

// A report that cannot be created is refused as an output of the wrong
// kind (error 37), with the file and the system's reason; the work-file error
// is for the run's own files. `outputline` may hold the reason already (a
// failed open), after the name.
std::int16_t reportrefusal(std::string& outputline, const std::string& name, std::int16_t error) {
    if (error == kOperationCancelled || error == 37 || error == 52) {
        outputline = name;
        return error;
    }
    if (error < -1)
        outputline = name + " - " + std::strerror(-error);
    else if (outputline.empty())
        outputline = name;
    return 37;
}

}  // namespace

std::int16_t openoutputfiles(const OutputFileParts& p, OutputNaming& naming, ReportSink& report, FileSink& files,
                             bool datainspec) {
    SpecState& s = p.spec;
    s.outputfile = stripquotes(s.outputfile);
    if (!datainspec && trimblanks(s.datafiles).empty()) {
        p.outputline = s.specfile;
        return 40;
    }

    // The report file
    const TextForm ascii = p.settings.ascii;
    std::string filter = ascii == TextForm::web ? "*.htm; *.html" : "*.txt";
    std::string ask = "N";
    if (s.outputfile.empty()) {
        if (p.settings.outputask == YesNo::yes) ask = "Y";
        s.outputfile = defaultreportname(s.specfile, ascii);
    }
    std::string kind = "Report Output";
    if (const std::int16_t error = naming.confirm(s.outputfile, kind, 1, "R", ask, 108, filter); error != 0) {
        // No report was written, so none is announced at the end.
        const std::string name = s.outputfile;
        s.outputfile.clear();
        return reportrefusal(p.outputline, name, error);
    }
    report.show("Writing specifications to output file: \"" + s.outputfile + "\"");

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
        report.show(o.note + (o.quoted ? "\"" + name + "\"" : name));
        std::string k = o.kind;
        if (const std::int16_t error = naming.confirm(name, k, o.number, "", "N", o.help, "*.txt"); error != 0) {
            if (p.outputline.empty()) p.outputline = name;
            return error;
        }
        // The anchor and simulated-data writers write the file opened here;
        // the residual and graph writers start their files afresh, of the
        // kind the name asks for.
        if (o.number == 5 || o.number == 13) files.discard(o.number);
    }
    return checkscorefiles(p, naming, report);
}

}  // namespace kelvor
