/*
 * Reads little-endian integers, booleans, length-prefixed strings and whole streams from an
 * attached stdio stream. Sizing seeks to the end and back, so GetSize keeps the read position for
 * the typed reads that follow. Temporary buffers sit in malloc blocks that are freed on every
 * early return, and ReadAll hands its block to the caller.
 */
#include "resources/file.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Uses free() because the blocks come from malloc, and ReadAll's released block is freed by
// callers with free().
struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};
using Block = std::unique_ptr<unsigned char, FreeDeleter>;

}  // namespace

dru_cFile::~dru_cFile() { Close(); }

void dru_cFile::Attach(FILE* stream, bool owned) {
    // Closing first keeps an owned stream from leaking when another replaces it.
    Close();
    file = stream;
    ownsFile = owned;
}

void dru_cFile::Close() {
    if (!ownsFile) return;
    if (file != nullptr) std::fclose(file);
    file = nullptr;
    ownsFile = false;
}

int32_t dru_cFile::GetSize() const {
    if (file == nullptr) return -1;
    const long position = std::ftell(file);
    if (position < 0) return -1;
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long length = std::ftell(file);
    // Put the position back even when the length is unusable.
    if (std::fseek(file, position, SEEK_SET) != 0) return -1;
    if (length < 0 || length > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int32_t>(length);
}

int64_t dru_cFile::BytesLeft() const {
    const int32_t length = GetSize();
    if (length < 0) return -1;
    const long position = std::ftell(file);
    if (position < 0) return -1;
    // A position at or past the end gives 0 rather than a negative count.
    return position >= length ? 0 : static_cast<int64_t>(length) - position;
}

unsigned char* dru_cFile::ReadAll() {
    const int32_t length = GetSize();
    if (length <= 0) return nullptr;  // an empty file reads zero bytes: a failed read
    Block block(static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length))));
    if (!block) return nullptr;
    // ReadAll rewinds to the start and leaves the position at the end of the data.
    if (std::fseek(file, 0, SEEK_SET) != 0) return nullptr;
    if (std::fread(block.get(), static_cast<size_t>(length), 1, file) != 1) return nullptr;
    return block.release();
}

bool dru_cFile::ReadInt(int32_t* value) {
    if (file == nullptr) return false;
    unsigned char bytes[4];
    if (std::fread(bytes, sizeof bytes, 1, file) != 1) return false;
    // Built byte by byte, so the value is little-endian whatever the host order, and memcpy turns
    // the unsigned bits into the signed value without a narrowing conversion: bytes FF FF FF FF
    // give -1.
    const uint32_t u = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                       static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    std::memcpy(value, &u, sizeof u);
    return true;
}

bool dru_cFile::ReadBool(bool* value) {
    int32_t raw;
    if (!ReadInt(&raw)) return false;
    *value = raw != 0;
    return true;
}

bool dru_cFile::ReadString(std::string* text) {
    if (file == nullptr) return false;
    int32_t length;
    if (!ReadInt(&length)) return false;
    // A length of 0 reads nothing, which counts as a failed read. A length
    // beyond the bytes left could never be read whole, so it is refused
    // before anything is allocated for it.
    if (length <= 0) return false;
    const int64_t left = BytesLeft();
    if (left < 0 || length > left) return false;

    Block buffer(static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length))));
    if (!buffer) return false;
    if (std::fread(buffer.get(), static_cast<size_t>(length), 1, file) != 1) return false;
    // The text stops at the first zero: bytes 'a', 'b', 0, 'c' with length 4 give "ab", yet all
    // four bytes are consumed.
    const void* zero = std::memchr(buffer.get(), 0, static_cast<size_t>(length));
    const size_t textLength =
        zero != nullptr ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - buffer.get())
                        : static_cast<size_t>(length);
    text->assign(reinterpret_cast<const char*>(buffer.get()), textLength);
    return true;
}
