/*
 * Starts minikel through runprogram and reads anchored measures back from the text of an anchor
 * file, one line at a time.
 */
#include "tests/analysis/app/runminikel.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace kelvor::test {

std::map<std::string, double> anchoredvalues(const std::string& text) {
    std::map<std::string, double> values;
    std::istringstream in(text);
    const std::regex facet(R"(^(\d+),.*,A\r?$)");
    // With facet 2 open, " 3=I3,-.45" stores "2/3" -> -0.45; a label containing a comma or an
    // element without a measure does not match. The optional \r is needed because getline removes
    // only the \n.
    const std::regex element(R"(^ (\d+)=[^,]*,(-?[0-9.]+(E[-+]\d+)?)\r?$)");
    std::string current, line;
    std::smatch m;
    while (std::getline(in, line)) {
        // Only a heading ending in ",A" opens a facet and "*" closes it, so elements under other
        // headings are skipped.
        if (std::regex_match(line, m, facet))
            current = m[1];
        else if (line.rfind("*", 0) == 0)
            current.clear();
        else if (!current.empty() && std::regex_match(line, m, element))
            values[current + "/" + m[1].str()] = std::stod(m[2]);
    }
    return values;
}

ProgramRun runminikel(const std::vector<std::string>& args, const std::string& cwd) {
    return runprogram(MINIKEL_PATH, args, cwd);
}

ProgramRun runminikel(const std::vector<std::string>& args, const std::string& cwd,
                      const std::vector<std::string>& environment,
                      const std::function<void(pid_t, const std::string&)>& during) {
    return runprogram(MINIKEL_PATH, args, cwd, environment, during);
}

}  // namespace kelvor::test
