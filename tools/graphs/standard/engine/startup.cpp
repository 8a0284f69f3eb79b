/*
 * Turns the command-line arguments into a filled GraphState, or into an exit status when nothing
 * can be drawn. Main checks the arguments and the file first, then sets the curve flags and the
 * title, and only then reads the data, sets the axes and computes the first model curves. The
 * later steps work on the state the earlier ones filled, so their order matters. An EndProgram
 * thrown along the way becomes the returned status.
 */
#include "tools/graphs/standard/engine/startup.h"

#include <filesystem>

#include "common/numbertext.h"
#include "common/textutil.h"
#include "tools/graphs/handover/linesource.h"
#include "tools/graphs/standard/engine/axes.h"
#include "tools/graphs/standard/engine/curvegrid.h"
#include "tools/graphs/standard/engine/engine.h"
#include "tools/graphs/standard/engine/fromhandover.h"
#include "tools/graphs/standard/engine/graphstate.h"
#include "tools/graphs/standard/engine/graphtypes.h"

namespace kelvor::plotmill32 {

namespace fs = std::filesystem;

CommandLine parsecommandline(const std::vector<std::string>& args) {
    CommandLine c;
    std::string joined;
    // args[0] is the code, so the path starts at args[1]: {"2", "my", "file.txt"} gives "my
    // file.txt".
    for (std::size_t i = 1; i < args.size(); ++i) joined += (i > 1 ? " " : "") + args[i];
    c.empty = args.empty() || trimblanks(args[0] + " " + joined).empty();
    if (c.empty) return c;
    if (!fitslong(leadingnumber(args[0]), c.code)) c.code = 0;
    c.path = stripquotes(joined);  // the path's `dequote`
    return c;
}

std::int32_t initialflags(std::int32_t code, GraphState& s) {
    s.zones = false;
    s.bands = false;
    s.empiricalcurve = false;
    s.optioncurve = false;
    s.expectedcurve = true;
    s.xabsolutebutton = 0;
    // This must come before the tests below, so that 12 also gets the bands and the empirical
    // curve of 2; 13 keeps its own number.
    if (code == 12) code = 2;
    if (code == 13) s.empiricalcurve = true;
    if (code == 2) {
        s.bands = true;
        s.empiricalcurve = true;
    }
    return code;
}

std::string programtitle(const std::string& path) {
    const long long length = static_cast<long long>(path.size());
    // Positions count from 1. "graph123.txt" has 12 characters, so 4 to 6 are taken: "ph1". With 7
    // characters only the first is left, with 6 none.
    const long long first = std::max(1LL, length - 8), last = length - 6;
    return "Graphs " +
           (last >= first ? path.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1))
                          : std::string());
}

std::string exenamefrom(const std::string& programpath) {
    const std::string name = fs::path(programpath).stem().string();
    return name.empty() ? "plotmill32" : name;
}

std::optional<int> Main(const std::vector<std::string>& args, EngineHost& host, GraphState& s) {
    try {
        const CommandLine command = parsecommandline(args);
        if (command.empty) {
            host.message("Please start this from the Graphs menu in Quillmar or Lomaren", s.exename);
            return 1;
        }
        s.bignamef = command.path;
        std::error_code ec;
        // With the error code, a failed lookup counts as no file instead of throwing.
        if (!fs::is_regular_file(command.path, ec)) {
            host.message("Graphs: File not found: " + command.path, s.exename);
            return 1;
        }
        std::int32_t graphtype = initialflags(command.code, s);
        // A code that names no graph type draws the first.
        if (graphtype < 1 || graphtype > kGraphTypes) graphtype = 1;
        s.apptitle = programtitle(command.path);

        trapped(host, s, [&] {
            graphs::LineSource lines;
            if (!lines.open(s.bignamef)) throw Fault{"onlyonce", 1, kFileNotOpened, "File not found"};
            onlyonce(lines, host, s);
        });
        trapped(host, s, [&] { Starting(s); });
        trapped(host, s, [&] { setaxesfromdata(s); });
        trapped(host, s, [&] { recomputemodelcurves(host, s, graphtype, 0); });
    } catch (const EndProgram& end) {
        return end.status;
    }
    return std::nullopt;
}

}  // namespace kelvor::plotmill32
