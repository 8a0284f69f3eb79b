#pragma once
// The desktop's clipboard for the graph exports: text as plain text, a
// picture as an image other programs paste ("Paste Special", bitmap).
#include <string>

class QImage;

namespace kelvor::plotmill64 {

// The clipboard's content replaced by the text (UTF-8).
void cliptext(const std::string& text);
// The clipboard's content replaced by the picture.
void clippicture(const QImage& picture);

}  // namespace kelvor::plotmill64
