#pragma once
// The start-up script both graph programs hand to R, ".Rprofile": the
// packages (installed where missing, then loaded), a plot theme, the titles
// and data files read, the plot line that builds `gg`, the plot printed, and
// a message on saving it. Only the plot line differs between the programs;
// its common pieces are here too.
#include <cstdint>
#include <string>

namespace kelvor::graphs {

// The plot line's start: titles, `nx` and `ny` breaks (as each program
// writes its numbers) and the theme.
std::string rplothead(const std::string& nx, const std::string& ny);

// How a curve is drawn in R.
enum class RLook {
    solid,          // geom_path(linetype=1
    crossesdashed,  // crosses, then a dashed path
    dotted,         // geom_path(linetype = 3
    crosses,        // geom_point(shape=4, size=3
};
// " + geom_…" for the curve whose x values are grid column `xcolumn` (data
// file columns x(xcolumn + 1) and x(xcolumn + 2)).
std::string rlayer(RLook look, std::int64_t xcolumn);

// The whole script, CR LF after every line, the paths and the desktop folder
// as R string literals. The message spans four lines of the file.
std::string rprofile(const std::string& titlesfile, const std::string& datafile, const std::string& plotline,
                     const std::string& desktop);

}  // namespace kelvor::graphs
