#pragma once
// ASCII case: only the letters a-z change, so UTF-8 bytes and accented
// letters of any code page stay as written.
#include <string>

namespace kelvor {

char asciiupper(char c);
std::string asciiupper(std::string text);

}  // namespace kelvor
