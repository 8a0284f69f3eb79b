#pragma once
// Hexadecimal texts of numbers for text sort keys. Table writers build one key
// per row and sort the keys as texts; numbers enter them as fixed-length hex:
// whole numbers through their bytes, measures through `sortkey`, whose text
// sorts exactly like the single values it stands for.
//
// Hex digits are upper case, two per byte ("0F"). Memory order is lowest byte
// first; `swaphexbytes32`/`swaphexbytes16` turn it into big-endian order, which sorts like the
// number for values of 0 and above.
#include <cstdint>
#include <string>

namespace kelvor {

class FailureSink;

// 4 hex digits of a 16-bit number, memory order: 1 gives "0100".
std::string int16tohex(std::int16_t value);
// 8 hex digits of a 32-bit number, memory order.
std::string int32tohex(std::int32_t value);
// 8 hex digits of the 4 bytes of a single, memory order.
std::string singletohex(float value);
// Back from 4 (8) hex digits in memory order. A text of the wrong length is
// reported as a failure; the characters present are still converted.
std::int16_t hextoint16(FailureSink& failures, const std::string& text);
std::int32_t hextoint32(FailureSink& failures, const std::string& text);

// 9-character key of a single: "1" and the big-endian bytes for values of 0
// and above, "0" and the big-endian bytes of 1/value for negative values.
std::string sortkey(float value);

// `Swapl$`: the four 2-character groups of an 8-character text in reverse order.
std::string swaphexbytes32(FailureSink& failures, const std::string& text);
// `iSwap$`: the two 2-character halves of a 4-character text exchanged.
std::string swaphexbytes16(FailureSink& failures, const std::string& text);

}  // namespace kelvor
