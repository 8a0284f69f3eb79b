#include "tools/workbook/compoundfile.h"

#include <cstdint>
#include <vector>

namespace kelvor::workbook {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kLastRegular = 0xFFFFFFFA;  // numbers above mark free, end and FAT sectors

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
        sectors_ = (f_.size() - 512 + sector_ - 1) / sector_;
        // The FAT's own sectors: 109 in the header, the rest in a DIFAT chain.
        std::vector<std::uint32_t> fatsectors;
        const std::uint32_t fatcount = u32(f_, 0x2C);
        for (std::size_t k = 0; k < 109 && fatsectors.size() < fatcount; ++k)
            fatsectors.push_back(u32(f_, 0x4C + 4 * k));
        std::uint32_t difat = u32(f_, 0x44);
        for (std::size_t guard = 0; difat <= kLastRegular && fatsectors.size() < fatcount; ++guard) {
            if (guard > sectors_ || !insidefile(difat)) return fail(error, "its sector table is damaged");
            const std::size_t at = offset(difat);
            for (std::size_t k = 0; k + 1 < sector_ / 4 && fatsectors.size() < fatcount; ++k)
                fatsectors.push_back(u32(f_, at + 4 * k));
            difat = u32(f_, at + sector_ - 4);
        }
        if (fatsectors.size() < fatcount) return fail(error, "its sector table is damaged");
        for (const std::uint32_t s : fatsectors) {
            if (!insidefile(s)) return fail(error, "its sector table is damaged");
            for (std::size_t k = 0; k < sector_ / 4; ++k) fat_.push_back(u32(f_, offset(s) + 4 * k));
        }
        std::string directory;
        if (!chain(fat_, u32(f_, 0x30), directory)) return fail(error, "its directory is damaged");
        directory_ = directory;
        cutoff_ = u32(f_, 0x38);
        // The mini stream (in the root entry) and its table hold the small streams.
        if (directory_.size() >= 128) {
            if (!chain(fat_, u32(f_, 0x3C), minifatbytes_) || !chain(fat_, u32(directory_, 0x74), ministream_))
                return fail(error, "its directory is damaged");
            for (std::size_t k = 0; k + 4 <= minifatbytes_.size(); k += 4) minifat_.push_back(u32(minifatbytes_, k));
        }
        return true;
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
            std::string bytes;
            const bool small = size < cutoff_;
            if (!(small ? minichain(start, bytes) : chain(fat_, start, bytes)) || bytes.size() < size)
                return fail(error, "its stream " + name + " is cut off");
            bytes.resize(static_cast<std::size_t>(size));
            out = std::move(bytes);
            return true;
        }
        return true;
    }

private:
    static bool fail(std::string& error, const std::string& what) {
        error = what;
        return false;
    }
    bool insidefile(std::uint32_t s) const { return s < sectors_ && offset(s) + sector_ <= f_.size(); }
    std::size_t offset(std::uint32_t s) const { return (static_cast<std::size_t>(s) + 1) * sector_; }

    // The sectors of a chain joined; a chain that leaves the file or loops is damaged.
    bool chain(const std::vector<std::uint32_t>& table, std::uint32_t s, std::string& out) const {
        out.clear();
        for (std::size_t guard = 0; s != kEndOfChain; ++guard) {
            if (guard > table.size() || s >= table.size() || !insidefile(s)) return false;
            out.append(f_, offset(s), sector_);
            s = table[s];
        }
        return true;
    }
    bool minichain(std::uint32_t s, std::string& out) const {
        out.clear();
        for (std::size_t guard = 0; s != kEndOfChain; ++guard) {
            const std::size_t at = static_cast<std::size_t>(s) * 64;
            if (guard > minifat_.size() || s >= minifat_.size() || at + 64 > ministream_.size()) return false;
            out.append(ministream_, at, 64);
            s = minifat_[s];
        }
        return true;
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
