#include "analysis/report/scalestructure.h"

#include <utility>

#include "analysis/report/fixedwidth.h"
#include "analysis/report/table8scale.h"
#include "analysis/state/arrays.h"
#include "common/tablecells.h"
#include "common/textutil.h"

namespace kelvor {

namespace {

constexpr std::int32_t kBarStart = 9;  // position of the axis's low end
constexpr std::int32_t kChartColumns = 68;

bool dashes(const std::string& row, std::int64_t from, std::int64_t count) {
    if (from < 1 || from + count - 1 > static_cast<std::int64_t>(row.size())) return false;
    for (std::int64_t i = from; i < from + count; ++i)
        if (row[static_cast<std::size_t>(i - 1)] != '-') return false;
    return true;
}

void put(std::string& row, std::int64_t from, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::int64_t p = from + static_cast<std::int64_t>(i);
        if (p < 1 || p > static_cast<std::int64_t>(row.size())) break;
        row[static_cast<std::size_t>(p - 1)] = text[i];
    }
}

float at(const std::vector<float>& v, int k) { return cell(v, k); }

}  // namespace

std::vector<std::int32_t> lowestcodes(const ModelArrays& r, std::int32_t scale, std::int16_t top,
                                      std::int32_t highest) {
    std::vector<std::int32_t> codes(static_cast<std::size_t>(std::max<std::int16_t>(top, 0)) + 1, -1);
    for (std::int32_t code = highest; code >= 0; --code) {
        const std::int16_t k = categoryposition(r, scale, code);
        if (k >= 0 && k <= top) codes[static_cast<std::size_t>(k)] = code;
    }
    return codes;
}

std::string structurebar(const std::string& caption, const ScaleAxis& axis, const std::vector<float>& zonestarts,
                         const std::vector<std::int16_t>& modal, bool modalonly, const std::vector<float>& peaks,
                         std::int16_t top, const std::vector<std::int32_t>& codes, bool reversed) {
    std::string row = caption + ":<" + std::string(static_cast<std::size_t>(axis.width) + 1, '-') + ">";
    const std::int64_t q = static_cast<std::int64_t>(row.size());
    auto pos = [&axis](float x) -> std::int64_t {
        return kBarStart + roundinteger((x - static_cast<float>(axis.lo)) / axis.plotunit);
    };
    auto shown = [&](int k) { return k == 0 || !modalonly || cell(modal, k) != 0; };

    // At a zone start: the label of the zone on its left ends before it,
    // the label of the zone on its right begins at it.
    auto boundary = [&](std::int64_t b, const std::string& left, const std::string& right) {
        const auto len = static_cast<std::int64_t>(left.size());
        if (!left.empty() && b - len >= kBarStart && b - len < q && dashes(row, b - len, len)) put(row, b - len, left);
        if (b >= kBarStart && b < q) put(row, b, right);
    };
    // `bottom` labels the row's left end and `pending` its right end.
    std::string pending, bottom;
    std::vector<std::pair<int, std::string>> zones;  // shown categories with a code, ascending
    for (int k = 0; k <= top; ++k) {
        const std::int32_t code = shown(k) ? cell(codes, k, std::int32_t{-1}) : -1;
        if (code >= 0) zones.emplace_back(k, std::to_string(code));
    }
    if (!reversed) {
        for (const auto& [k, label] : zones) {
            if (k == 0) {
                bottom = label;
            } else {
                boundary(pos(at(zonestarts, k)), pending, label);
            }
            pending = label;
        }
    } else if (!zones.empty()) {
        bottom = zones.back().second;
        for (std::size_t i = zones.size(); i-- > 0;) {
            const auto& [k, label] = zones[i];
            if (k == 0) break;
            const std::string below = i > 0 ? zones[i - 1].second : std::string();
            boundary(pos(at(zonestarts, k)), label, below);
            pending = below;
        }
        if (zones.front().first == 0 && zones.size() == 1) pending = zones.front().second;
    }
    for (int k = 0; k <= top; ++k) {
        if (k > 0 && k < top) {
            if (!shown(k)) continue;
            const std::int64_t p = pos(at(peaks, k));
            if (p >= kBarStart && p < q && row[static_cast<std::size_t>(p - 1)] == '-')
                row[static_cast<std::size_t>(p - 1)] = '^';
        } else {
            const std::int64_t p = pos(at(peaks, k)) - 1;
            if (p >= kBarStart && p < q && dashes(row, p, 3)) put(row, p, "(^)");
        }
    }
    const auto plen = static_cast<std::int64_t>(pending.size());
    if (!pending.empty() && q - plen >= kBarStart && dashes(row, q - plen, plen)) put(row, q - plen, pending);
    const auto blen = static_cast<std::int64_t>(bottom.size());
    if (!bottom.empty() && dashes(row, kBarStart, blen)) put(row, kBarStart, bottom);
    return row;
}

std::vector<std::string> scalestructurelines(const ModelArrays& r, float curvelow, float curvehigh,
                                             std::int32_t definition, std::int32_t scale, std::int16_t top,
                                             const StructureMeasures& m, std::int32_t highest, bool reversed) {
    const ScaleAxis axis = scaleaxis(curvelow, curvehigh, kChartColumns);
    const std::vector<std::int32_t> codes = lowestcodes(r, scale, top, highest);
    const std::size_t length = static_cast<std::size_t>(axis.width) + 10;

    std::string heading = "Scale structure";
    if (definition >= 0 && static_cast<std::size_t>(definition) < r.ratingscales.size()) {
        const auto& d = r.ratingscales[static_cast<std::size_t>(definition)];
        if (!d[kScaleName].empty()) heading += " for \"" + asciiupper(d[kScaleName]) + "\"";
        if (!d[kScaleExtra].empty()) heading += " (" + asciiupper(d[kScaleExtra]) + ")";
    }
    std::string ticks(length, ' ');
    for (std::int32_t i = 0; i <= axis.n; ++i) {
        const std::int64_t p = kBarStart + static_cast<std::int64_t>(i) * axis.c;
        if (p >= 1 && p <= static_cast<std::int64_t>(length)) ticks[static_cast<std::size_t>(p - 1)] = '+';
    }
    const std::string caption = "Measr:";
    std::string labels = caption + std::string(length > caption.size() ? length - caption.size() : 0, ' ');
    axislabels(labels, axis, kBarStart, length, caption.size());

    // The Mode row's end marks are Q(0) and Q(top); its middle marks E(k).
    std::vector<float> modepeaks = m.expectation;
    if (!modepeaks.empty()) modepeaks[0] = cell(m.peakmark, 0);
    if (top >= 0 && static_cast<std::size_t>(top) < modepeaks.size())
        modepeaks[static_cast<std::size_t>(top)] = cell(m.peakmark, top);

    return {
        "",    heading,
        "",    labels,
        ticks, structurebar("  Mode", axis, m.mostprobable, m.modal, true, modepeaks, top, codes, reversed),
        "",    structurebar("Median", axis, m.thurstone, m.modal, false, m.peakmark, top, codes, reversed),
        "",    structurebar("  Mean", axis, m.halfpoint, m.modal, false, m.expectation, top, codes, reversed),
        ticks, labels,
    };
}

}  // namespace kelvor
