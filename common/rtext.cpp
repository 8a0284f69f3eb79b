/*
 * Prepares what a caller needs to run R: literals made of printable ASCII alone, and the program
 * to start, looked up afresh on each call.
 */
#include "common/rtext.h"

#include <cstdlib>

#include "common/platform/process.h"

namespace kelvor {

std::string rstring(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string literal = "\"";
    for (const char ch : text) {
        // A plain char may be negative from 128 up and would then index outside the digit table;
        // as unsigned, 0xE9 splits into 14 and 9.
        const auto code = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '"') {
            literal += '\\';
            literal += ch;
        } else if (code < 32 || code >= 127) {
            literal += "\\x";
            literal += hex[code >> 4];
            literal += hex[code & 15];
        } else {
            literal += ch;
        }
    }
    return literal + "\"";
}

std::string findrprogram() {
    std::string program = platform::findProgram("R");
    const char* home = std::getenv("R_HOME");
    if (program.empty() && home != nullptr && *home != '\0')
        program = platform::findProgram(std::string(home) + "/bin/R");
    if (program.empty()) program = platform::findProgram("Rscript");
    return program;
}

}  // namespace kelvor
