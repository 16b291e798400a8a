// libFuzzer target: arbitrary bytes as an archive file.
#include "tests/fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testsupport::RunArchiveInput(data, size);
    return 0;
}
