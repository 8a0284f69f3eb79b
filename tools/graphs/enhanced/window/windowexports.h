#pragma once
// Buttons 14, 15 and 16 of the graph window: the graph to R, its picture and
// its data to the clipboard. The R sessions started and the folders written
// belong to the window and end with it.
namespace kelvor::plotmill64 {

class GraphWindow;

// "Copy Plot to R Statistics".
void copyplottor(GraphWindow& window);
// "Copy Plot to Clipboard": the canvas's last drawing.
void copyplottoclipboard(GraphWindow& window);
// "Copy Data to Clipboard": the point table as data text.
void copydatatoclipboard(GraphWindow& window);

}  // namespace kelvor::plotmill64
