#pragma once
// "Copy Data to Clipboard" and "Copy Plot to Clipboard". The clipboard is the
// desktop's: the graph window implements ExportDesk with it, tests record.
#include <string>

namespace kelvor::plotmill64 {

struct ChartTables;
class WindowControls;

class ExportDesk {
public:
    virtual ~ExportDesk() = default;
    // The clipboard's content replaced by the text.
    virtual void copytext(const std::string& text) = 0;
    // The clipboard's content replaced by the chart as last drawn.
    virtual void copypicture() = 0;
};

// The point table as data text on the clipboard, then "Data on clipboard".
void copydatatext(const ChartTables& chart, ExportDesk& desk, WindowControls& window);
// The chart's last picture on the clipboard, then the message on pasting it.
void getpicture(ExportDesk& desk, WindowControls& window);

}  // namespace kelvor::plotmill64
