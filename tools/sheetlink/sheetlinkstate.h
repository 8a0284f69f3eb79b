#pragma once
// The state of one Sheetlink run and the host through which it talks to the
// user: message boxes, opening a file, lines on standard output and error.
#include <string>

#include "tools/workbook/workbook.h"

namespace kelvor::sheetlink {

class SheetlinkHost {
public:
    virtual ~SheetlinkHost() = default;
    // A message box with an OK button and the given title.
    virtual void message(const std::string& title, const std::string& text) = 0;
    // A box only for someone at the screen (a step or a failure already
    // told in one line on standard error): nothing when nobody is there.
    virtual void screenbox(const std::string& title, const std::string& text) { message(title, text); }
    // Hands a saved workbook to the user.
    virtual void open(const std::string& path) = 0;
    // A line on standard error (notices that need no answer).
    virtual void notice(const std::string& text) = 0;
    // A line on standard output.
    virtual void output(const std::string& text) = 0;
};

struct SheetlinkState {
    std::string programversion;              // the boxes' title, "Sheetlink 3.87.0"
    std::string excelversion = "not found";  // the workbook writer, once a workbook is built
    std::string commandtext;                 // the arguments, leading blanks removed
    std::string currentfile;                 // the file list, then the current input file
    std::string titleline;                   // line 1 of the current input file
    char decimalmark = '.';
    int failflag = 0;             // -1 once a failure has been reported; never reset
    bool refused = false;         // a refusal without failure (missing file, no file name)
    bool closeaftersave = false;  // after a save for code 97
    std::string helpaddress = "docs/help/sheetlink.html";
    std::string datafolder;  // where codes other than 97 and 98 save their workbook

    workbook::Workbook book;  // the workbook of the current input file
    std::string sheetname;    // its first worksheet's name
    int chart = -1;           // the chart sheet being built, by index
};

// "sheetlink" and 3, 87, 0 give "Sheetlink 3.87.0".
std::string makeprogramversion(const std::string& programpath);

}  // namespace kelvor::sheetlink
