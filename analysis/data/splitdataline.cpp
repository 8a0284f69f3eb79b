#include "analysis/data/splitdataline.h"

#include <cmath>

#include "analysis/data/datumerror.h"
#include "analysis/data/obspass.h"
#include "analysis/spec/specreader.h"
#include "analysis/state/datastate.h"
#include "analysis/state/settings.h"
#include "analysis/state/specstate.h"
#include "common/numbertext.h"
#include "common/utf8text.h"

namespace kelvor {

namespace {

constexpr std::int32_t kLargestField = 32000;
constexpr char kKeptBlank = '\x01';   // a blank or comma inside quotes until the split is done
constexpr char kEmptyQuote = '\x02';  // an empty quoted field of a blank-separated line

bool isquote(char c) { return c == '"' || c == '\''; }

// Quotes: paired quotes keep what they enclose as one field (its separators
// held as kKeptBlank until the split is done); the quotes themselves become
// blanks. A quote without its pair is a separator.
void quotes(std::string& line, bool commas) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!isquote(line[i])) continue;
        const std::size_t open = i;
        const std::size_t close = line.find(line[open], open + 1);
        line[open] = ' ';
        if (close == std::string::npos) continue;
        for (std::size_t j = open + 1; j < close; ++j)
            if (line[j] == (commas ? ',' : ' ')) line[j] = kKeptBlank;
        line[close] = ' ';
        i = close;
        // "" in a blank-separated line is an empty field, not nothing.
        if (!commas && close == open + 1) {
            line.insert(close, 1, kEmptyQuote);
            ++i;
        }
    }
}

void restore(std::string& field, bool commas) {
    for (char& c : field)
        if (c == kKeptBlank) c = commas ? ',' : ' ';
    if (field.size() == 1 && field[0] == kEmptyQuote) field.clear();
}

// Stores `text` as field `index`, growing the field array; false beyond the
// largest field.
bool storefield(SpecState& s, std::int32_t index, const char* text, std::size_t length) {
    if (index > s.nfields) {
        if (index > kLargestField) return false;
        s.nfields = index + 10;
    }
    if (s.fields.size() <= static_cast<std::size_t>(s.nfields))
        s.fields.resize(static_cast<std::size_t>(s.nfields) + 1);
    s.fields[static_cast<std::size_t>(index)].assign(text, length);
    s.splitlast = index;
    return true;
}

}  // namespace

bool replicationweight(const std::string& text, double& weight) {
    weight = 0;
    int decimals = 0;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            weight = weight * 10 + (c - '0');
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    weight /= std::pow(10.0, decimals);
    return true;
}

std::int32_t splitdataline(SpecState& s, DataState& d, Settings& settings, const ModelArrays& m, PassControl& control,
                           Host& host) {
    return splitdataline(s, d, settings, m, [&]() {
        if (settings.query == 0) return true;
        std::string shown = numbertext(d.obscurrent);
        std::int16_t& q = settings.query;
        q = 3;
        datumerror(control, host, q, shown);
        return !control.failed() && !control.stopping();
    });
}

namespace {

// The fields of the last line emptied, the line's weight back to 1.
void clearfields(SpecState& s, DataState& d) {
    if (s.nfields < 1) s.nfields = 255;
    if (s.fields.size() <= static_cast<std::size_t>(s.nfields))
        s.fields.resize(static_cast<std::size_t>(s.nfields) + 1);
    const std::size_t used = d.fieldsused < 0
                                 ? s.fields.size() - 1
                                 : std::min<std::size_t>(static_cast<std::size_t>(d.fieldsused), s.fields.size() - 1);
    for (std::size_t i = 0; i <= used; ++i) s.fields[i].clear();
    s.splitlast = 0;
    d.fieldsused = 0;
    d.curweight = 1.0f;
    d.weightinvalid = false;
}

// What separates the fields of a line.
struct Separators {
    bool quote = false;  // the line holds quotes
    bool comma = false;  // fields end at commas (else at blanks)
};

// The line's "=", the alternative separator and tabs made commas or blanks,
// whichever the line separates its fields by.
Separators normaliseseparators(std::string& line, char alt) {
    Separators x;
    for (char& c : line) {
        if (c == '=') c = ',';
        if (c == ',') x.comma = true;
        if (isquote(c)) x.quote = true;
    }
    char sep = x.comma ? ' ' : ',';
    for (char& c : line)
        if (c == alt) c = sep, x.comma = x.comma || sep == ',';
    if (x.comma) sep = ' ';
    for (char& c : line)
        if (c == '\t') c = sep, x.comma = x.comma || sep == ',';
    return x;
}

// The fields as pieces (start, length) of the line.
void cutpieces(const std::string& line, bool commas, std::vector<std::pair<std::size_t, std::size_t>>& pieces) {
    pieces.clear();
    const char* text = line.data();
    const std::size_t n = line.size();
    if (commas) {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= n; ++i) {
            if (i < n && text[i] != ',') continue;
            std::size_t x = start, y = i;
            while (x < y && text[x] == ' ') ++x;
            while (y > x && text[y - 1] == ' ') --y;
            pieces.push_back({x, y - x});
            start = i + 1;
        }
    } else {
        std::size_t i = 0;
        while (i < n) {
            while (i < n && text[i] == ' ') ++i;
            if (i >= n) break;
            const std::size_t start = i;
            while (i < n && text[i] != ' ') ++i;
            pieces.push_back({start, i - start});
        }
    }
}

// A first field of the replication letter and a weight: stored as field 0
// and taken as the line's weight, with `next` the first piece after it.
// False when a zero weight is not to be taken.
bool readreplication(SpecState& s, DataState& d, const std::string& replication, bool commas,
                     const std::function<bool()>& zeroweight, std::size_t& next) {
    const std::string& line = s.listline;
    if (replication.empty() || line.size() < replication.size()) return true;
    bool same = true;
    for (std::size_t i = 0; i < replication.size() && same; ++i) same = asciiupper(line[i]) == replication[i];
    const auto& first = d.pieces[0];
    if (!same || first.first != 0 || first.second < replication.size()) return true;
    std::string rest = line.substr(replication.size(), first.second - replication.size());
    restore(rest, commas);
    rest = stripquotes(rest);
    double weight = 0;
    // A first field that is no weight stays an ordinary field (an element
    // label beginning with the replication letter, say).
    if (rest.empty() || !replicationweight(rest, weight)) return true;
    storefield(s, 0, line.data(), first.second);
    restore(s.fields[0], commas);
    s.splitlast = 0;
    next = 1;
    if (!std::isfinite(weight) || weight > kLargestWeight) {
        d.weightinvalid = true;  // its responses are counted as invalid
    } else {
        d.curweight = static_cast<float>(weight);
    }
    return !(d.curweight == 0.0f && !d.weightinvalid && !zeroweight());
}

// The element and response fields from piece `next` on, a Dvalues= position
// taking its given value instead of a piece; error 67 past the largest field.
std::int32_t storefields(SpecState& s, const DataState& d, const Settings& settings, const ModelArrays& m, Separators x,
                         std::size_t next) {
    const std::vector<std::pair<std::size_t, std::size_t>>& pieces = d.pieces;
    const char* text = s.listline.data();
    const bool dvalues = !settings.dvalues.empty();
    std::int32_t k = 1;
    while (next < pieces.size()) {
        const std::string* value = nullptr;
        if (dvalues && k <= m.datafacets && static_cast<std::size_t>(k) < m.dvaluetext.size() &&
            !m.dvaluetext[static_cast<std::size_t>(k)].empty())
            value = &m.dvaluetext[static_cast<std::size_t>(k)];
        if (value != nullptr) {
            std::string v = *value;
            if (v.size() >= 2 && v[0] == '$' && (v[1] == 'L' || v[1] == 'l'))
                v = std::to_string(d.filelines);
            else if (v.size() >= 2 && v[0] == '$' && (v[1] == 'C' || v[1] == 'c'))
                v = std::to_string(d.datalines);
            if (!storefield(s, k, v.data(), v.size())) return 67;
        } else {
            const auto& p = pieces[next++];
            if (!storefield(s, k, text + p.first, p.second)) return 67;
            if (x.quote) restore(s.fields[static_cast<std::size_t>(k)], x.comma);
        }
        ++k;
    }
    return 0;
}

}  // namespace

std::int32_t splitdataline(SpecState& s, DataState& d, const Settings& settings, const ModelArrays& m,
                           const std::function<bool()>& zeroweight) {
    std::string& line = s.listline;
    clearfields(s, d);
    const Separators x = normaliseseparators(line, altseparator(settings));
    std::size_t b = line.find_first_not_of(' ');
    if (b == std::string::npos) return 0;
    std::size_t e = line.find_last_not_of(' ');
    if (b > 0 || e + 1 < line.size()) line = line.substr(b, e - b + 1);
    if (x.quote) quotes(line, x.comma);
    if (line.empty()) return 0;
    if (line[0] == '*') {
        storefield(s, 1, "*", 1);
        d.fieldsused = 1;
        return 0;
    }
    cutpieces(line, x.comma, d.pieces);
    if (d.pieces.empty()) return 0;
    std::size_t next = 0;
    if (!readreplication(s, d, settings.replication, x.comma, zeroweight, next)) return 0;
    const std::int32_t error = storefields(s, d, settings, m, x, next);
    d.fieldsused = s.splitlast;
    return error;
}

}  // namespace kelvor
