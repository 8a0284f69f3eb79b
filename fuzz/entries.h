#pragma once
// The fuzz targets: one entry function for each reader of outside input,
// taking one input as bytes. Each returns 0 whatever the input is; a reader
// fault shows as a sanitizer report or a crash. KELVOR_FUZZ=ON builds each
// as a libFuzzer program (fuzzmain.cpp); every build replays the seed
// corpora in fuzz/corpus/<name>/ through them (replay_test.cpp).
#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvor::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

int handover32(const std::uint8_t* data, std::size_t size);     // plotmill32's hand-over reader
int handover64(const std::uint8_t* data, std::size_t size);     // plotmill64's hand-over reader
int specification(const std::uint8_t* data, std::size_t size);  // the specification phase
int datalines(const std::uint8_t* data, std::size_t size);      // the data-line splitter
int kelinputspss(const std::uint8_t* data, std::size_t size);   // kelinput's formats
int kelinputsas(const std::uint8_t* data, std::size_t size);
int kelinputstata(const std::uint8_t* data, std::size_t size);
int kelinputexcel(const std::uint8_t* data, std::size_t size);
int workbookxlsx(const std::uint8_t* data, std::size_t size);  // the workbook readers
int workbookxls(const std::uint8_t* data, std::size_t size);
int kelformprogram(const std::uint8_t* data, std::size_t size);  // kelform's keyword file reader

// The input as a file `name` in a private folder of this process, written
// anew for each input (the folder goes at exit): for readers that take a path.
std::string inputfile(const std::uint8_t* data, std::size_t size, const std::string& name);

}  // namespace kelvor::fuzz
