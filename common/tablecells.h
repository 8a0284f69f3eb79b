#pragma once
// Guarded reads and writes of the analysis tables: an index outside a table
// reads as zero and writes nowhere, so counts from the store can never reach
// memory that is not theirs.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvor {

template <typename T>
T* cellat(std::vector<T>& v, std::int64_t i) {
    return i >= 0 && static_cast<std::uint64_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

template <typename T>
T* cellat(std::vector<std::vector<T>>& t, std::int64_t s, std::int64_t k) {
    std::vector<T>* row = cellat(t, s);
    return row != nullptr ? cellat(*row, k) : nullptr;
}

template <typename T>
T cell(const std::vector<T>& v, std::int64_t i) {
    return i >= 0 && static_cast<std::uint64_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : T{};
}

// The same read with the value an index outside the table gives.
template <typename T>
T cell(const std::vector<T>& v, std::int64_t i, T none) {
    return i >= 0 && static_cast<std::uint64_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : none;
}

template <typename T>
T cell(const std::vector<std::vector<T>>& t, std::int64_t s, std::int64_t k) {
    if (s < 0 || static_cast<std::uint64_t>(s) >= t.size()) return T{};
    return cell(t[static_cast<std::size_t>(s)], k);
}

template <typename T, typename V>
void setcell(std::vector<std::vector<T>>& t, std::int64_t s, std::int64_t k, V value) {
    if (T* c = cellat(t, s, k)) *c = static_cast<T>(value);
}

template <typename T, typename V>
void setcell(std::vector<T>& v, std::int64_t i, V value) {
    if (T* c = cellat(v, i)) *c = static_cast<T>(value);
}

}  // namespace kelvor
