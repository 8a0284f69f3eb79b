// The R reader: R itself, found on PATH, loads the data file and appends its
// first object as a table to the kelinput output behind a ";". The script
// and R's own output file live in a private temporary folder and are deleted.
#include "tools/converters/kelinput/tabr.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "common/platform/process.h"
#include "common/platform/tempfolder.h"
#include "common/textutil.h"
#include "tools/converters/kelinput/messages.h"
#include "tools/converters/kelinput/output.h"
#include "tools/converters/kelinput/readers.h"

namespace kelvor::kelinput {

std::string rscript(const std::string& datafile, const std::string& outputfile) {
    return "load (" + rstring(datafile) + ")\r\n" +
           "nn <-objects()\r\n"
           "x <- get(nn[1])\r\n"
           "write.table(x,file=" +
           rstring(outputfile) + ",append=T,row.names=F,sep=',')\r\n";
}

namespace {

bool writetext(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace

void convertrfile(KelinputState& s) {
    if (s.abort != 0) return;
    const char* label = "Tabrfile:";
    // An .rds file holds one object written by saveRDS(), which load() cannot
    // read: the user is told how to make the workspace that is read.
    const std::string name = std::filesystem::path(s.datafile).filename().string();
    if (asciilower(std::filesystem::path(s.datafile).extension().string()) == ".rds") {
        fatalmessage(s, "Cannot read " + name +
                            ": an .rds file holds one R object saved by saveRDS(). In R, "
                            "read it and save it as an .rda file, for example x <- readRDS(\"" +
                            name + "\"); save(x, file = \"data.rda\"), then name the .rda file.");
        return;
    }
    const std::string r = findrprogram();
    // Whatever happens from here, the output holds what was written.
    s.keepoutput = true;
    if (r.empty()) {
        writeoutputline(s, "R.exe not found. Please install R, or register R with RSetReg.exe");
        return;
    }
    // R appends its table right behind the ";", completing the first line.
    if (std::fputs(";", s.output) < 0 || std::fflush(s.output) != 0) {
        fatalmessage(s, errorlabel(label, 30, errno != 0 ? errno : EIO));
        return;
    }
    platform::TempFolder temp;
    std::string script, routput;
    if (temp.create()) {
        script = temp.newFile("TMP", ".R");
        routput = temp.newFile("TMP", ".Rout");
    }
    errno = 0;
    if (script.empty() || routput.empty() || !writetext(script, rscript(s.datafile, s.pending.temppath()))) {
        fatalmessage(s, errorlabel(label, 40, errno != 0 ? errno : EIO));
        return;
    }
    // Rscript, where R itself is missing, runs the same script without a log.
    const bool scriptonly = std::filesystem::path(r).filename() == "Rscript";
    const std::vector<std::string> environment = platform::renvironment();
    const platform::ProcessResult result = platform::runAndWait(
        r,
        scriptonly ? std::vector<std::string>{"--no-save", script}
                   : std::vector<std::string>{"CMD", "BATCH", "--no-save", "--slave", script, routput},
        [] { return true; }, 100, &environment);
    temp.removeAll();
    // R's table is there when R ended well and wrote more than the ";".
    std::error_code ec;
    const auto size = std::filesystem::file_size(s.pending.temppath(), ec);
    s.converted = result.started && result.signal == 0 && result.exitStatus == 0 && !ec && size > 1;
}

}  // namespace kelvor::kelinput
