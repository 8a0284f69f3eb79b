#include "tools/converters/statport/statport.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "common/numbertext.h"
#include "common/platform/pendingfile.h"
#include "common/platform/stopsignals.h"
#include "common/textutil.h"
#include "common/utf8text.h"
#include "tools/converters/statport/savwriter.h"
#include "tools/converters/statport/statporttext.h"

namespace fs = std::filesystem;

namespace kelvor::statport {

namespace {

std::string notwritten(const std::string& file, const std::string& why) {
    return "statport: " + file + " not written - " + why;
}

}  // namespace

namespace {

const std::string kIncorrectInput = "SPSS interface: Input work file incorrect";
const std::string kIncorrect = "SPSS interface: work file incorrect";
const std::string kOutputFailed = "SPSS interface: output file failed: ";

bool readline(std::istream& in, std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// A whole number written by the rules of the messages: digits, "-" when negative.
std::string wholetext(double value) {
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string("0");
}

// The print format of a numeric variable: at least the decimals asked for
// and width 8, widened until each value shows as it is stored, so that
// 0.123456789 is not shown, nor read back by other programs, as 0.
struct NumberFormat {
    double decimals = 0;
    double width = 8;
    void hold(double value) {
        const std::string text = shortestfixed(value);
        const std::size_t point = text.find('.');
        const double places = point == std::string::npos ? 0 : static_cast<double>(text.size() - point - 1);
        decimals = std::max(decimals, places);
        const double whole = static_cast<double>(point == std::string::npos ? text.size() : point);
        width = std::max(width, whole + (decimals > 0 ? decimals + 1 : 0));
    }
};

// One run's work: the variables and the data file being written.
struct Run {
    StatportHost& host;
    std::string outputname;
    std::vector<std::string> names, labels;
    std::vector<double> types;
    std::vector<NumberFormat> formats;
    SavWriter sav;

    // A failed library step: the function, its error number and what it had in hand.
    void errorbox(const std::string& function, int code, const std::string& parameter) {
        host.message(spsserrorbox(function, code, parameter));
    }
    void openerror(const std::string& text, int code) { host.message(spssopenerror(text, code, outputname)); }

    bool spssopenout(const std::string& path) {
        if (const int rc = sav.open(path); rc != 0) {
            openerror("spssOpenWrite failed", rc);
            return false;
        }
        if (const int rc = sav.setcompression(); rc != 0) {
            openerror("spssSetCompression failed", rc);
            return false;
        }
        return true;
    }

    bool spssdictionary(long cases) {
        const std::size_t n = names.size();
        for (std::size_t i = 0; i < n; ++i) {
            names[i] = spssvarname(names[i]);
            const double librarytype = types[i] > 0 ? types[i] : 0;
            const std::string tries[] = {rtrimblanks(names[i].substr(0, 64)), rtrimblanks(names[i].substr(0, 8)),
                                         "VAR" + std::to_string(i + 1)};
            int rc = 0;
            for (const std::string& name : tries)
                if ((rc = sav.addvariable(name, librarytype)) == 0) break;
            if (rc != 0) {
                errorbox("spssSetVarName", rc, names[i] + " " + wholetext(types[i]));
                return false;
            }
            const int index = static_cast<int>(i);
            if (librarytype == 0) sav.setformat(index, formats[i].width, formats[i].decimals);
            sav.setlabel(index, rtrimblanks(labels[i]));
        }
        if (const int rc = sav.commitheader(cases); rc != 0) {
            errorbox("spssCommitHeader", rc, " ");
            return false;
        }
        return true;
    }

    // One case; a field the row lacks is missing, as is a numeric field
    // that does not begin with a number.
    bool spsscase(const std::string& line) {
        std::vector<std::string> values(names.size());
        const std::size_t filled = splitfields(line, values);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const int index = static_cast<int>(i);
            if (types[i] > 0) {
                const std::string value = i < filled ? values[i] : std::string();
                const std::string text = rtrimblanks(utf8prefix(value, static_cast<std::size_t>(types[i])));
                if (const int rc = sav.settext(index, text); rc != 0) {
                    errorbox("spssSetValueChar", rc, std::to_string(i + 1) + " " + value);
                    return false;
                }
                continue;
            }
            bool found = false;
            const double x = i < filled ? leadingnumber(values[i], &found) : 0;
            const int rc = found ? sav.setnumber(index, x) : sav.setmissing(index);
            if (rc != 0) {
                errorbox("spssSetValueNumeric", rc, std::to_string(i + 1) + " " + hashpattern(x));
                return false;
            }
        }
        if (const int rc = sav.commitcase(); rc != 0) {
            errorbox("spssCommitCaseRecord", rc, " ");
            return false;
        }
        return true;
    }
};

}  // namespace

int Main(const std::vector<std::string>& args, StatportHost& host) {
    std::string commandline;
    for (const std::string& arg : args) commandline += (commandline.empty() ? "" : " ") + arg;
    const std::string workfile = trimquote(commandline);
    if (workfile.empty()) {
        host.message("SPSS interface: This is called from Quillmar or Kelvor");
        return 1;
    }
    std::error_code ec;
    std::ifstream in;
    if (!fs::is_directory(workfile, ec)) in.open(workfile, std::ios::binary);
    std::string lines[5];
    for (std::string& line : lines) {
        if (!in.is_open() || !readline(in, line)) {
            host.message(kIncorrectInput + ": " + workfile);
            return 1;
        }
    }
    Run run{host, {}, {}, {}, {}, {}, {}};
    // A TAB on line 1 asks for the finished file to be opened.
    const std::size_t tab = lines[0].find('\t');
    const bool openatend = tab != std::string::npos;
    run.outputname = trimquote(lines[0].substr(0, tab));
    if (run.outputname.empty()) {
        host.message(kOutputFailed);
        return 1;
    }
    run.outputname = savname(run.outputname);
    // The data file is written under a temporary name and takes its own only
    // when complete, so a failure never leaves a data file behind.
    platform::PendingFile pending;
    std::string why;
    if (fs::equivalent(run.outputname, workfile, ec) || !pending.create(run.outputname, &why)) {
        host.message(kOutputFailed + run.outputname);
        if (!why.empty()) host.failure(notwritten(run.outputname, why));
        return 1;
    }
    std::string& names = lines[1];
    if (!names.empty() && names.back() != '\t') names += '\t';
    const std::size_t n = static_cast<std::size_t>(std::count(names.begin(), names.end(), '\t'));
    if (n == 0) {
        host.message(kIncorrectInput + ": " + workfile);
        return 1;
    }
    run.names.assign(n, std::string());
    run.labels.assign(n, std::string());
    run.types.assign(n, 0);
    splitfields(names, run.names);
    splitfields(lines[2], run.labels);
    splitwidths(lines[3], run.types);

    // The header gives the number of cases, so they are counted first, and
    // each numeric variable's print format is made wide enough for its values.
    long cases = 0;
    std::vector<NumberFormat> formats(n);
    for (std::size_t i = 0; i < n; ++i) formats[i].decimals = run.types[i] < 0 ? -run.types[i] : 0;
    if (!in.eof()) {   // a last line without its line end leaves no rows
        const std::streampos rows = in.tellg();
        std::vector<std::string> values(n);
        for (std::string line; readline(in, line);) {
            ++cases;
            const std::size_t filled = splitfields(line, values);
            for (std::size_t i = 0; i < filled && i < n; ++i)
                if (run.types[i] <= 0) formats[i].hold(leadingnumber(values[i]));
        }
        in.clear();
        in.seekg(rows);
    }
    if (in.bad() || in.fail() || cases > INT32_MAX) {
        host.message(kIncorrect);
        return 1;
    }

    if (!run.spssopenout(pending.temppath())) {
        host.failure(notwritten(run.outputname, std::strerror(run.sav.systemerror())));
        return 1;
    }
    run.sav.setfilelabel(lines[4]);
    run.formats = std::move(formats);
    if (!run.spssdictionary(cases)) {
        host.message(kIncorrect);
        return 1;
    }
    for (std::string line; readline(in, line);) {
        if (!run.spsscase(line)) {
            host.message(kIncorrect);
            return 1;
        }
    }
    if (const int rc = run.sav.close(); rc != 0) {
        run.errorbox("spssCloseWrite", rc, " ");
        if (run.sav.systemerror() != 0) host.failure(notwritten(run.outputname, std::strerror(run.sav.systemerror())));
        return 1;
    }
    bool placed = false;
    {
        // Once the new file is in place the conversion has succeeded, and a
        // stop signal after it ends the program with status 0.
        const platform::StopSignalsHeld held;
        placed = pending.commit(true, &why);
        if (placed) platform::setstopstatus(0);
    }
    if (!placed) {
        host.message(kOutputFailed + run.outputname);
        host.failure(notwritten(run.outputname, why));
        return 1;
    }
    if (openatend) host.open(run.outputname);
    return 0;
}

}  // namespace kelvor::statport
