#include "common/filekind.h"

#include <fstream>

namespace kelvor {

namespace {

bool startswith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

}  // namespace

std::string filekindof(std::string_view head) {
    using namespace std::string_view_literals;
    if (startswith(head, "$FL2") || startswith(head, "$FL3")) return "an SPSS data file (.sav)";
    // Versions 5 and 8 of the transport format: "LIBRARY" and "LIBV8".
    if (startswith(head, "HEADER RECORD*******LIB")) return "a SAS transport file (.xpt)";
    if (head.size() >= 32 &&
        head.substr(12, 20) == "\xC2\xEA\x81\x60\xB3\x14\x11\xCF\xBD\x92\x08\x00\x09\xC7\x31\x8C\x18\x1F\x10\x11"sv)
        return "a SAS data set (.sas7bdat)";
    if (startswith(head, "<stata_dta>")) return "a Stata data file (.dta)";
    if (startswith(head, "PK\x03\x04"sv)) return "a zip archive, such as an .xlsx workbook";
    if (startswith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv)) return "a compound document, such as an .xls workbook";
    if (startswith(head, "RDX2\n") || startswith(head, "RDX3\n")) return "an R workspace (.rda)";
    if (startswith(head, "X\n\0\0\0"sv)) return "an R object file (.rds)";
    if (startswith(head, "\x1F\x8B"sv) || startswith(head, "BZh") || startswith(head, "\xFD\x37zXZ"sv))
        return "a compressed file, as R writes .rda and .rds files";
    // A portable file: a 200-byte banner and a 256-byte character table, then
    // its tag, in lines of 80 characters.
    std::string joined;
    for (char c : head.substr(0, 700))
        if (c != '\r' && c != '\n') joined += c;
    if (joined.size() >= 464 && joined.find("SPSSPORT") != std::string::npos) return "an SPSS portable file (.por)";
    return {};
}

bool textfilehead(std::string_view head) {
    if (head.empty()) return false;
    for (char c : head) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f') return false;
    }
    return true;
}

std::string notreadadvice(const std::string& kind) {
    if (kind == "an SPSS portable file (.por)")
        return "open it in SPSS or PSPP, save it as an SPSS data file (.sav), and name the .sav file in Data=";
    if (kind == "a SAS transport file (.xpt)")
        return "open it in SAS or R and save it as a SAS data set (.sas7bdat), a Stata file (.dta) or text, and "
               "name that file in Data=";
    return {};
}

std::string readableas(const std::string& kind) {
    struct Ending {
        const char* kind;
        const char* ending;
    };
    static const Ending endings[] = {
        {"an SPSS data file (.sav)", ".sav"},
        {"a SAS data set (.sas7bdat)", ".sas7bdat"},
        {"a Stata data file (.dta)", ".dta"},
        {"a zip archive, such as an .xlsx workbook", ".xlsx"},
        {"a compound document, such as an .xls workbook", ".xls"},
        {"an R workspace (.rda)", ".rda"},
    };
    for (const Ending& e : endings)
        if (kind == e.kind) return std::string("Give it the ending ") + e.ending + " and name it in Data=.";
    if (const std::string advice = notreadadvice(kind); !advice.empty()) return "It is not read: " + advice + ".";
    if (kind == "an R object file (.rds)")
        return "In R, read it with readRDS() and save it with save() as an .rda file, then name the .rda file in "
               "Data=.";
    if (kind == "a compressed file, as R writes .rda and .rds files")
        return "If R saved it with save(), give it the ending .rda and name it in Data=.";
    return {};
}

std::string filehead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(kFileKindHead, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

}  // namespace kelvor
