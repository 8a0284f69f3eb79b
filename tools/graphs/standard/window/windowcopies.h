#pragma once
// The graph window's three copy buttons: "Copy Plot to Clipboard" (Paste1),
// "Copy Data to Clipboard" (CopyDataToClipBoard) and "Copy Plot to R
// Statistics" (CopyDataToRStatistics). The R sessions started and the
// folders written belong to the window and end with it.
namespace kelvor::plotmill32 {

class GraphWindow;

// Sets the three buttons' handlers.
void wirecopies(GraphWindow& window);

}  // namespace kelvor::plotmill32
