#include "common/platform/leftovername.h"

#include <unistd.h>

namespace kelvor::platform {

namespace {

constexpr std::string_view kStem = "kelvor-";
constexpr std::string_view kLettersDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kUnique = 6;  // mkstemp's XXXXXX

bool lettersdigits(std::string_view s) { return s.find_first_not_of(kLettersDigits) == std::string_view::npos; }

// Reads "<id>-" off the front of `rest`; false (and `rest` as it was) when
// it does not start so.
bool takeid(std::string_view& rest) {
    const std::size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string_view::npos || digits > 10 || rest[digits] != '-') return false;
    rest.remove_prefix(digits + 1);
    return true;
}

// Reads the six unique letters or digits off the front of `rest`.
bool takeunique(std::string_view& rest) {
    if (rest.size() < kUnique || !lettersdigits(rest.substr(0, kUnique))) return false;
    rest.remove_prefix(kUnique);
    return true;
}

}  // namespace

std::optional<LeftoverName> parseleftover(std::string_view name) {
    if (name.substr(0, kStem.size()) == kStem) {
        std::string_view rest = name.substr(kStem.size());
        if (!takeid(rest) || !takeunique(rest) || !rest.empty()) return std::nullopt;
        return LeftoverName{LeftoverName::Kind::workfolder, {}, true};
    }
    // "." + target + ".kelvor-": the last such mark, after a target of at
    // least one character.
    const std::string mark = "." + std::string(kStem);
    const std::size_t at = name.rfind(mark);
    if (name.empty() || name[0] != '.' || at == std::string_view::npos || at < 2) return std::nullopt;
    std::string_view rest = name.substr(at + mark.size());
    const bool withid = takeid(rest);
    if (!takeunique(rest)) return std::nullopt;
    // The target's extension, when the name was given one: a dot and at
    // least one character, none of them another dot.
    if (!rest.empty() && (rest[0] != '.' || rest.size() < 2 || rest.find('.', 1) != std::string_view::npos))
        return std::nullopt;
    return LeftoverName{LeftoverName::Kind::temporary, std::string(name.substr(1, at - 1)), withid};
}

std::string ownedstem() { return std::string(kStem) + std::to_string(::getpid()) + "-"; }

}  // namespace kelvor::platform
