#pragma once
// The chart builders, one per chart code. Each works on the imported
// worksheet of `state`, adds its chart sheets and reports its own failures
// (then `state.failflag` is set and nothing is handed over).
namespace kelvor::sheetlink {

struct SheetlinkState;
class SheetlinkHost;

void bubblevb(SheetlinkState& state, SheetlinkHost& host, int variant);     // code 1
void Scatter(SheetlinkState& state, SheetlinkHost& host, int variant);      // code 2
void scatterse(SheetlinkState& state, SheetlinkHost& host, int variant);    // code 3
void Keyform(SheetlinkState& state, SheetlinkHost& host, int code, int variant);   // 5, 6
void difplot(SheetlinkState& state, SheetlinkHost& host, int variant);      // code 7
void dipfplot(SheetlinkState& state, SheetlinkHost& host, int variant);     // code 8
void amrmtvplot(SheetlinkState& state, SheetlinkHost& host, int variant);   // code 9
void clusterse(SheetlinkState& state, SheetlinkHost& host, int variant);    // code 10
void Linechart(SheetlinkState& state, SheetlinkHost& host, int variant);    // code 11
void scatterDIF(SheetlinkState& state, SheetlinkHost& host, int variant);   // code 12
void alley(SheetlinkState& state, SheetlinkHost& host, int variant);        // code 13

}  // namespace kelvor::sheetlink
