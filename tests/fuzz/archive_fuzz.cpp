// libFuzzer target: arbitrary bytes as an archive file.
#include "tests/fuzz/archive_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testsupport::RunArchiveInput(data, size);
    return 0;
}
