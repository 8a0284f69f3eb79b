#include "analysis/output/outputnames.h"

#include "common/textutil.h"
#include "common/utf8text.h"

namespace kelvor {

OutputKind outputkind(const std::string& name) {
    const std::string n = asciilower(name);
    if (endswith(n, ".xls") || endswith(n, ".xlsx")) return OutputKind::spreadsheet;
    if (endswith(n, ".sav")) return OutputKind::spss;
    if (endswith(n, ".rda") || endswith(n, ".rdata")) return OutputKind::rdata;
    return OutputKind::text;
}

void defaultextension(std::string& name, const std::string& extension) {
    if (extdot(name) == 0) name += extension;
}

std::string perfacetname(const std::string& name, std::int32_t facet) {
    const int dot = extdot(name);
    const std::string number = std::to_string(facet);
    if (dot == 0) return name + "." + number;
    const auto d = static_cast<std::size_t>(dot);
    return name.substr(0, d) + number + name.substr(d - 1);
}

std::string scorekind(std::int32_t facet) { return "Score File (" + std::to_string(facet) + ")"; }

std::string excelscorekind(std::int32_t facet) { return "Excel Score " + std::to_string(facet) + " output file"; }

}  // namespace kelvor
