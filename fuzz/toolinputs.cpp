// The companion programs' readers of outside input: kelinput's package
// formats, the workbook readers and kelform's keyword file.
#include <cstdlib>
#include <sstream>
#include <string>

#include "common/textutil.h"
#include "fuzz/entries.h"
#include "tools/converters/kelinput/kelinputstate.h"
#include "tools/converters/kelinput/startup.h"
#include "tools/kelform/controlvalues.h"
#include "tools/kelform/fields.h"
#include "tools/kelform/keywords.h"
#include "tools/kelform/loghost.h"
#include "tools/workbook/readworkbook.h"
#include "tools/workbook/workbook.h"

namespace kelvor::fuzz {

namespace {

// One kelinput conversion, unattended, of the input as a data file of
// `package`: its messages go to standard error, its output beside the work file.
int convert(const std::uint8_t* data, std::size_t size, const std::string& package, const std::string& name) {
    ::setenv("KELVOR_UNATTENDED", "1", 1);
    const std::string datafile = inputfile(data, size, name);
    const std::string request = package + "\r\n" + datafile + "\r\n\r\n1\r\n";
    const std::string work =
        inputfile(reinterpret_cast<const std::uint8_t*>(request.data()), request.size(), "work.txt");
    kelinput::KelinputState s;
    kelinput::Main(s, {work});
    return 0;
}

class QuietLog : public kelform::LogHost {
public:
    void appendline(const std::string&) override {}
    void appendtext(const std::string&) override {}
    void processevents() override {}
};

}  // namespace

int kelinputspss(const std::uint8_t* data, std::size_t size) { return convert(data, size, "SPSS", "data.sav"); }
int kelinputsas(const std::uint8_t* data, std::size_t size) { return convert(data, size, "SAS", "data.sas7bdat"); }
int kelinputstata(const std::uint8_t* data, std::size_t size) { return convert(data, size, "STATA", "data.dta"); }
int kelinputexcel(const std::uint8_t* data, std::size_t size) {
    // The same bytes as both kinds of workbook: the reader goes by the bytes.
    convert(data, size, "Excel", "data.xlsx");
    return convert(data, size, "Excel", "data.xls");
}

int workbookxlsx(const std::uint8_t* data, std::size_t size) {
    workbook::Workbook book;
    std::string error;
    workbook::readxlsx(inputfile(data, size, "book.xlsx"), book, &error);
    return 0;
}

int workbookxls(const std::uint8_t* data, std::size_t size) {
    workbook::Workbook book;
    std::string error;
    workbook::readxls(inputfile(data, size, "book.xls"), book, &error);
    return 0;
}

// The keyword file's lines as kelform reads them at parse time, up to the
// first line it refuses.
int kelformprogram(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    QuietLog log;
    kelform::KeywordFile file;
    kelform::ControlValues controlvalues = kelform::startcontrolvalues();
    std::string variablelist, raw, content;
    kelform::FieldList fields;
    int count = 0;
    for (;;) {
        kelform::nextkeyline(in, raw, content, controlvalues[kelform::kKeywordLine]);
        if (content.empty()) break;
        std::string line = content;
        if (!kelform::splitkeyline(count, line, fields, false).empty()) break;
        if (fields[0].empty() && count == 0) break;
        if (!kelform::handlekeyline(log, file, controlvalues, variablelist, asciiupper(fields[0]), fields, count, raw)
                 .empty())
            break;
    }
    return 0;
}

}  // namespace kelvor::fuzz
