#include "tests/tools/converters/xlsfixture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kelvor::test {

namespace {

void put16(std::string& b, unsigned v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void record(std::string& stream, unsigned type, const std::string& body) {
    put16(stream, type);
    put16(stream, static_cast<unsigned>(body.size()));
    stream += body;
}
std::string bof(unsigned kind) {  // 0x0005 workbook globals, 0x0010 worksheet
    std::string b;
    put16(b, 0x0600);  // BIFF8
    put16(b, kind);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x06);
    return b;
}

// The workbook stream: globals (code page, the sheets, the shared texts),
// then each worksheet's dimensions and cells.
std::string workbookstream(const std::vector<XlsSheet>& sheets) {
    std::vector<std::string> texts;
    std::vector<std::string> bodies;
    for (const XlsSheet& sheet : sheets) {
        std::string body;
        record(body, 0x0809, bof(0x0010));
        std::size_t columns = 0;
        for (const auto& row : sheet.rows) columns = std::max(columns, row.size());
        std::string dims;
        put32(dims, 0);
        put32(dims, static_cast<std::uint32_t>(sheet.rows.size()));
        put16(dims, 0);
        put16(dims, static_cast<unsigned>(columns));
        put16(dims, 0);
        record(body, 0x0200, dims);
        for (std::size_t r = 0; r < sheet.rows.size(); ++r)
            for (std::size_t c = 0; c < sheet.rows[r].size(); ++c) {
                const auto& cell = sheet.rows[r][c];
                std::string b;
                put16(b, static_cast<unsigned>(r));
                put16(b, static_cast<unsigned>(c));
                put16(b, 15);  // the default cell format
                if (const double* v = std::get_if<double>(&cell)) {
                    std::uint64_t bits;
                    std::memcpy(&bits, v, 8);
                    put32(b, static_cast<std::uint32_t>(bits));
                    put32(b, static_cast<std::uint32_t>(bits >> 32));
                    record(body, 0x0203, b);  // NUMBER
                } else if (const std::string* t = std::get_if<std::string>(&cell)) {
                    put32(b, static_cast<std::uint32_t>(texts.size()));
                    texts.push_back(*t);
                    record(body, 0x00FD, b);  // LABELSST
                }
            }
        record(body, 0x000A, "");
        bodies.push_back(body);
    }
    std::string sst;
    put32(sst, static_cast<std::uint32_t>(texts.size()));
    put32(sst, static_cast<std::uint32_t>(texts.size()));
    for (const std::string& t : texts) {  // 8-bit texts, one byte a character
        put16(sst, static_cast<unsigned>(t.size()));
        sst += '\0';
        sst += t;
    }
    // Globals with placeholders for the sheets' offsets, filled in below.
    std::string globals;
    record(globals, 0x0809, bof(0x0005));
    std::string codepage;
    put16(codepage, 1252);
    record(globals, 0x0042, codepage);
    // A long write-access record, so that the stream is too big for the
    // compound file's mini stream.
    record(globals, 0x005C, std::string(4200, ' '));
    std::vector<std::size_t> offsetat;
    for (const XlsSheet& sheet : sheets) {
        std::string b;
        offsetat.push_back(globals.size() + 4);
        put32(b, 0);
        put16(b, 0);  // a visible worksheet
        b += static_cast<char>(sheet.name.size());
        b += '\0';
        b += sheet.name;
        record(globals, 0x0085, b);
    }
    record(globals, 0x00FC, sst);
    record(globals, 0x000A, "");
    std::string stream = globals;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const auto at = static_cast<std::uint32_t>(stream.size());
        for (int k = 0; k < 4; ++k) stream[offsetat[i] + k] = static_cast<char>((at >> (8 * k)) & 0xFF);
        stream += bodies[i];
    }
    return stream;
}

std::string direntry(const std::string& name, int type, std::uint32_t child, std::uint32_t start, std::uint32_t size) {
    std::string e;
    for (char c : name) put16(e, static_cast<unsigned char>(c));
    e.resize(64, '\0');
    put16(e, name.empty() ? 0 : static_cast<unsigned>(2 * (name.size() + 1)));
    e += static_cast<char>(type);
    e += static_cast<char>(1);  // black
    put32(e, 0xFFFFFFFF);       // left sibling
    put32(e, 0xFFFFFFFF);       // right sibling
    put32(e, child);
    e += std::string(16 + 4 + 8 + 8, '\0');  // class id, state, times
    put32(e, start);
    put32(e, size);
    put32(e, 0);
    return e;
}

}  // namespace

std::string xlsbytes(const std::vector<XlsSheet>& sheets) {
    std::string stream = workbookstream(sheets);
    const std::uint32_t streamsize = static_cast<std::uint32_t>(stream.size());
    stream.resize((stream.size() + 511) / 512 * 512, '\0');
    const std::uint32_t sectors = static_cast<std::uint32_t>(stream.size() / 512);
    // Header: version 3, 512-byte sectors; sector 0 the allocation table,
    // sector 1 the directory, sectors 2 on the workbook stream.
    std::string h = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    h += std::string(16, '\0');
    put16(h, 0x003E);
    put16(h, 0x0003);
    put16(h, 0xFFFE);
    put16(h, 9);
    put16(h, 6);
    h += std::string(6, '\0');
    put32(h, 0);  // directory sectors (none counted in version 3)
    put32(h, 1);  // allocation-table sectors
    put32(h, 1);  // first directory sector
    put32(h, 0);
    put32(h, 4096);        // mini-stream cutoff
    put32(h, 0xFFFFFFFE);  // no mini allocation table
    put32(h, 0);
    put32(h, 0xFFFFFFFE);  // no further table locations
    put32(h, 0);
    put32(h, 0);  // the allocation table is sector 0
    while (h.size() < 512) put32(h, 0xFFFFFFFF);
    std::string fat;
    put32(fat, 0xFFFFFFFD);  // sector 0: the table itself
    put32(fat, 0xFFFFFFFE);  // sector 1: the directory, one sector
    for (std::uint32_t s = 0; s < sectors; ++s) put32(fat, s + 1 < sectors ? s + 3 : 0xFFFFFFFE);
    while (fat.size() < 512) put32(fat, 0xFFFFFFFF);
    std::string dir = direntry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + direntry("Workbook", 2, 0xFFFFFFFF, 2, streamsize) +
                      direntry("", 0, 0xFFFFFFFF, 0, 0) + direntry("", 0, 0xFFFFFFFF, 0, 0);
    return h + fat + dir + stream;
}

}  // namespace kelvor::test
