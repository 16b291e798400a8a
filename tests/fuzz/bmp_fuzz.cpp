// libFuzzer target: arbitrary bytes as a BMP picture and its alpha companion.
#include "tests/fuzz/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testsupport::RunPictureInput(data, size);
    return 0;
}
