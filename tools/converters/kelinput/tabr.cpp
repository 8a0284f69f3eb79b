// The R reader: R itself, found on PATH, loads the data file and appends its
// first object as a table to the kelinput output behind a ";". The script
// and R's own output file live in a private temporary folder and are deleted.
#include "tools/converters/kelinput/tabr.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/filekind.h"
#include "common/platform/process.h"
#include "common/platform/tempfolder.h"
#include "common/textutil.h"
#include "tools/converters/kelinput/messages.h"
#include "tools/converters/kelinput/output.h"
#include "tools/converters/kelinput/readers.h"
#include "tools/converters/kelinput/refusal.h"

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

// R's error in its output file: the line that begins "Error" without its
// call, and the lines that go on from it; "" when there is none.
std::string rerror(const std::string& routput) {
    std::FILE* f = std::fopen(routput.c_str(), "rb");
    if (f == nullptr) return {};
    std::string text(4096, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), f));
    std::fclose(f);
    const std::size_t at = text.rfind("Error", 0) == 0 ? 0 : text.find("\nError");
    if (at == std::string::npos) return {};
    std::string error = text.substr(at == 0 ? 0 : at + 1);
    const std::size_t colon = error.find(" : ");
    if (colon != std::string::npos) error.erase(0, colon + 3);
    // Its own lines, the continued ones indented; "In addition" and what
    // follows are warnings.
    std::string reason;
    std::size_t from = 0;
    for (std::size_t end; from < error.size(); from = end + 1) {
        end = error.find('\n', from);
        if (end == std::string::npos) end = error.size();
        const std::string line = trimblanks(error.substr(from, end - from));
        if (from > 0 && (end == from || error[from] != ' ')) break;
        if (!line.empty()) reason += (reason.empty() ? "" : " ") + line;
    }
    return reason;
}

// An .rds file holds one object written by saveRDS(), which load() cannot
// read: the user is told how to make the workspace that is read. False for
// other files.
bool rdsrefused(KelinputState& s) {
    const std::string name = std::filesystem::path(s.datafile).filename().string();
    if (asciilower(std::filesystem::path(s.datafile).extension().string()) != ".rds" &&
        filekindof(filehead(s.datafile)) != FileKind::robject)
        return false;
    fatalmessage(s, "Cannot read " + name +
                        ": an .rds file holds one R object saved by saveRDS(). In R, "
                        "read it and save it as an .rda file, for example x <- readRDS(\"" +
                        name + "\"); save(x, file = \"data.rda\"), then name the .rda file.");
    return true;
}

// A file that R does not load as a workspace, refused by what it is before
// R is started; false when it may be one.
bool notaworkspace(KelinputState& s) {
    const FileKind kind = filekindof(filehead(s.datafile));
    if (kind == FileKind::rworkspace || kind == FileKind::compressed) return false;
    fatalmessage(s, notpackagefile(s.datafile, "R"));
    return true;
}

// Why R did not convert the workspace, from what it wrote.
std::string rrefusal(const std::string& datafile, const platform::ProcessResult& result, const std::string& said) {
    if (!result.started) return unreadable(datafile, "R", "R cannot be started (" + result.error + ")");
    if (result.signal != 0) return unreadable(datafile, "R", "R ended on signal " + std::to_string(result.signal));
    if (said.find("reading from connection") != std::string::npos || said.find("truncated") != std::string::npos)
        return cutshort(datafile, "R", "R stops reading it before its end (R says: " + said + ")");
    return unreadable(datafile, "R", said.empty() ? "R cannot load it" : "R cannot load it (R says: " + said + ")");
}

}  // namespace

void convertrfile(KelinputState& s) {
    if (s.abort != 0 || rdsrefused(s)) return;
    const char* label = "Tabrfile:";
    const std::string r = findrprogram();
    if (r.empty()) {
        // The output says so too, as it always has.
        s.keepoutput = true;
        writeoutputline(s, "R.exe not found. Please install R, or register R with RSetReg.exe");
        fatalmessage(s, "The file " + s.datafile +
                            " cannot be converted: R files are read through R, which is not installed (not on "
                            "PATH). Install R, or save the data from R as a text file and name that file in Data=.");
        return;
    }
    if (notaworkspace(s)) return;
    // Whatever happens from here, the output holds what was written.
    s.keepoutput = true;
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
        temp.removeAll();
        fatalmessage(s, "The file " + s.datafile +
                            " cannot be converted: R's script cannot be written in the "
                            "temporary folder (" +
                            std::strerror(errno != 0 ? errno : EIO) + ").");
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
    const std::string said = scriptonly ? std::string() : rerror(routput);
    temp.removeAll();
    // R's table is there when R ended well and wrote more than the ";".
    std::error_code ec;
    const auto size = std::filesystem::file_size(s.pending.temppath(), ec);
    s.converted = result.started && result.signal == 0 && result.exitStatus == 0 && !ec && size > 1;
    if (!s.converted) fatalmessage(s, rrefusal(s.datafile, result, said));
}

}  // namespace kelvor::kelinput
