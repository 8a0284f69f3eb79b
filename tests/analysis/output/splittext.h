#pragma once
// Splitting an output file's text for the output tests.
#include <string>
#include <vector>

namespace kelvor::test {

// The pieces of the text between the separators `by`, empty ones included
// (a text that ends with `by` gives an empty last piece).
inline std::vector<std::string> split(const std::string& text, const std::string& by) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(by, start)) != std::string::npos; start = end + by.size())
        out.push_back(text.substr(start, end - start));
    out.push_back(text.substr(start));
    return out;
}

}  // namespace kelvor::test
