#pragma once
// The chart builders, one per chart code. Each works on the imported
// worksheet of `state`, adds its chart sheets and reports its own failures
// (then `state.failflag` is set and nothing is handed over).
namespace kelvor::sheetlink {

struct SheetlinkState;
class SheetlinkHost;

void buildbubblechart(SheetlinkState& state, SheetlinkHost& host, int variant);             // code 1
void buildcorrelationchart(SheetlinkState& state, SheetlinkHost& host, int variant);        // code 2
void buildcomparisonchart(SheetlinkState& state, SheetlinkHost& host, int variant);         // code 3
void buildkeyformchart(SheetlinkState& state, SheetlinkHost& host, int code, int variant);  // 5, 6
void builddifchart(SheetlinkState& state, SheetlinkHost& host, int variant);                // code 7
void builddpfchart(SheetlinkState& state, SheetlinkHost& host, int variant);                // code 8
void buildmultiserieschart(SheetlinkState& state, SheetlinkHost& host, int variant);        // code 9
void buildclusterchart(SheetlinkState& state, SheetlinkHost& host, int variant);            // code 10
void buildlinechart(SheetlinkState& state, SheetlinkHost& host, int variant);               // code 11
void builddifcomparisonchart(SheetlinkState& state, SheetlinkHost& host, int variant);      // code 12
void buildconstructalleychart(SheetlinkState& state, SheetlinkHost& host, int variant);     // code 13

}  // namespace kelvor::sheetlink
