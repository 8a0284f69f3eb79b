/*
 * Each export first hands the desk its content, the points as text or the picture last drawn, and
 * then reports it through the window's message.
 */
#include "tools/graphs/enhanced/engine/clipboardexports.h"

#include "tools/graphs/enhanced/engine/exporttext.h"
#include "tools/graphs/enhanced/engine/windowcontrols.h"

namespace kelvor::plotmill64 {

void copydatatext(const ChartTables& chart, ExportDesk& desk, WindowControls& window) {
    desk.copytext(datatext(chart));
    window.message("Data on clipboard", false);
}

void getpicture(ExportDesk& desk, WindowControls& window) {
    desk.copypicture();
    window.message("Plot is on Clipboard! \"Paste Special Bitmap\"", false);
}

}  // namespace kelvor::plotmill64
