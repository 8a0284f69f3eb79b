// kelinput's readers of the statistics packages' data files, one
// conversion of each input, unattended.
#include <cstdlib>
#include <string>

#include "fuzz/entries.h"
#include "tools/converters/kelinput/kelinputstate.h"
#include "tools/converters/kelinput/startup.h"

namespace kelvor::fuzz {

namespace {

// The input as a data file of `package`: its messages go to standard error,
// its output beside the work file.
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

}  // namespace

int kelinputspss(const std::uint8_t* data, std::size_t size) { return convert(data, size, "SPSS", "data.sav"); }
int kelinputsas(const std::uint8_t* data, std::size_t size) { return convert(data, size, "SAS", "data.sas7bdat"); }
int kelinputstata(const std::uint8_t* data, std::size_t size) { return convert(data, size, "STATA", "data.dta"); }
int kelinputexcel(const std::uint8_t* data, std::size_t size) {
    // The same bytes as both kinds of workbook: the reader goes by the bytes.
    convert(data, size, "Excel", "data.xlsx");
    return convert(data, size, "Excel", "data.xls");
}

}  // namespace kelvor::fuzz
