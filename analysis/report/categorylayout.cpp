/*
 * Builds the heading lines, row pictures and frames of a category table side by side, growing them
 * from left to right one block at a time. A block must add the same number of columns to the
 * headings, pictures and frames, or the vertical rules no longer line up. The label column is
 * added last because it may go on either end. The code that fills the pictures passes its values
 * in field order, so a change of fields here needs the same change there.
 */
#include "analysis/report/categorylayout.h"

#include "analysis/core/boxcodes.h"

namespace kelvor {

namespace {

const std::string V(1, boxvertical);

// A negative count gives an empty string; cast unchecked it would become a huge length.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

// Cuts or fills to exactly `width` columns: "  Name" at width 8 gains two blanks.
std::string padded(const std::string& text, int width) {
    std::string t = text.substr(0, static_cast<std::size_t>(width > 0 ? width : 0));
    return t + blanks(width - static_cast<int>(t.size()));
}

// The three pieces must be equally wide, since the closing rule follows directly on each.
void addblock(CategoryLayout& l, const std::string (&head)[3]) {
    for (int i = 0; i < 3; ++i) l.heading[i] += head[i] + V;
}

}  // namespace

// The row calculation asks this too, before a layout exists, so that the rows it includes agree
// with the block printed here.
bool structureblock(const CategoryLayoutChoice& c) {
    return c.kind == ScaleKind::ratingscale && (c.top > 1 || c.anchored);
}

CategoryLayout categorylayout(CategoryLayoutChoice c) {
    if (c.top < 1) c.top = 1;
    CategoryLayout l;
    l.structure = structureblock(c);
    // A rating scale with top above 1 already has the structure block, so this column serves the
    // count scales; Poisson counts get it even when top is 1.
    l.thresholdcolumn = !l.structure && (c.top > 1 || c.kind == ScaleKind::poissoncounts);

    for (std::string& h : l.heading) h = V;
    if (c.wide) {
        addblock(l, {"               DATA                ", "Category      Counts           Cum.",
                     "   Score  Total     Used    %    % "});
        // A field from backslash to backslash counts both ends, so this picture is
        // 3+1+3+1+8+1+8+1+4+1+4 = 35 columns, as wide as its headings and frame. The second ### is
        // the extra number of the wide form.
        l.middlerow = V + "### ### \\      \\ \\      \\ \\ \\% \\ \\%" + V;
        l.absentrow = V + "###     \\      \\" + blanks(19) + V;
        l.frame = "x" + std::string(35, '-') + "x";
    } else {
        addblock(l, {"           DATA" + blanks(17), "      Category Counts       Cum.",
                     "Score Total      Used    %    % "});
        l.middlerow = V + "### \\      \\  \\      \\ \\ \\% \\ \\%" + V;
        l.absentrow = V + "### \\      \\" + blanks(20) + V;
        l.frame = "x" + std::string(32, '-') + "x";
    }
    addblock(l, {"   QUALITY CONTROL ", "  Avge  Exp. OUTFIT", "  Meas  Meas  MnSq "});
    l.middlerow += "\\" + blanks(17) + "\\" + V;
    l.absentrow += blanks(19) + V;
    l.frame += std::string(19, '-') + "x";
    // The two frames part here: the structure block writes (Mean), (Modal) and (Median) into this
    // one.
    l.structureframe = l.frame;

    if (l.structure) {
        addblock(l, {"RASCH-ANDRICH" + V + "  EXPECTATION  " + V + "  MOST  " + V + "  RASCH-  " + V + " Cat",
                     " Thresholds  " + V + "  Measure at   " + V + "PROBABLE" + V + " THURSTONE" + V + "PEAK",
                     "Measure  S.E." + V + "Category  -0.5 " + V + "  from  " + V + "Thresholds" + V + "Prob"});
        const std::string base = l.middlerow;
        const std::string threshold = "\\    \\& \\   \\" + V;
        const std::string rest = "\\      \\" + V + "\\       \\ " + V;
        // The bottom category has no threshold, hence 13 blanks there. Its peak, like the top
        // one's, is printed as a fixed 100%, so neither picture has a number field for it.
        l.bottomrow =
            base + blanks(13) + V + "(\\    \\)" + blanks(7) + V + "   low  " + V + "   low    " + V + "100%" + V;
        l.toprow = base + threshold + "(\\    \\) \\    \\" + V + rest + "100%" + V;
        l.middlerow = base + threshold + " \\    \\  \\    \\" + V + rest + "###%" + V;
        l.absentrow += blanks(13) + V + blanks(15) + V + blanks(8) + V + blanks(10) + V + blanks(4) + V;
        l.frame += "-------------x---------------x--------x----------x----x";
        l.structureframe += "-------------x--(Mean)-------x-(Modal)--(Median)-x----x";
    } else {
        if (l.thresholdcolumn) {
            addblock(l, {" ANDRICH", " Thresh.", " Measure"});
            l.middlerow += "\\      \\" + V;
            l.absentrow += blanks(8) + V;
            l.frame += "--------x";
            l.structureframe += "--------x";
        }
        l.bottomrow = l.toprow = l.middlerow;
    }

    if (c.diagnostic) {
        addblock(l, {" Obsd-Expd  Andrich", "Diagnostic  Thresh.", " Residual   Displac"});
        const std::string block = "\\        \\ \\      \\" + V;
        l.bottomrow += block;
        l.middlerow += block;
        l.toprow += block;
        l.absentrow += blanks(19) + V;
        l.frame += std::string(19, '-') + "x";
        l.structureframe += std::string(19, '-') + "x";
    } else {
        // These keep two text fields in the row, so the caller can pass residual and displacement
        // in both cases, here as empty texts.
        l.bottomrow += "&&";
        l.middlerow += "&&";
        l.toprow += "&&";
    }

    std::string* pictures[] = {&l.bottomrow, &l.middlerow, &l.toprow, &l.absentrow};
    const int w = c.labelwidth;
    if (w > 0) {
        // The blank plus a field of w columns makes w + 1, the width of the dashes and padded
        // names. At the smallest label width, 7, that is 8 columns, just enough for "Response".
        const std::string field = " \\" + blanks(w - 2) + "\\";
        const std::string names[3] = {"Response", "Category", "  Name"};
        const std::string dashes(static_cast<std::size_t>(w) + 1, '-');
        for (std::string* p : pictures) *p = c.labelsleft ? V + field + *p + "&" : "&" + *p + field + V;
        for (int i = 0; i < 3; ++i) {
            if (c.labelsleft)
                l.heading[i] = V + padded(names[i], w + 1) + l.heading[i];
            else
                l.heading[i] += padded(names[i], w + 1) + V;
        }
        for (std::string* f : {&l.frame, &l.structureframe}) *f = c.labelsleft ? "x" + dashes + *f : *f + dashes + "x";
    } else {
        // Filled rows thus begin and end with a text field in all layouts, and the side without
        // labels receives an empty text.
        for (std::string* p : pictures) *p = "&" + *p + "&";
    }
    return l;
}

}  // namespace kelvor
