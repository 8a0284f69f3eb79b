/*
 * Builds an .xlsx file from a workbook held in memory, with libxlsxwriter making the file. One
 * Writer serves the whole workbook: it turns model cells and charts into library calls and owns
 * the texts and structures the library points to, so it has to outlive the closing call that
 * produces the file. While charts are built, details for a later step are gathered in a
 * ChartPatch, which patchcharts applies to the file once it is closed. The first failure ends the
 * walk over the sheets and becomes the caller's error text.
 */
#include "tools/workbook/xlsxwrite.h"

#include <cerrno>
#include <cmath>
#include <deque>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <xlsxwriter.h>

#include "tools/workbook/chartpatch.h"
#include "tools/workbook/workbook.h"

namespace kelvor::workbook {

// LXW_VERSION is fixed when this is compiled, so the text names the library version built against,
// not one found at run time.
std::string writerversion() { return std::string("libxlsxwriter ") + LXW_VERSION; }

namespace {

// What a spreadsheet program can read back: XML 1.0 has no control
// characters but tab, line feed and carriage return, so each other one
// becomes a blank, in cells, titles, labels and names.
std::string xmltext(const std::string& text) {
    std::string out = text;
    // The cast matters for UTF-8: where char is signed, byte 0xC3 is -61 and would count as below
    // 0x20 without it. One byte replaces one byte, so the length stays the same.
    for (char& c : out)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) c = ' ';
    return out;
}

// The library prints its own line on standard error when it cannot write
// the file, naming the temporary file; the caller reports the user's file
// instead, so standard error is kept quiet while the file is written. The
// errno of the failure is kept for the caller.
class QuietStandardError {
public:
    // Yields -1 when standard error is already closed; nothing is then redirected or restored.
    QuietStandardError() : saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved, as it could not be brought back
        // otherwise.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        // Descriptor 2 now refers to /dev/null on its own, so this one is no longer needed.
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        // Read first, because dup2 and close below may overwrite it.
        const int error = errno;
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
        errno = error;
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

// The guard is destroyed after the return value is computed, so the whole of workbook_close runs
// quietly. The library frees the workbook here, so neither it nor its sheets, charts and formats
// may be used afterwards.
lxw_error closeworkbook(lxw_workbook* out) {
    const QuietStandardError quiet;
    return workbook_close(out);
}

// A number that is not finite has no cell value: it is written as its text.
std::string nonfinitetext(double v) { return std::isnan(v) ? "NaN" : v > 0 ? "INF" : "-INF"; }

class Writer {
public:
    Writer(lxw_workbook* book) : book_(book) {}

    // Gives one shared format for each distinct number format code: a thousand cells with "0.00"
    // use a single lxw_format. An empty code gives null, which the library takes as its default
    // format.
    lxw_format* format(const std::string& code) {
        if (code.empty()) return nullptr;
        auto it = formats_.find(code);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(book_);
        format_set_num_format(f, code.c_str());
        formats_[code] = f;
        return f;
    }

    // Row and column count from zero, as in the library. The cleaned texts are temporaries that
    // end with each call, which is enough because the library copies cell strings and formulas.
    lxw_error cell(lxw_worksheet* ws, int r, int c, const Cell& cell) {
        lxw_row_t row = static_cast<lxw_row_t>(r);
        lxw_col_t col = static_cast<lxw_col_t>(c);
        lxw_format* f = format(cell.numberformat);
        switch (cell.kind) {
            // Nothing is written for a blank, not even its number format.
            case CellKind::blank: return LXW_NO_ERROR;
            case CellKind::number:
                if (!std::isfinite(cell.number))
                    return worksheet_write_string(ws, row, col, nonfinitetext(cell.number).c_str(), f);
                return worksheet_write_number(ws, row, col, cell.number, f);
            case CellKind::text: return worksheet_write_string(ws, row, col, xmltext(cell.text).c_str(), f);
            case CellKind::formula:
                // The result is stored beside the formula, so a program that does not recalculate
                // has something to show. The kind of result decides which call is used.
                if (cell.cachedtext)
                    return worksheet_write_formula_str(ws, row, col, xmltext(cell.formula).c_str(), f,
                                                       xmltext(cell.text).c_str());
                // A cached number that is not finite is stored as 0, unlike a plain number cell,
                // which falls back to text.
                return worksheet_write_formula_num(ws, row, col, xmltext(cell.formula).c_str(), f,
                                                   std::isfinite(cell.number) ? cell.number : 0);
        }
        return LXW_NO_ERROR;
    }

    // Builds the chart of a chart sheet; "" or the reason it cannot be.
    std::string chart(lxw_chartsheet* sheet, const Sheet& source, const Workbook& book, ChartPatch& patch);

private:
    lxw_workbook* book_;
    // The formats belong to the library's workbook; the map only finds them again by code.
    std::map<std::string, lxw_format*> formats_;
    // Texts and structures that libxlsxwriter points to until the file is closed.
    std::deque<std::string> texts_;
    // A deque does not move its elements when it grows at the end, so addresses handed out earlier
    // stay good. A vector of these would leave them dangling.
    std::deque<lxw_chart_font> fonts_;
    std::deque<lxw_chart_line> lines_;
    std::deque<lxw_chart_fill> fills_;
    // Each inner vector gets its full size when it is made and must not grow later, since
    // labelpointers_ holds the addresses of its elements.
    std::deque<std::vector<lxw_chart_data_label>> labels_;
    std::deque<std::vector<lxw_chart_data_label*>> labelpointers_;

    // Stores a cleaned copy that lives as long as the Writer. The result is not const because the
    // library's structures and calls take plain char pointers.
    char* keep(const std::string& text) {
        texts_.push_back(xmltext(text));
        return texts_.back().data();
    }
    lxw_chart_font* font(double size, bool bold, bool italic, int rotation) {
        lxw_chart_font f{};
        f.name = keep("Arial");
        f.size = size;
        f.bold = bold ? 1 : 0;
        f.italic = italic ? 1 : 0;
        f.rotation = rotation;
        fonts_.push_back(f);
        return &fonts_.back();
    }
    // With none set the line is not drawn, and callers pass zeros for the rest.
    lxw_chart_line* line(int colour, bool none, double weight, bool dotted) {
        lxw_chart_line l{};
        l.none = none ? 1 : 0;
        l.color = colourvalue(colour);
        l.width = static_cast<float>(weight);
        l.dash_type = dotted ? LXW_CHART_LINE_DASH_ROUND_DOT : LXW_CHART_LINE_DASH_SOLID;
        lines_.push_back(l);
        return &lines_.back();
    }
    lxw_chart_fill* fill(int colour) {
        lxw_chart_fill f{};
        f.color = colourvalue(colour);
        fills_.push_back(f);
        return &fills_.back();
    }
    // Converts a palette index to the library's RGB number: the text "FF0000" becomes 0xFF0000. An
    // index without a colour gives the unset value, and "000000" gives the library's own constant
    // for black.
    static lxw_color_t colourvalue(int index) {
        std::string hex = palettecolour(index);
        if (hex.empty()) return LXW_COLOR_UNSET;
        lxw_color_t value = static_cast<lxw_color_t>(std::stoul(hex, nullptr, 16));
        return value == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : value;  // 0 would mean "unset"
    }
    void axis(lxw_chart_axis* a, const Axis& model, bool xaxis);
    bool series(lxw_chart* chart, const Series& model, ChartType type);
};

// An axis limit or unit a spreadsheet takes: a finite number within the
// range of its cells' numbers. Any other is left automatic, since a file
// with "INF" there is refused.
static bool chartnumber(double value) {
    // This lies below the largest double, about 1.8E+308, so 1E+308 is finite and still turned
    // down.
    constexpr double kLargestCellNumber = 9.99999999999999E+307;
    return std::isfinite(value) && std::fabs(value) <= kLargestCellNumber;
}

void Writer::axis(lxw_chart_axis* a, const Axis& m, bool xaxis) {
    // Gridlines are separate from the axis and would still be drawn, so both kinds are switched
    // off too. Nothing else of the model is applied to a hidden axis.
    if (m.hidden) {
        chart_axis_off(a);
        chart_axis_major_gridlines_set_visible(a, 0);
        chart_axis_minor_gridlines_set_visible(a, 0);
        return;
    }
    if (!m.title.empty()) {
        chart_axis_set_name(a, keep(m.title));
        // Without a size of its own, the title gets 14 on the x axis and 16 on the y axis.
        const double size = m.titlesize > 0 ? m.titlesize : xaxis ? 14 : 16;
        // The library's rotation runs the other way from the model's angle: 90 is passed as -90.
        // The same holds for axis labels and point labels.
        chart_axis_set_name_font(a, font(size, true, false, m.titleangle == 0 ? 0 : -m.titleangle));
    }
    if (m.hasmin && chartnumber(m.min)) chart_axis_set_min(a, m.min);
    if (m.hasmax && chartnumber(m.max)) chart_axis_set_max(a, m.max);
    if (m.reverse) chart_axis_set_reverse(a);
    if (m.logarithmic) chart_axis_set_log_base(a, 10);
    // A unit of zero or less means automatic. Units are passed on for linear axes only.
    if (m.majorunit > 0 && chartnumber(m.majorunit) && !m.logarithmic) chart_axis_set_major_unit(a, m.majorunit);
    if (m.minorunit > 0 && chartnumber(m.minorunit) && !m.logarithmic) chart_axis_set_minor_unit(a, m.minorunit);
    if (m.labelangle != 0) chart_axis_set_num_font(a, font(10, false, false, -m.labelangle));
    if (!m.labels) chart_axis_set_label_position(a, LXW_CHART_AXIS_LABEL_POSITION_NONE);
    // Set in both cases, because the library's default differs between the x and the y axis.
    chart_axis_major_gridlines_set_visible(a, m.gridlines ? 1 : 0);
    chart_axis_minor_gridlines_set_visible(a, 0);
    // There are three outcomes: no line, a thin line of its own colour or dots, or, for a plain
    // line with colour 0, no call at all, which keeps the library's default.
    if (!m.line)
        chart_axis_set_line(a, line(0, true, 0, false));
    else if (m.linecolour != 0 || m.dotted)
        chart_axis_set_line(a, line(m.linecolour, false, 0.25, m.dotted));
    if (m.crosses == Crossing::minimum) chart_axis_set_crossing_min(a);
    if (m.crosses == Crossing::maximum) chart_axis_set_crossing_max(a);
}

// Adds one series to the chart and returns false only when the library does not create it. The
// caller has already passed over series with empty or backward values. Settings left at zero or
// automatic mostly result in no call, so the library's default stands.
bool Writer::series(lxw_chart* chart, const Series& m, ChartType type) {
    // Series that share the first series' categories name none of their own.
    char* categories = m.categories.empty() ? nullptr : keep("=" + absolute(m.categories));
    // The leading "=" marks a cell reference; a series name is taken as literal text without it.
    lxw_chart_series* s = chart_add_series(chart, categories, keep("=" + absolute(m.values)));
    if (s == nullptr) return false;
    // A reference to a name cell wins over a literal name.
    if (!m.nameref.empty())
        chart_series_set_name(s, keep("=" + absolute(m.nameref)));
    else if (!m.name.empty())
        chart_series_set_name(s, keep(m.name));
    if (m.marker == Marker::none) chart_series_set_marker_type(s, LXW_CHART_MARKER_NONE);
    if (m.marker == Marker::plus) chart_series_set_marker_type(s, LXW_CHART_MARKER_PLUS);
    if (m.marker == Marker::automatic && type == ChartType::line)
        chart_series_set_marker_type(s, LXW_CHART_MARKER_AUTOMATIC);
    if (m.markersize > 0) chart_series_set_marker_size(s, static_cast<uint8_t>(m.markersize));
    if (m.markercolour != 0) chart_series_set_marker_line(s, line(m.markercolour, false, 0.75, false));
    if (m.line == Line::none) chart_series_set_line(s, line(0, true, 0, false));
    if (m.line == Line::solid || m.line == Line::dotted || m.linecolour != 0)
        chart_series_set_line(s, line(m.linecolour, false, m.lineweight, m.line == Line::dotted));
    if (m.fillcolour != 0) chart_series_set_fill(s, fill(m.fillcolour));
    if (m.smooth) chart_series_set_smooth(s, 1);
    if (!m.labels.empty()) {
        // All labels are made at once, so the addresses taken in the loop below stay valid.
        labels_.emplace_back(m.labels.size());
        std::vector<lxw_chart_data_label>& points = labels_.back();
        // Each point's label text carries the font and angle itself: a text of
        // its own would otherwise stand upright whatever the series' labels say.
        lxw_chart_font* labelfont = font(10, m.labelbold, m.labelitalic, -m.labelangle);
        labelpointers_.emplace_back();
        std::vector<lxw_chart_data_label*>& pointers = labelpointers_.back();
        // Labels match points by position, so an empty one is hidden, not skipped: with "a", ""
        // and "c", the "c" stays on the third point.
        for (std::size_t i = 0; i < m.labels.size(); ++i) {
            points[i] = lxw_chart_data_label{};
            if (m.labels[i].empty()) {
                points[i].hide = 1;
            } else {
                // A leading "=" would be read as a reference; a text label
                // keeps it behind a zero-width space.
                std::string text = m.labels[i][0] == '=' ? "\xE2\x80\x8B" + m.labels[i] : m.labels[i];
                points[i].value = keep(text);
                points[i].font = labelfont;
            }
            pointers.push_back(&points[i]);
        }
        // The library counts labels up to a null pointer, so three labels need four entries.
        pointers.push_back(nullptr);
        // The address is taken only after the last push_back, which may have moved the array.
        chart_series_set_labels_custom(s, pointers.data());
        switch (m.labelplace) {
            case LabelPlace::automatic: break;
            case LabelPlace::centre: chart_series_set_labels_position(s, LXW_CHART_LABEL_POSITION_CENTER); break;
            case LabelPlace::right: chart_series_set_labels_position(s, LXW_CHART_LABEL_POSITION_RIGHT); break;
            case LabelPlace::above: chart_series_set_labels_position(s, LXW_CHART_LABEL_POSITION_ABOVE); break;
        }
        chart_series_set_labels_font(s, labelfont);
    }
    if (m.trendline.present) {
        // Order 2 or more gives a polynomial of that order; anything lower gives a straight line,
        // for which the value is not used.
        if (m.trendline.order >= 2)
            chart_series_set_trendline(s, LXW_CHART_TRENDLINE_TYPE_POLY, static_cast<double>(m.trendline.order));
        else
            chart_series_set_trendline(s, LXW_CHART_TRENDLINE_TYPE_LINEAR, 0);
        if (!m.trendline.name.empty()) chart_series_set_trendline_name(s, keep(m.trendline.name));
        if (m.trendline.colour != 0) chart_series_set_trendline_line(s, line(m.trendline.colour, false, 1.5, false));
    }
    return true;
}

// Returns an empty string on success. The chart's patch entry is added at the very end, so a chart
// that fails leaves none behind.
std::string Writer::chart(lxw_chartsheet* sheet, const Sheet& source, const Workbook& book, ChartPatch& patch) {
    if (!source.chart) return "The chart sheet " + source.name + " holds no chart";
    const Chart& m = *source.chart;
    // A bubble chart is also created as a scatter chart; patched.bubble below carries the
    // difference to the patch step.
    uint8_t type = m.type == ChartType::line ? LXW_CHART_LINE : LXW_CHART_SCATTER;
    lxw_chart* chart = workbook_add_chart(book_, type);
    if (chart == nullptr) return "The chart of " + source.name + " could not be made";
    // Series whose ranges end above their start hold no points; the writer
    // needs one series, so a chart without any gets an invisible one on an
    // empty cell.
    PatchedChart patched;
    patched.bubble = m.type == ChartType::bubble;
    patched.legendborder = m.legend && m.legendborder;
    for (const Series& s : m.series) {
        // A series passed over here adds nothing to the lists below either. They therefore keep
        // one entry for each series added to the chart, in the same order: if the second of three
        // is dropped, the third has index 1 everywhere. Missing bubble sizes or error bars are
        // recorded as empty strings to hold their place.
        if (s.values.empty() || s.values.backwards()) continue;
        if (!series(chart, s, m.type)) return source.name + ": a series was refused";
        patched.valuerefs.push_back(absolute(s.values));
        patched.bubblesizes.push_back(s.bubblesizes.empty() || s.bubblesizes.backwards() ? std::string()
                                                                                         : absolute(s.bubblesizes));
        patched.errorbars.push_back(s.errorbars.present ? absolute(s.errorbars.amounts) : std::string());
        patched.errorsalongx.push_back(s.errorbars.alongx);
    }
    if (patched.valuerefs.empty()) {
        Series blank;
        // There is a first sheet, because writexlsx turns down a workbook without any.
        const Sheet& first = book.sheets.front();
        // The column is one past the used ones: with 3 used columns it is 4.
        blank.values = Reference{first.name, 1, first.usedcolumns() + 1, 1, first.usedcolumns() + 1};
        blank.categories = blank.values;
        blank.marker = Marker::none;
        blank.line = Line::none;
        if (!series(chart, blank, m.type)) return source.name + ": a series was refused";
        patched.bubble = false;
    }
    if (m.title.empty()) {
        // Switched off explicitly, since a spreadsheet program may otherwise show the name of a
        // single series as the title.
        chart_title_off(chart);
    } else {
        chart_title_set_name(chart, keep(m.title));
        chart_title_set_name_font(chart, font(14, true, false, 0));
    }
    // The library shows a legend unless told not to.
    if (!m.legend) chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    axis(chart->x_axis, m.x, true);
    axis(chart->y_axis, m.y, false);
    if (m.plotareafill != 0) chart_plotarea_set_fill(chart, fill(m.plotareafill));
    if (m.plotborder != 0) chart_plotarea_set_line(chart, line(m.plotborder, false, 0.75, false));
    lxw_error e = chartsheet_set_chart(sheet, chart);
    if (e != LXW_NO_ERROR) return source.name + ": " + lxw_strerror(e);
    if (patched.needed()) patch.charts.push_back(patched);
    return "";
}

}  // namespace

// The order is fixed: create, fill, close, then patch. Once the library's workbook exists, each
// way out passes through closeworkbook, which also frees it.
bool writexlsx(const Workbook& book, const std::string& path, std::string* error) {
    // Returns false so that a caller can report and leave in one statement; the error pointer may
    // be null.
    auto fail = [&](const std::string& what) {
        if (error != nullptr) *error = what;
        return false;
    };
    if (book.sheets.empty()) return fail("The workbook has no sheet");
    lxw_workbook_options options{};
    // Lets the zip container hold parts larger than 4 GB.
    options.use_zip64 = 1;
    lxw_workbook* out = workbook_new_opt(path.c_str(), &options);
    if (out == nullptr) return fail("The workbook could not be started");
    // Declared at function level so that it is still alive when closeworkbook reads the texts and
    // structures it keeps.
    Writer writer(out);
    ChartPatch patch;
    std::string failure;
    for (const Sheet& sheet : book.sheets) {
        if (sheet.kind == SheetKind::chart) {
            // The library returns null for a name it does not accept, such as a duplicate or one
            // longer than 31 characters.
            lxw_chartsheet* cs = workbook_add_chartsheet(out, xmltext(sheet.name).c_str());
            failure =
                cs == nullptr ? "The sheet name " + sheet.name + " was refused" : writer.chart(cs, sheet, book, patch);
            if (!failure.empty()) break;
            continue;
        }
        lxw_worksheet* ws = workbook_add_worksheet(out, xmltext(sheet.name).c_str());
        if (ws == nullptr) {
            failure = "The sheet name " + sheet.name + " was refused";
            break;
        }
        // The break below leaves only the column loop, so the row loop tests failure as well.
        for (std::size_t r = 0; r < sheet.rows.size() && failure.empty(); ++r)
            for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
                lxw_error e = writer.cell(ws, static_cast<int>(r), static_cast<int>(c), sheet.rows[r][c]);
                if (e != LXW_NO_ERROR) {
                    // Positions are reported counting from one: indexes 0 and 2 read as "Row 1,
                    // column 3".
                    failure =
                        "Row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": " + lxw_strerror(e);
                    break;
                }
            }
        if (!failure.empty()) break;
    }
    if (!failure.empty()) {
        // Closing writes the file; a failed workbook is written and then left
        // to the caller, who writes to a temporary name and discards it.
        closeworkbook(out);
        return fail(failure);
    }
    lxw_error closed = closeworkbook(out);
    if (closed != LXW_NO_ERROR) return fail(lxw_strerror(closed));
    // The patch works on the finished file, so it must follow the close. The failure text is still
    // empty here and is reused for the reason patchcharts gives.
    if (!patch.charts.empty() && !patchcharts(path, patch, &failure)) return fail(failure);
    return true;
}

}  // namespace kelvor::workbook
