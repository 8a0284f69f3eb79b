#pragma once
// Streams of a compound file (the container of .xls workbooks), read from
// the whole file in memory. Every sector number, chain and size is checked
// against the file before it is used, and every chain is followed at most
// once per sector, so a damaged file gives an error text, never a read
// outside the file, an endless chain or memory beyond a few times its size.
#include <string>

namespace kelvor::workbook {

// The bytes of the stream named `name` (or, when there is none, of `other`);
// false with `error` set when the file is no compound file, is damaged, or
// holds neither stream.
bool compoundstream(const std::string& file, const std::string& name, const std::string& other, std::string& stream,
                    std::string& error);

}  // namespace kelvor::workbook
