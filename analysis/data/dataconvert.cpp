#include "analysis/data/dataconvert.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "analysis/core/filerequests.h"
#include "analysis/core/files.h"
#include "analysis/core/keypoll.h"
#include "analysis/core/screenwriters.h"
#include "analysis/state/analysis.h"
#include "common/numbertext.h"
#include "common/utf8text.h"

namespace fs = std::filesystem;

namespace kelvor {

namespace {

std::string inquotes(const std::string& t) { return "\"" + t + "\""; }

// The conversion work file, made once per run in the temporary folder.
const std::string& convertfile(Analysis& a) {
    RunFiles files(a);
    if (a.data.convertfile.empty()) a.data.convertfile = files.tempname("kelvorconvert", ".txt");
    return a.data.convertfile;
}

// Writes the request file of kelinput, runs it and waits, showing a line
// every 5 seconds. Error 1 when it cannot be run; its exit status otherwise
// in `exitstatus`.
void runkelinput(Analysis& a, const std::string& package, const std::string& name, std::int32_t worksheet,
                 const std::string& workfile, int& exitstatus) {
    RunReport report(a);
    RunFiles files(a);
    exitstatus = -1;
    std::string path;
    std::int64_t size = 0;
    fullpath(report, a.currentfolder, name, path, size);
    auto failed = [&]() {
        if (!stopping(a)) a.run.errornumber = 1;
    };
    if (path.empty()) {
        report.red("Conversion failed: " + name);
        return failed();
    }
    const std::string folder = programfolderof(a.programfolder);
    {
        std::ofstream request(workfile, std::ios::binary | std::ios::trunc);
        request << kelinputrequest(package, path, folder + "/kelvor.chm", worksheet);
        request.close();
        if (!request) {
            report.red("Conversion failed: " + name + " - cannot write " + workfile);
            return failed();
        }
    }
    const std::string program = folder + "/kelinput";
    std::error_code ec;
    if (!fs::is_regular_file(program, ec)) {
        report.red("F63 Module " + program + " not found. Kelvor is not installed correctly.");
        return failed();
    }
    report.show("Importing datafile= " + name);
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(10);
    // Its messages are caught in a file, so that the report can give them.
    std::string messages;
    messages = files.tempname("kelinputmessages", ".txt");
    const platform::ProcessResult r = platform::runAndWait(
        program, {workfile},
        [&]() {
            if (std::chrono::steady_clock::now() - last >= std::chrono::seconds(5)) {
                report.show("Waiting for imported datafile ... see Help menu: Waiting");
                last = std::chrono::steady_clock::now();
            }
            keypoll(a);
            return !stopping(a);
        },
        100, nullptr, messages);
    {
        std::ifstream in(messages, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        a.data.convertermessages = text.str();
    }
    if (stopping(a)) return;
    if (!r.started) {
        report.red("Conversion failed: " + name + " - " + r.error);
        return failed();
    }
    if (std::chrono::steady_clock::now() - last > std::chrono::seconds(5))
        report.show("Waiting for imported datafile ... see Help menu: Waiting");
    report.show("Continuing ...");
    exitstatus = r.signal == 0 ? r.exitStatus : -1;
}

}  // namespace

std::string programfolderof(std::string& programfolder) {
    if (programfolder.empty()) {
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (!ec) programfolder = self.parent_path().string();
    }
    return programfolder;
}

std::string kelinputrequest(const std::string& package, const std::string& path, const std::string& helpfile,
                            std::int32_t worksheet) {
    return package + "\r\n" + path + "\r\n" + helpfile + "\r\n" + std::to_string(worksheet) + "\r\n";
}

std::int32_t splitworksheet(std::string& name) {
    const std::string lower = asciilower(name);
    std::size_t at = lower.find(".xls(");
    if (at == std::string::npos) at = lower.find(".xlsx(");
    if (at == std::string::npos) return 1;
    const std::size_t open = name.find('(', at);
    const double v = std::nearbyint(leadingnumber(name.substr(open + 1)));
    name = name.substr(0, open);
    return v >= 1 && v <= 32767 ? static_cast<std::int32_t>(v) : 1;
}

void excelconvert(Analysis& a, std::string& name) {
    const std::int32_t worksheet = splitworksheet(name);
    dataconvert(a, name, "Excel", "*.xls;*.xlsx", worksheet);
}

void dataconvert(Analysis& a, std::string& name, const std::string& package, const std::string& pattern,
                 std::int32_t worksheet) {
    RunReport report(a);
    const std::string work = convertfile(a);
    a.report.outputline = "Converting " + package + " file: " + inquotes(name) + " to " + inquotes(work);
    std::string kind = package + " Data";
    filenameask(a, name, kind, "in", 0, "", "N", 137, pattern);
    if (stopping(a) || a.run.errornumber != 0) return;
    int status = -1;
    a.data.convertermessages.clear();
    runkelinput(a, package, name, worksheet, work, status);
    if (stopping(a) || a.run.errornumber != 0) return;
    // The converter succeeded when it says so and left converted data.
    std::error_code ec;
    const bool written = !work.empty() && fs::is_regular_file(work, ec) && fs::file_size(work, ec) > 1 && !ec;
    if (status == 0 && written) {
        // Its warnings go into the report.
        std::istringstream lines(a.data.convertermessages);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) report.warn(line);
        a.data.convertedfrom = name;
        a.data.convertedpackage = package;
        a.data.convertedsheet = worksheet;
        a.data.convertedcomments = commentlines(work);
        name = work;
        return;
    }
    a.run.errornumber = 58;
    a.spec.specline = name;
}

std::int64_t commentlines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::int64_t n = 0;
    for (std::string line; std::getline(in, line) && !line.empty() && line[0] == ';';) ++n;
    return n;
}

std::string convertedplace(const DataState& d, std::int64_t line) {
    const std::int64_t row = line - d.convertedcomments;
    const std::string file = fs::path(d.convertedfrom).filename().string();
    if (d.convertedpackage == "Excel")
        return "row " + std::to_string(row) + " of " + file + ", sheet " + std::to_string(d.convertedsheet);
    return "case " + std::to_string(row) + " of " + file;
}

std::string converterrefusal(const std::string& messages) {
    std::string text;
    std::istringstream lines(messages);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("kelinput - ", 0) == 0) line.erase(0, 11);
        if (!line.empty()) text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

}  // namespace kelvor
