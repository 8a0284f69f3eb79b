#pragma once
// A cell's text, formula or number-format code: one pointer, none for an
// empty text, so that a sheet of plain numbers stays small. Copies share
// their bytes (a sheet's number formats and shared strings are held once
// however many cells show them); the text is never changed in place. It reads
// as a const std::string&.
#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kelvor::workbook {

class CellText {
public:
    CellText() = default;
    explicit CellText(std::string text) { *this = std::move(text); }
    CellText(const CellText& other) noexcept;
    CellText(CellText&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
    CellText& operator=(const CellText& other) noexcept;
    CellText& operator=(CellText&& other) noexcept;
    CellText& operator=(std::string text);
    CellText& operator=(const char* text) { return *this = std::string(text); }
    ~CellText() { release(); }

    const std::string& str() const;
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }

    bool empty() const { return node_ == nullptr; }
    std::size_t size() const { return str().size(); }
    const char* c_str() const { return str().c_str(); }
    const char* data() const { return str().data(); }
    char operator[](std::size_t i) const { return str()[i]; }
    char front() const { return str().front(); }
    char back() const { return str().back(); }
    std::string substr(std::size_t from, std::size_t count = std::string::npos) const {
        return str().substr(from, count);
    }
    std::size_t find(std::string_view part, std::size_t from = 0) const { return str().find(part, from); }
    std::size_t find(char c, std::size_t from = 0) const { return str().find(c, from); }
    std::size_t rfind(std::string_view part, std::size_t from = std::string::npos) const {
        return str().rfind(part, from);
    }
    bool starts_with(std::string_view part) const { return str().starts_with(part); }
    bool ends_with(std::string_view part) const { return str().ends_with(part); }
    std::string::const_iterator begin() const { return str().begin(); }
    std::string::const_iterator end() const { return str().end(); }
    void clear() noexcept { release(); }

    friend bool operator==(const CellText& a, const CellText& b) { return a.str() == b.str(); }
    friend bool operator==(const CellText& a, std::string_view b) { return std::string_view(a.str()) == b; }
    friend std::string operator+(const CellText& a, std::string_view b) { return a.str() + std::string(b); }
    friend std::string operator+(std::string_view a, const CellText& b) { return std::string(a) + b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const CellText& text);

private:
    struct Node {
        std::atomic<std::size_t> count{1};
        std::string text;
    };
    void release() noexcept;
    Node* node_ = nullptr;
};

}  // namespace kelvor::workbook
