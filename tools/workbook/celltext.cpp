/*
 * Keeps each node's count equal to the number of CellText values pointing at it: a copy adds one,
 * release takes one away, and whoever drops the last one deletes the node.
 */
#include "tools/workbook/celltext.h"

#include <ostream>

namespace kelvor::workbook {

CellText::CellText(const CellText& other) noexcept : node_(other.node_) {
    if (node_ != nullptr) node_->count.fetch_add(1, std::memory_order_relaxed);
}

CellText& CellText::operator=(const CellText& other) noexcept {
    // Counting up before release keeps the node alive when a text is assigned to itself.
    if (other.node_ != nullptr) other.node_->count.fetch_add(1, std::memory_order_relaxed);
    release();
    node_ = other.node_;
    return *this;
}

CellText& CellText::operator=(CellText&& other) noexcept {
    if (this != &other) {
        release();
        node_ = other.node_;
        other.node_ = nullptr;
    }
    return *this;
}

CellText& CellText::operator=(std::string text) {
    // Empty text gets no node, as empty() tests only the pointer. Allocating before release keeps
    // the old text if new throws.
    Node* node = text.empty() ? nullptr : new Node{1, std::move(text)};
    release();
    node_ = node;
    return *this;
}

const std::string& CellText::str() const {
    static const std::string none;
    return node_ != nullptr ? node_->text : none;
}

void CellText::release() noexcept {
    if (node_ != nullptr && node_->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node_;
    node_ = nullptr;
}

std::ostream& operator<<(std::ostream& out, const CellText& text) { return out << text.str(); }

}  // namespace kelvor::workbook
