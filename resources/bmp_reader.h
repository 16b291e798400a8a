#pragma once
// dru_cBmpReader: reads the BMP pictures the demo accepts (16-bit 5-5-5 and
// 5-6-5, 24-bit, 32-bit) row by row out of a whole file held in memory.
// The file's bytes are borrowed: the caller keeps them alive while the
// reader is attached. The reader is told the file's length and refuses any
// picture whose header promises more than the bytes hold, so hostile or cut
// files are refused instead of read past their end.

#include <cstddef>
#include <cstdint>

class dru_cBmpReader {
public:
    dru_cBmpReader();
    // Takes the file when it is at least a whole header long, starts with
    // "BM" and has compression 0 or 3; otherwise detaches and refuses.
    virtual bool Attach(const uint8_t* data, size_t length);
    // Writes the header's width and height (also for pictures it cannot
    // read) and answers IsSupported(). False when nothing is attached.
    virtual bool GetSize(int32_t* width, int32_t* height);
    // Bytes per pixel of the decoded rows (2 or 3) with their pixel format
    // written through `format`; 0, format untouched, when the picture cannot
    // be read (nothing attached, unsupported depth or shape, unknown masks).
    virtual uint32_t GetFormat(uint32_t* format);
    // Writes picture row `row` (0 = top) to dst: width x 3 bytes red, green,
    // blue for 24- and 32-bit pictures, width x 2 bytes (the stored words)
    // for 16-bit ones.
    virtual bool ReadRow(uint32_t row, uint8_t* dst);
    virtual ~dru_cBmpReader();

    // A file is attached, its depth is 16, 24 or 32 bits, its sides are
    // positive, its decoded picture fits in 32 bits and all of its rows lie
    // within the attached bytes.
    bool IsSupported() const;

private:
    uint32_t StoredBytesPerPixel() const;
    uint32_t DataStart() const;

    const uint8_t* bmp;
    size_t length;
};
