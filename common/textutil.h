#pragma once
// Small text helpers shared across the suite.
#include <string>

namespace kelvor {

// The text without blanks at either end.
std::string trimblanks(const std::string& text);
// The text without its leading blanks.
std::string ltrimblanks(const std::string& text);
// The text without blanks and tabs at either end.
std::string trimspace(const std::string& text);
bool endswith(const std::string& text, const std::string& tail);

}  // namespace kelvor
