/*
 * Draws two character plots for a rating scale, the probability of each category and the expected
 * score, along one shared axis. The columns template walks the axis and hands the model's values
 * to a grid builder, which marks characters in rows stored from the top down.
 * probabilitycurvelines then puts margins, frames and axis labels around both grids and returns
 * the finished lines.
 */
#include "analysis/report/probabilitycurves.h"

#include <algorithm>

#include "analysis/core/boxcodes.h"
#include "analysis/core/modelkernel.h"
#include "analysis/core/userunits.h"
#include "analysis/report/fixedwidth.h"
#include "analysis/report/table8axis.h"
#include "analysis/report/table8scale.h"
#include "analysis/state/arrays.h"
#include "analysis/state/settings.h"
#include "common/numbertext.h"
#include "common/tablecells.h"

namespace kelvor {

namespace {

constexpr std::int32_t kChartColumns = 68;
constexpr std::int32_t kProbabilityRows = 20;
// One character for each of the 21 rows, read from top to bottom as the left margin of the
// probability plot.
const std::string kMargin = "1    Probability    0";

// A plot cell holds one character, so category 12 is drawn as 2.
char lastdigit(std::int32_t code) { return std::to_string(code).back(); }

// Walks the columns of the axis with the category probabilities of each.
template <typename Visit>
void columns(const ScaleRow& scale, ScaleKind kind, std::int16_t top, const ScaleAxis& axis, float uscale,
             float hardware, Visit visit) {
    // One buffer serves every column, so visit has to use the probabilities before it returns.
    std::vector<float> p(std::max<std::size_t>(306, static_cast<std::size_t>(std::max<std::int16_t>(top, 1)) * 2 + 2),
                         0.0f);
    // Both ends are included, which makes width + 1 columns; the grids are sized to match.
    for (std::int32_t l = 0; l <= axis.width; ++l) {
        // The axis is in user units and the model is not, so the scale is divided out: lo = -3, a
        // plot unit of 0.1 and column 10 give -2, or -1 when userscale returns 2.
        const float x = (static_cast<float>(axis.lo) + static_cast<float>(l) * axis.plotunit) / userscale(uscale);
        const float expected = catprobs(scale, kind, top, x, hardware, p);
        visit(l, p, expected);
    }
}

}  // namespace

std::int32_t ogiveheight(std::int16_t top) {
    if (top < 1) return 1;
    // The smallest multiple of top that is at least 16, so that the categories fall on evenly
    // spaced rows, but never above 20: top = 3 gives 18, top = 4 gives 16, and top = 7 gives 21,
    // cut to 20.
    return std::min<std::int32_t>((top + 15) / top * top, 20);
}

std::vector<std::string> probabilitygrid(const ScaleRow& scale, ScaleKind kind, std::int16_t top,
                                         const std::vector<std::int32_t>& codes, const ScaleAxis& axis, float uscale,
                                         float hardware) {
    std::vector<std::string> grid(kProbabilityRows + 1, std::string(static_cast<std::size_t>(axis.width) + 1, ' '));
    columns(scale, kind, top, axis, uscale, hardware, [&](std::int32_t l, const std::vector<float>& p, float) {
        for (std::int16_t k = 0; k <= top; ++k) {
            // A probability of 0.43 gives 8.6, rounded to row 9 from the bottom, which is grid
            // index 11.
            const std::int32_t r = std::clamp<std::int32_t>(roundinteger(20.0f * cell(p, k)), 0, kProbabilityRows);
            char& c = grid[static_cast<std::size_t>(kProbabilityRows - r)][static_cast<std::size_t>(l)];
            // Where curves meet in a cell a star replaces the digit, and it stays a star for any
            // further curve.
            c = c == ' ' ? lastdigit(cell(codes, k)) : '*';
        }
    });
    return grid;
}

std::vector<std::string> ogivegrid(const ScaleRow& scale, ScaleKind kind, std::int16_t top,
                                   const std::vector<std::int32_t>& codes, const ScaleAxis& axis, float uscale,
                                   float hardware) {
    const std::int32_t g = ogiveheight(top);
    std::vector<std::string> grid(static_cast<std::size_t>(g) + 1,
                                  std::string(static_cast<std::size_t>(axis.width) + 1, ' '));
    // Without a second category there is no curve, and the division by top below must not be
    // reached; the grid returned is blank.
    if (top < 1) return grid;
    columns(scale, kind, top, axis, uscale, hardware, [&](std::int32_t l, const std::vector<float>&, float e) {
        // The row follows the expected score and the digit its nearest category: with top = 3 and
        // height 18, a score of 1.6 goes to row 10 from the bottom and shows category 2.
        const std::int32_t r = std::clamp<std::int32_t>(roundinteger(e * static_cast<float>(g) / top), 0, g);
        const std::int32_t k = std::clamp<std::int32_t>(roundinteger(e), 0, top);
        grid[static_cast<std::size_t>(g - r)][static_cast<std::size_t>(l)] = lastdigit(cell(codes, k));
    });
    return grid;
}

std::vector<std::string> probabilitycurvelines(const Settings& s, const ModelArrays& m, float curvelow, float curvehigh,
                                               std::int32_t scale, ScaleKind kind, std::int16_t top,
                                               std::int32_t highest) {
    std::vector<std::string> out;
    if (top < 1) return out;
    const ScaleAxis axis = scaleaxis(curvelow, curvehigh, kChartColumns);
    const std::vector<std::int32_t> codes = highestcodes(m, scale, top, highest);
    const ScaleRow row = scalerow(m, scale);
    const std::string v(1, boxvertical);
    const std::string indent(5, ' ');

    std::string picture = "  x" + std::string(static_cast<std::size_t>(axis.width) + 1, '-') + "x";
    // Plot column 0 stands at index 3, after two blanks and the corner, so each axis step puts a
    // junction over its own column.
    for (std::int32_t i = 0; i <= axis.n; ++i) picture[static_cast<std::size_t>(3 + i * axis.c)] = 'x';
    std::string labels(picture.size(), ' ');
    axislabels(labels, axis, 4, picture.size());
    // The indent is added after the labels are placed, because their positions count from the
    // start of the unindented picture.
    labels = indent + labels;
    const std::string top_ = frameline(indent + picture, "top", 91, s.tableformat);
    const std::string bottom = frameline(indent + picture, "bot", 91, s.tableformat);

    auto write = [&out](const std::string& line) { out.push_back(line); };
    // The margin function gets the row number counted from the bottom, while the grid is stored
    // from the top: the first of 21 rows asks for margin 20.
    auto plot = [&](const std::string& title, const std::vector<std::string>& rows, auto margin) {
        for (const std::string& line : {std::string(), title, labels, top_}) write(line);
        for (std::size_t i = 0; i < rows.size(); ++i)
            write(margin(static_cast<std::int32_t>(rows.size() - 1 - i)) + v + rows[i] + v);
        write(bottom);
        write(labels);
    };

    const auto curves = probabilitygrid(row, kind, top, codes, axis, s.uscale, s.hardware);
    // Five blanks, the margin character and one more blank make 7 characters, which puts the bar
    // under the frame's corner. The ogive's six-character labels plus a blank come to the same.
    plot("Probability Curves", curves,
         [&](std::int32_t r) { return indent + kMargin[static_cast<std::size_t>(20 - r)] + " "; });

    const std::int32_t g = ogiveheight(top);
    std::vector<std::string> rowlabels(static_cast<std::size_t>(g) + 1, std::string(6, ' '));
    for (std::int16_t k = 0; k <= top; ++k) {
        // Spreads the category codes over the height: top = 3 and height 18 label rows 0, 6, 12
        // and 18. With more than 20 steps some categories share a row, and the highest of them
        // keeps the label.
        const std::int32_t r = std::clamp<std::int32_t>(roundinteger(static_cast<float>(k) * g / top), 0, g);
        std::string t = std::string(6, ' ') + numbertext(cell(codes, k));
        // Keeping the last 6 characters aligns the codes at the right, next to the plot.
        rowlabels[static_cast<std::size_t>(r)] = t.substr(t.size() - 6);
    }
    const auto ogive = ogivegrid(row, kind, top, codes, axis, s.uscale, s.hardware);
    plot("Expected Score Ogive (Model ICC)", ogive,
         [&](std::int32_t r) { return rowlabels[static_cast<std::size_t>(r)] + " "; });
    write("");
    return out;
}

}  // namespace kelvor
