#pragma once
// The desktop's clipboard for the graph programs' copies: text as plain
// text, a picture as an image other programs paste ("Paste Special",
// bitmap). Each reports whether the clipboard reads back what was put.
#include <string>

class QImage;

namespace kelvor::graphs {

// The clipboard's content replaced by the text (UTF-8).
bool cliptext(const std::string& text);
// The clipboard's content replaced by the picture.
bool clippicture(const QImage& picture);

}  // namespace kelvor::graphs
