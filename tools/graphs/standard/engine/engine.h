#pragma once
// What the engine needs around it, and how its routines fail. The engine
// touches no widget: its messages, its failure report and the replot go
// through an EngineHost. Each entry point runs under one trap: a fault is
// reported once through `graphfailure` and the entry point returns; "Cancel"
// there, and every message after which the program ends, throw EndProgram
// with the exit status.
#include <cstdint>
#include <string>

namespace kelvor::plotmill32 {

struct GraphState;

// The program's version, and the help context of its messages.
inline constexpr int kVersionMajor = 5, kVersionMinor = 3, kVersionRevision = 3;
inline constexpr std::int32_t kGraphHelpContext = 25;

class EngineHost {
public:
    virtual ~EngineHost() = default;
    // A plain box with an OK button.
    virtual void message(const std::string& text, const std::string& title) = 0;
    // The failure report: the program's message dialog, captioned
    // "Graphing...", help context 25; true for "Continue?", false for "Cancel".
    virtual bool failure(const std::string& text) = 0;
    // `replotgraph`, the replot of the graph of type `ytype`: the window's.
    virtual void redrawgraph(GraphState& s, std::int32_t flag) = 0;
    // `msgboxsub`: the program's message dialog with the answer buttons of
    // `flags` (1 "Continue?", 2 "Cancel"), captioned `caption` and the
    // version, with help context `helpcontext`. Without the dialog, a box.
    virtual void msgboxsub(const std::string& text, std::int32_t flags, const std::string& caption,
                           std::int32_t helpcontext) {
        (void)flags, (void)helpcontext;
        message(text, caption);
    }
};

// The program ends with `status`.
struct EndProgram {
    int status = 0;
};

// A run-time fault at a named site: the routine, the step that failed, the
// error number and its description.
struct Fault {
    std::string source;
    std::int32_t statement = 0;
    std::int32_t number = 0;
    std::string description;
};
inline constexpr std::int32_t kOverflow = 6, kOutOfRange = 9, kDivisionByZero = 11, kFileNotOpened = 53;

// "main_s1010 7 : 6 Overflow": the source, then each number with a leading
// blank (a minus sign when negative), " :" between them.
std::string faulttext(const Fault& f);

// "plotmill32 5.3.3" from the program's file name; the caption of the
// wrong-marker message and the name in the failure report.
std::string exenameversion(const std::string& exename);

// Shows "Quillmar Graphing failed at plotmill32 5.3.3 <text> - Please report
// this to ..." (the program's name from `s.exename`) through the host, or
// in the built-in form the bare text for the analysis program's own report;
// "Continue?" clears `busyvaluechanged` and returns, "Cancel" ends the
// program with status 2.
void graphfailure(EngineHost& host, GraphState& s, const std::string& text);

// Runs `body` under the entry point's trap.
template <typename Body>
void trapped(EngineHost& host, GraphState& s, Body body) {
    try {
        body();
    } catch (const Fault& f) {
        graphfailure(host, s, faulttext(f));
    }
}

// Conversions to a whole number, checked where they occur: halves to even,
// or the floor; a value outside the int32_t range is Overflow at `source`,
// step `statement`.
std::int32_t roundlong(double value, const char* source, std::int32_t statement);
std::int32_t floorlong(double value, const char* source, std::int32_t statement);
// The value rounded half to even, or nothing when it is no int32_t.
bool fitslong(double value, std::int32_t& out);

}  // namespace kelvor::plotmill32
