// One libFuzzer program: KELVOR_FUZZ_ENTRY names its entry function.
#include "fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return kelvor::fuzz::KELVOR_FUZZ_ENTRY(data, size);
}
