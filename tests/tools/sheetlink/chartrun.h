#pragma once
// Runs a chart code on a small input file and reads the workbook it hands
// over back: the cells through our reader, the chart sheets' chart parts
// (in sheet order) as XML unzipped with libzip.
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>
#include <zip.h>

#include "tests/support/scratch.h"
#include "tests/tools/sheetlink/recordinghost.h"
#include "tools/sheetlink/commandline.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"

namespace kelvor::test {

struct ChartPart {
    std::string sheet, xml;
};

inline std::string zippart(zip_t* zip, const std::string& name) {
    zip_stat_t st;
    if (zip_stat(zip, name.c_str(), 0, &st) != 0) return "";
    zip_file_t* f = zip_fopen(zip, name.c_str(), 0);
    if (f == nullptr) return "";
    std::string text(static_cast<std::size_t>(st.size), '\0');
    zip_fread(f, text.data(), st.size);
    zip_fclose(f);
    return text;
}

// The first Target of a relationships part.
inline std::string reltarget(const std::string& rels, const std::string& id = "") {
    std::regex rel(id.empty() ? std::string("Target=\"([^\"]*)\"")
                              : "<Relationship [^>]*Id=\"" + id + "\"[^>]*Target=\"([^\"]*)\"");
    std::smatch m;
    if (std::regex_search(rels, m, rel)) return m[1];
    // Attributes in the other order.
    std::regex other("<Relationship [^>]*Target=\"([^\"]*)\"[^>]*Id=\"" + id + "\"");
    return std::regex_search(rels, m, other) ? std::string(m[1]) : std::string();
}

inline std::string basename(const std::string& path) { return path.substr(path.rfind('/') + 1); }

inline std::vector<ChartPart> chartparts(const std::string& path) {
    std::vector<ChartPart> parts;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
    if (zip == nullptr) return parts;
    const std::string book = zippart(zip, "xl/workbook.xml");
    const std::string bookrels = zippart(zip, "xl/_rels/workbook.xml.rels");
    std::regex sheet("<sheet name=\"([^\"]*)\" sheetId=\"[0-9]+\" r:id=\"(rId[0-9]+)\"/>");
    for (auto it = std::sregex_iterator(book.begin(), book.end(), sheet); it != std::sregex_iterator(); ++it) {
        const std::string target = reltarget(bookrels, (*it)[2]);
        if (target.find("chartsheets/") == std::string::npos) continue;
        const std::string name = basename(target);
        const std::string drawing = basename(reltarget(zippart(zip, "xl/chartsheets/_rels/" + name + ".rels")));
        const std::string chart = basename(reltarget(zippart(zip, "xl/drawings/_rels/" + drawing + ".rels")));
        parts.push_back({(*it)[1], zippart(zip, "xl/charts/" + chart)});
    }
    zip_discard(zip);
    return parts;
}

// The texts of every <tag>...</tag> in `xml`, in order.
inline std::vector<std::string> elements(const std::string& xml, const std::string& tag) {
    std::vector<std::string> found;
    std::size_t at = 0;
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    while ((at = xml.find(open, at)) != std::string::npos) {
        std::size_t end = xml.find(close, at);
        if (end == std::string::npos) break;
        found.push_back(xml.substr(at + open.size(), end - at - open.size()));
        at = end;
    }
    return found;
}

// The series of a chart part.
inline std::vector<std::string> series(const std::string& xml) { return elements(xml, "c:ser"); }

// The reference inside the series' element `tag` (c:cat, c:val, c:xVal ...).
inline std::string seriesref(const std::string& ser, const std::string& tag) {
    std::vector<std::string> e = elements(ser, tag);
    if (e.empty()) return "";
    std::vector<std::string> f = elements(e[0], "c:f");
    return f.empty() ? "" : f[0];
}

class ChartRun : public ScratchFolderTest {
protected:
    RecordingHost host;
    workbook::Workbook book;
    std::vector<ChartPart> charts;
    std::string saved;

    // Writes `text` as the input file, runs the code and variant and reads
    // the handed-over workbook back; false when nothing was handed over.
    bool run(int code, int variant, const std::string& text, const std::string& name = "input.txt") {
        const std::string input = dir + "/" + name;
        writefile(input, text);
        auto state = freshstate(dir + "/data");
        sheetlink::runarguments({std::to_string(code), std::to_string(variant), input}, state, host);
        if (host.opened.size() != 1) return false;
        saved = host.opened[0];
        std::string error;
        EXPECT_TRUE(workbook::readworkbook(saved, book, &error)) << error;
        charts = chartparts(saved);
        return true;
    }
    const workbook::Sheet& sheet() const { return book.sheets.at(0); }
    // A cell of the worksheet, row and column from 1.
    workbook::Cell cell(int row, int col) const {
        const workbook::Cell* c = sheet().cell(row - 1, col - 1);
        return c == nullptr ? workbook::Cell{} : *c;
    }
    std::vector<std::string> sheetnames() const {
        std::vector<std::string> names;
        for (const auto& s : book.sheets) names.push_back(s.name);
        return names;
    }
};

}  // namespace kelvor::test
