/*
 * Recognises a file by its first bytes and words the advice given about it. The path runs from
 * filehead, which reads the head, through filekindof, which compares it with known signatures, to
 * the phrase and advice functions, which look the kind up in one constant table. A kind without a
 * row there, such as none, gives empty text throughout. No state is kept between calls.
 */
#include "common/filekind.h"

#include <fstream>

namespace kelvor {

namespace {

bool startswith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

// Each kind's words, in one place: its phrase, and what makes Data= read
// such a file: the ending that names it, why it is not read and how to save
// it so, or other advice.
struct KindText {
    FileKind kind;
    const char* phrase;
    // Null when renaming alone does not make the file readable.
    const char* ending;
    // Written without a full stop, because readableas adds one and notreadadvice hands it on bare.
    const char* notread;
    // A whole sentence with its full stop, returned unchanged.
    const char* advice;
};

// Each row fills just one of ending, notread and advice; readableas tries them in that order, so a
// second one in a row would be hidden there.
constexpr KindText kKindTexts[] = {
    {FileKind::spssdata, "an SPSS data file (.sav)", ".sav", nullptr, nullptr},
    {FileKind::spssportable, "an SPSS portable file (.por)", nullptr,
     "open it in SPSS or PSPP, save it as an SPSS data file (.sav), and name the .sav file in Data=", nullptr},
    {FileKind::sastransport, "a SAS transport file (.xpt)", nullptr,
     "open it in SAS or R and save it as a SAS data set (.sas7bdat), a Stata file (.dta) or text, and name that "
     "file in Data=",
     nullptr},
    {FileKind::sasdataset, "a SAS data set (.sas7bdat)", ".sas7bdat", nullptr, nullptr},
    {FileKind::statadata, "a Stata data file (.dta)", ".dta", nullptr, nullptr},
    {FileKind::ziparchive, "a zip archive, such as an .xlsx workbook", ".xlsx", nullptr, nullptr},
    {FileKind::compounddocument, "a compound document, such as an .xls workbook", ".xls", nullptr, nullptr},
    {FileKind::rworkspace, "an R workspace (.rda)", ".rda", nullptr, nullptr},
    {FileKind::robject, "an R object file (.rds)", nullptr, nullptr,
     "In R, read it with readRDS() and save it with save() as an .rda file, then name the .rda file in Data=."},
    {FileKind::compressed, "a compressed file, as R writes .rda and .rds files", nullptr, nullptr,
     "If R saved it with save(), give it the ending .rda and name it in Data=."},
};

const KindText* textof(FileKind kind) {
    for (const KindText& t : kKindTexts)
        if (t.kind == kind) return &t;
    return nullptr;
}

}  // namespace

// Signatures at a fixed place are tried first; the portable file comes last because its tag is
// searched for anywhere in the joined text.
FileKind filekindof(std::string_view head) {
    using namespace std::string_view_literals;
    if (startswith(head, "$FL2") || startswith(head, "$FL3")) return FileKind::spssdata;
    // Versions 5 and 8 of the transport format: "LIBRARY" and "LIBV8".
    if (startswith(head, "HEADER RECORD*******LIB")) return FileKind::sastransport;
    // The length is tested first: substr throws when the head is shorter than 12 bytes, and the 20
    // bytes from offset 12 end at byte 32.
    if (head.size() >= 32 &&
        head.substr(12, 20) == "\xC2\xEA\x81\x60\xB3\x14\x11\xCF\xBD\x92\x08\x00\x09\xC7\x31\x8C\x18\x1F\x10\x11"sv)
        return FileKind::sasdataset;
    if (startswith(head, "<stata_dta>")) return FileKind::statadata;
    if (startswith(head, "PK\x03\x04"sv)) return FileKind::ziparchive;
    if (startswith(head, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv)) return FileKind::compounddocument;
    if (startswith(head, "RDX2\n") || startswith(head, "RDX3\n")) return FileKind::rworkspace;
    // The sv suffix keeps the zero bytes in the signature; a plain literal would end at the first
    // one and match any head starting with "X" and a line end.
    if (startswith(head, "X\n\0\0\0"sv)) return FileKind::robject;
    if (startswith(head, "\x1F\x8B"sv) || startswith(head, "BZh") || startswith(head, "\xFD\x37zXZ"sv))
        return FileKind::compressed;
    // A portable file: a 200-byte banner and a 256-byte character table, then
    // its tag, in lines of 80 characters.
    std::string joined;
    // Dropping line ends makes offsets independent of the line form. The tag then ends at 200 +
    // 256 + 8 = 464, and 700 raw bytes leave ample room for the line ends before it.
    for (char c : head.substr(0, 700))
        if (c != '\r' && c != '\n') joined += c;
    if (joined.size() >= 464 && joined.find("SPSSPORT") != std::string::npos) return FileKind::spssportable;
    return FileKind::none;
}

std::string kindphrase(FileKind kind) {
    const KindText* t = textof(kind);
    return t != nullptr ? t->phrase : "";
}

bool textfilehead(std::string_view head) {
    if (head.empty()) return false;
    for (char c : head) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not taken for negative
        // values below 0x20 and refused.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f') return false;
    }
    return true;
}

std::string notreadadvice(FileKind kind) {
    const KindText* t = textof(kind);
    return t != nullptr && t->notread != nullptr ? t->notread : "";
}

std::string readableas(FileKind kind) {
    const KindText* t = textof(kind);
    if (t == nullptr) return {};
    if (t->ending != nullptr) return std::string("Give it the ending ") + t->ending + " and name it in Data=.";
    if (t->notread != nullptr) return std::string("It is not read: ") + t->notread + ".";
    return t->advice != nullptr ? t->advice : "";
}

std::string filehead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(kFileKindHead, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer ends the read early, but gcount still tells how much arrived:
    // 10 bytes give a head of 10. A file that does not open gives 0 and so an empty head.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

}  // namespace kelvor
