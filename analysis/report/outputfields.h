#pragma once
// Fields of the output data files (score, residual and webpage files). The
// layout follows the CSV= separator `csvalues`: a blank gives fixed fields of
// 10 characters, right-aligned; any other text (tab, comma, semicolon) is
// written after each field (before it for `twodecimalfieldafterseparator`).
#include <cstdint>
#include <string>

namespace kelvor {

std::string intfield(std::int16_t value, const std::string& csvalues);
std::string longfield(std::int32_t value, const std::string& csvalues);
// Fixed form: right-aligned; a longer text keeps only its last 10 characters.
std::string textfield(const std::string& value, const std::string& csvalues);
std::string twodecimalfield(float value, const std::string& csvalues);
std::string twodecimalfieldafterseparator(float value, const std::string& csvalues);
std::string fourdecimalfield(float value, const std::string& csvalues);
std::string realfield(float value, std::int16_t decimals, const std::string& csvalues);

}  // namespace kelvor
