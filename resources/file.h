#pragma once
// dru_cFile: reads typed values from a C stdio stream opened with "rb":
// 32-bit little-endian integers, booleans stored as integers, strings with a
// 32-bit length prefix, and a whole file at once. It owns the stream (and
// closes it) or borrows it.

#include <cstdint>
#include <cstdio>
#include <string>

class dru_cFile {
public:
    dru_cFile() = default;
    dru_cFile(const dru_cFile&) = delete;
    dru_cFile& operator=(const dru_cFile&) = delete;
    virtual ~dru_cFile();

    // Closes what was attached (if owned), then takes the stream.
    void Attach(FILE* stream, bool owned);
    // Closes an owned stream; a borrowed one stays attached and open.
    void Close();
    FILE* GetFile() const { return file; }

    // The stream's length in bytes, the read position unchanged; -1 without
    // a stream or when the length does not fit 32 bits.
    int32_t GetSize() const;
    // The whole stream in a new malloc block of exactly GetSize() bytes, or
    // null. The caller frees it with free().
    unsigned char* ReadAll();

    bool ReadInt(int32_t* value);
    // Any non-zero integer is true; on failure `value` is unchanged.
    bool ReadBool(bool* value);
    // A length L, then L bytes; the text ends at the first zero byte among
    // them. On failure `text` is unchanged.
    bool ReadString(std::string* text);

private:
    // Bytes between the read position and the end; -1 when unknown.
    int64_t BytesLeft() const;

    FILE* file = nullptr;
    bool ownsFile = false;
};
