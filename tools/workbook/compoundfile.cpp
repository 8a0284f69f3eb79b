#include "tools/workbook/compoundfile.h"

#include <cstdint>
#include <vector>

namespace kelvor::workbook {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kLastRegular = 0xFFFFFFFA;  // numbers above mark free, end and FAT sectors

constexpr const char* kLoop = "it is damaged (a chain of its sectors loops back on itself)";

enum class ChainEnd { whole, outside, loop };

// Follows a chain from `s` through `table`, each link at most once, and
// gives every link to `take` in order. A link that is no entry of the table
// or that `fits` turns away ends it outside; a link met again ends it as a
// loop. So no chain is longer than its table, which the file's size bounds.
template <typename Fits, typename Take>
ChainEnd follow(const std::vector<std::uint32_t>& table, std::uint32_t s, Fits fits, Take take) {
    std::vector<bool> seen(table.size());
    while (s != kEndOfChain) {
        if (s >= table.size() || !fits(s)) return ChainEnd::outside;
        if (seen[s]) return ChainEnd::loop;
        seen[s] = true;
        take(s);
        s = table[s];
    }
    return ChainEnd::whole;
}

std::uint32_t u32(const std::string& b, std::size_t at) {
    if (at + 4 > b.size()) return kEndOfChain;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
unsigned u16(const std::string& b, std::size_t at) {
    if (at + 2 > b.size()) return 0;
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}

class Compound {
public:
    explicit Compound(const std::string& file) : f_(file) {}

    bool open(std::string& error) {
        static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (f_.size() < 512 || f_.compare(0, 8, kSignature) != 0) return fail(error, "it is not a compound file");
        const unsigned shift = u16(f_, 0x1E), minishift = u16(f_, 0x20);
        if ((shift != 9 && shift != 12) || minishift != 6) return fail(error, "its header is damaged");
        sector_ = std::size_t{1} << shift;
        // Whole sectors after the header, which takes the first sector's room.
        sectors_ = f_.size() >= 2 * sector_ ? f_.size() / sector_ - 1 : 0;
        return readfat(error) && readdirectory(error);
    }

    // The stream of the directory entry named `name` (compared without case).
    bool stream(const std::string& name, std::string& out, bool& found, std::string& error) {
        found = false;
        for (std::size_t e = 0; e + 128 <= directory_.size(); e += 128) {
            if (directory_[e + 0x42] != 2) continue;  // not a stream
            const unsigned length = u16(directory_, e + 0x40);
            std::string entry;
            for (std::size_t k = 0; k + 2 < length && k < 64; k += 2) {
                const unsigned c = u16(directory_, e + k);
                entry += c < 128 ? static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c) : '?';
            }
            std::string wanted;
            for (char c : name) wanted += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
            if (entry != wanted) continue;
            found = true;
            const std::uint64_t size = u32(directory_, e + 0x78);
            const std::uint32_t start = u32(directory_, e + 0x74);
            if (size > f_.size())
                return fail(error, "it is damaged (its stream " + name + " claims " + std::to_string(size) +
                                       " bytes, more than the file holds)");
            std::string bytes;
            const bool small = size < cutoff_;
            if (!chained(small ? minichain(start, bytes) : chain(start, bytes), "its stream " + name + " is cut off",
                         error))
                return false;
            if (bytes.size() < size) return fail(error, "its stream " + name + " is cut off");
            bytes.resize(static_cast<std::size_t>(size));
            out = std::move(bytes);
            return true;
        }
        return true;
    }

private:
    // The FAT's own sectors: 109 in the header, the rest in a DIFAT chain.
    // Each is a sector of the file, none met twice, so the table holds no
    // more entries than the file has room for.
    bool readfat(std::string& error) {
        const std::uint32_t fatcount = u32(f_, 0x2C);
        if (fatcount > sectors_) return fail(error, "its sector table is damaged");
        std::vector<bool> seen(sectors_);
        std::vector<std::uint32_t> fatsectors;
        auto add = [&](std::uint32_t s) {
            if (!insidefile(s) || seen[s]) return false;
            seen[s] = true;
            fatsectors.push_back(s);
            return true;
        };
        for (std::size_t k = 0; k < 109 && fatsectors.size() < fatcount; ++k)
            if (!add(u32(f_, 0x4C + 4 * k))) return fail(error, "its sector table is damaged");
        for (std::uint32_t difat = u32(f_, 0x44); difat <= kLastRegular && fatsectors.size() < fatcount;) {
            if (!insidefile(difat)) return fail(error, "its sector table is damaged");
            if (seen[difat]) return fail(error, kLoop);
            seen[difat] = true;
            const std::size_t at = offset(difat);
            for (std::size_t k = 0; k + 1 < sector_ / 4 && fatsectors.size() < fatcount; ++k)
                if (!add(u32(f_, at + 4 * k))) return fail(error, "its sector table is damaged");
            difat = u32(f_, at + sector_ - 4);
        }
        if (fatsectors.size() < fatcount) return fail(error, "its sector table is damaged");
        fat_.reserve(fatsectors.size() * (sector_ / 4));
        for (const std::uint32_t s : fatsectors)
            for (std::size_t k = 0; k < sector_ / 4; ++k) fat_.push_back(u32(f_, offset(s) + 4 * k));
        return true;
    }

    // The directory, and the mini stream (in the root entry) with its table,
    // which hold the small streams.
    bool readdirectory(std::string& error) {
        if (!chained(chain(u32(f_, 0x30), directory_), "its directory is damaged", error)) return false;
        cutoff_ = u32(f_, 0x38);
        if (directory_.size() < 128) return true;
        if (!chained(chain(u32(f_, 0x3C), minifatbytes_), "its directory is damaged", error) ||
            !chained(chain(u32(directory_, 0x74), ministream_), "its directory is damaged", error))
            return false;
        minifat_.reserve(minifatbytes_.size() / 4);
        for (std::size_t k = 0; k + 4 <= minifatbytes_.size(); k += 4) minifat_.push_back(u32(minifatbytes_, k));
        return true;
    }

    static bool chained(ChainEnd end, const std::string& outside, std::string& error) {
        if (end == ChainEnd::whole) return true;
        return fail(error, end == ChainEnd::loop ? kLoop : outside);
    }
    static bool fail(std::string& error, const std::string& what) {
        error = what;
        return false;
    }
    bool insidefile(std::uint32_t s) const { return s < sectors_ && offset(s) + sector_ <= f_.size(); }
    std::size_t offset(std::uint32_t s) const { return (static_cast<std::size_t>(s) + 1) * sector_; }

    // The sectors of a chain joined.
    ChainEnd chain(std::uint32_t s, std::string& out) const {
        out.clear();
        return follow(
            fat_, s, [this](std::uint32_t k) { return insidefile(k); },
            [&](std::uint32_t k) { out.append(f_, offset(k), sector_); });
    }
    ChainEnd minichain(std::uint32_t s, std::string& out) const {
        out.clear();
        return follow(
            minifat_, s,
            [this](std::uint32_t k) { return static_cast<std::size_t>(k) * 64 + 64 <= ministream_.size(); },
            [&](std::uint32_t k) { out.append(ministream_, static_cast<std::size_t>(k) * 64, 64); });
    }

    const std::string& f_;
    std::size_t sector_ = 512, sectors_ = 0;
    std::uint32_t cutoff_ = 4096;
    std::vector<std::uint32_t> fat_, minifat_;
    std::string directory_, minifatbytes_, ministream_;
};

}  // namespace

bool compoundstream(const std::string& file, const std::string& name, const std::string& other, std::string& stream,
                    std::string& error) {
    Compound c(file);
    if (!c.open(error)) return false;
    bool found = false;
    if (!c.stream(name, stream, found, error)) return false;
    if (!found && !c.stream(other, stream, found, error)) return false;
    if (!found) error = "it holds no workbook";
    return found;
}

}  // namespace kelvor::workbook
