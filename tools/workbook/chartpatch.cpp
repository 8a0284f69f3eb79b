/*
 * Adds custom error bars, bubble charts and legend borders to the chart parts of a workbook
 * already on disk, which is a zip archive. patchcharts walks the archive, plots pairs a part with
 * a requested chart by its value references, patchchartxml edits the XML as plain text through
 * patchseries, and zip_close writes the changed parts back. The searches rely on the exact
 * spelling of tags with the c: prefix, and a missing anchor makes the patch fail. Either every
 * requested chart is found and patched or the changes are discarded.
 */
#include "tools/workbook/chartpatch.h"

#include <zip.h>

namespace kelvor::workbook {

// Error-bar references that are all empty ask for nothing, so such a chart needs patching only for
// bubbles or a legend border.
bool PatchedChart::needed() const {
    if (bubble || legendborder) return true;
    for (const std::string& e : errorbars)
        if (!e.empty()) return true;
    return false;
}

namespace {

std::string numref(const std::string& ref) { return "<c:numRef><c:f>" + ref + "</c:f></c:numRef>"; }

// Works one source character at a time, so the ampersand of an entity just written is not escaped
// again.
std::string xmltext(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '\'')
            out += "&apos;";
        else
            out += c;
    }
    return out;
}

// Removes the first element `name` (empty or with content) from `xml`.
void removeelement(std::string& xml, const std::string& name) {
    std::size_t at = xml.find("<" + name);
    while (at != std::string::npos) {
        // The character after the name must end it; otherwise a search for c:marker would also
        // stop at a longer name such as c:markerSize.
        char after = xml[at + name.size() + 1];
        if (after == ' ' || after == '>' || after == '/') break;
        at = xml.find("<" + name, at + 1);
    }
    if (at == std::string::npos) return;
    std::size_t close = xml.find('>', at);
    if (close == std::string::npos) return;
    if (xml[close - 1] == '/') {
        xml.erase(at, close + 1 - at);
        return;
    }
    // The first end tag of that name closes the element, so it must not contain another element of
    // the same name.
    std::size_t end = xml.find("</" + name + ">", close);
    if (end == std::string::npos) return;
    xml.erase(at, end + name.size() + 3 - at);
}

// `ser` is one series without its end tag, and i indexes the chart's per-series lists. After false
// it may be partly edited, and the caller gives up the whole patch.
bool patchseries(std::string& ser, const PatchedChart& chart, std::size_t i) {
    if (!chart.errorbars[i].empty()) {
        // The chart schema fixes the order of child elements, and error bars belong directly
        // before the x values. Plus and minus use the same cells.
        std::size_t at = ser.find("<c:xVal>");
        if (at == std::string::npos) return false;
        const std::string ref = numref(xmltext(chart.errorbars[i]));
        ser.insert(at, std::string("<c:errBars><c:errDir val=\"") + (chart.errorsalongx[i] ? "x" : "y") +
                           "\"/><c:errBarType val=\"both\"/><c:errValType val=\"cust\"/>"
                           "<c:noEndCap val=\"0\"/><c:plus>" +
                           ref + "</c:plus><c:minus>" + ref + "</c:minus></c:errBars>");
    }
    if (chart.bubble) {
        // Marker and smooth exist in a scatter series but not in a bubble series, so they have to
        // go before the group is renamed.
        removeelement(ser, "c:marker");
        removeelement(ser, "c:smooth");
        // invertIfNegative follows the series' own tx and spPr.
        std::size_t at = ser.find("<c:order");
        if (at == std::string::npos) return false;
        at = ser.find('>', at) + 1;
        // The optional name and shape properties are stepped over in schema order; 7 and 9 are the
        // lengths of their end tags.
        if (ser.compare(at, 6, "<c:tx>") == 0) at = ser.find("</c:tx>", at) + 7;
        if (ser.compare(at, 8, "<c:spPr>") == 0) at = ser.find("</c:spPr>", at) + 9;
        ser.insert(at, "<c:invertIfNegative val=\"1\"/>");
        std::size_t y = ser.find("</c:yVal>");
        if (y == std::string::npos) return false;
        std::string sizes = chart.bubblesizes[i].empty()
                                ? std::string()
                                : "<c:bubbleSize>" + numref(xmltext(chart.bubblesizes[i])) + "</c:bubbleSize>";
        // Sizes go right behind the y values, whose end tag is 9 characters long. Without a size
        // reference only the bubble3D element is added.
        ser.insert(y + 9, sizes + "<c:bubble3D val=\"0\"/>");
    }
    return true;
}

}  // namespace

bool patchchartxml(std::string& xml, const PatchedChart& chart) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < chart.valuerefs.size(); ++i) {
        std::size_t start = xml.find("<c:ser>", pos);
        if (start == std::string::npos) return false;
        std::size_t end = xml.find("</c:ser>", start);
        if (end == std::string::npos) return false;
        std::string ser = xml.substr(start, end - start);
        if (!patchseries(ser, chart, i)) return false;
        xml.replace(start, end - start, ser);
        // Continues behind the edited series and its 8-character end tag: a start of 1000 and a
        // new length of 500 give 1508, whatever the old length was. Using the old end could land
        // inside the same series.
        pos = start + ser.size() + 8;
    }
    if (chart.bubble) {
        std::size_t open = xml.find("<c:scatterChart>");
        std::size_t close = xml.find("</c:scatterChart>");
        if (open == std::string::npos || close == std::string::npos) return false;
        std::string body = xml.substr(open + 16, close - open - 16);
        // Removed first because it stands ahead of varyColors, which the test at position 0 below
        // expects at the very start.
        removeelement(body, "c:scatterStyle");
        std::size_t axis = body.find("<c:axId");
        if (axis == std::string::npos) return false;
        // The bubble settings must come after the series and before the axis ids.
        body.insert(axis,
                    "<c:bubbleScale val=\"100\"/><c:showNegBubbles val=\"1\"/>"
                    "<c:sizeRepresents val=\"w\"/>");
        if (body.compare(0, 14, "<c:varyColors ") != 0) body.insert(0, "<c:varyColors val=\"0\"/>");
        // Only the chart group is replaced, including its 16- and 17-character tags; the axes
        // defined outside it stay as they are.
        xml.replace(open, close + 17 - open, "<c:bubbleChart>" + body + "</c:bubbleChart>");
    }
    if (chart.legendborder) {
        std::size_t legend = xml.find("<c:legend>");
        std::size_t end = xml.find("</c:legend>", legend);
        if (legend == std::string::npos || end == std::string::npos) return false;
        // Shape properties precede text properties in a legend. A txPr found beyond the legend's
        // end belongs to another element, so the border then goes just before the end tag.
        std::size_t at = xml.find("<c:txPr>", legend);
        if (at == std::string::npos || at > end) at = end;
        xml.insert(at,
                   "<c:spPr><a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/>"
                   "</a:solidFill></a:ln></c:spPr>");
    }
    return true;
}

namespace {

// Does this chart part plot exactly these value references, in order?
bool plots(const std::string& xml, const PatchedChart& chart) {
    std::size_t pos = 0;
    for (const std::string& ref : chart.valuerefs) {
        std::size_t ser = xml.find("<c:ser>", pos);
        if (ser == std::string::npos) return false;
        std::size_t end = xml.find("</c:ser>", ser);
        std::size_t values = xml.find("<c:yVal>", ser);
        // Scatter series keep their values in yVal, other kinds in val. A hit beyond `end` belongs
        // to a later series; npos, being the largest value, fails the same test.
        if (values == std::string::npos || values > end) values = xml.find("<c:val>", ser);
        if (values == std::string::npos || values > end) return false;
        std::size_t f = xml.find("<c:f>", values);
        if (f == std::string::npos || f > end) return false;
        std::size_t fe = xml.find("</c:f>", f);
        // The part holds escaped text, so the reference is escaped too. This includes the
        // apostrophes round a quoted sheet name.
        if (xml.substr(f + 5, fe - f - 5) != xmltext(ref)) return false;
        pos = end;
    }
    // A further series means another chart, even when the first ones agree.
    return xml.find("<c:ser>", pos) == std::string::npos;
}

}  // namespace

bool patchcharts(const std::string& path, const ChartPatch& patch, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error != nullptr) *error = what;
        return false;
    };
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), 0, &code);
    if (zip == nullptr) return fail("The written workbook could not be reopened");
    std::vector<bool> done(patch.charts.size(), false);
    std::vector<std::string> keep;  // buffers that libzip reads at close
    // At most one buffer is added per entry, so this reserve rules out reallocation. Moving a
    // short string could change its data address, which libzip still holds.
    keep.reserve(static_cast<std::size_t>(zip_get_num_entries(zip, 0)));
    bool ok = true;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0) && ok; ++i) {
        const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr || std::string(name).rfind("xl/charts/chart", 0) != 0) continue;
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            ok = false;
            break;
        }
        zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (f == nullptr) {
            ok = false;
            break;
        }
        std::string xml(static_cast<std::size_t>(st.size), '\0');
        zip_int64_t got = zip_fread(f, xml.data(), st.size);
        zip_fclose(f);
        if (got != static_cast<zip_int64_t>(st.size)) {
            ok = false;
            break;
        }
        for (std::size_t k = 0; k < patch.charts.size(); ++k) {
            // Each chart is used once, so two charts with equal references take the first and
            // second matching parts in archive order.
            if (done[k] || !plots(xml, patch.charts[k])) continue;
            if (!patchchartxml(xml, patch.charts[k])) {
                ok = false;
                break;
            }
            keep.push_back(std::move(xml));
            zip_source_t* src = zip_source_buffer(zip, keep.back().data(), keep.back().size(), 0);
            if (src == nullptr || zip_file_replace(zip, static_cast<zip_uint64_t>(i), src, 0) != 0) {
                // A successful replace hands the source to libzip; only after a failure is it
                // still ours to free.
                if (src != nullptr) zip_source_free(src);
                ok = false;
            }
            done[k] = true;
            break;
        }
    }
    // A requested chart that matched no part fails the whole call.
    for (bool d : done) ok = ok && d;
    if (!ok) {
        // Discarding closes the archive without writing, which leaves the workbook on disk as it
        // was.
        zip_discard(zip);
        return fail("The chart parts of the workbook could not be completed");
    }
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open, so its message is read before zip_discard
        // frees it.
        std::string what = zip_strerror(zip);
        zip_discard(zip);
        return fail("The workbook could not be completed: " + what);
    }
    return true;
}

}  // namespace kelvor::workbook
