#include "resources/texture.h"

#include "platform/win32/win32.h"
#include "resources/archive.h"

#include <GL/glu.h>  // gluBuild2DMipmaps

#include <cstring>

namespace {

// An entry's cached bytes and their length; null when the archive has no
// such entry or cannot load it.
const uint8_t* EntryBytes(dru_cArchive& archive, const char* name, size_t* length) {
    *length = 0;
    const unsigned char* bytes = archive.Load(name);
    const dru_cArchiveEntry* entry = bytes ? archive.FindEntry(name) : nullptr;
    if (!entry || entry->size <= 0) return nullptr;
    *length = static_cast<size_t>(entry->size);
    return bytes;
}

}  // namespace

dru_cTexture::dru_cTexture() : name(kNoName) {}

dru_cTexture::~dru_cTexture() { dru_cTexture::Free(); }

void dru_cTexture::Free() {
    if (name != kNoName) {
        // Global textures can outlive the window (they are destroyed after
        // the program's entry point returns). With no context current the
        // name belongs to nothing any more and is only forgotten.
        if (wglGetCurrentContext()) glDeleteTextures(1, &name);
        name = kNoName;
    }
    dru_cImage::Free();
}

bool dru_cTexture::Create(uint32_t newWidth, uint32_t newHeight, uint32_t newFormat) {
    const bool ok = dru_cImage::Create(newWidth, newHeight, newFormat);
    if (ok) CreateTextureName();
    return ok;
}

bool dru_cTexture::LoadFromMemory(const uint8_t* bmp, size_t bmpLength, const uint8_t* alphaBmp,
                                  size_t alphaLength) {
    Free();
    const bool ok = dru_cImage::LoadFromMemory(bmp, bmpLength, alphaBmp, alphaLength);
    const bool up = Upload(alphaBmp != nullptr);
    return ok && up;
}

bool dru_cTexture::LoadFromFiles(FILE* file, FILE* alphaFile) {
    Free();
    const bool ok = dru_cImage::LoadFromFiles(file, alphaFile);
    const bool up = Upload(alphaFile != nullptr);
    return ok && up;
}

bool dru_cTexture::Upload(bool hasAlpha) {
    // A texture is uploaded only into a fresh object; every loader frees first.
    if (name != kNoName) return false;
    CreateTextureName();
    if (name == kNoName) return false;
    if (hasAlpha) {
        UploadPixels();
        return true;
    }
    const bool ok = Convert(PIXEL_RGB);
    if (ok) UploadPixels();
    return ok;
}

void dru_cTexture::CreateTextureName() {
    if (name != kNoName) return;
    glGenTextures(1, &name);
    if (name == kNoName) return;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void dru_cTexture::UploadPixels() {
    if (name == kNoName) return;
    if (bytesPerPixel != 3 && bytesPerPixel != 4) Convert(PIXEL_RGB);
    // 16-bit pixels that could not be converted would be read as 3 bytes
    // each, past the end of their buffer: nothing is handed over then.
    if (pixels && bytesPerPixel != 3 && bytesPerPixel != 4) return;
    const GLenum fmt = bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    const GLsizei w = static_cast<GLsizei>(width);
    const GLsizei h = static_cast<GLsizei>(height);
    glBindTexture(GL_TEXTURE_2D, name);
    // The top row goes first, so it lies at t = 0. Level 0 is loaded here and
    // again by the mipmap builder, which scales sides that are not powers of
    // two; with the linear minification filter only level 0 is sampled.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(fmt), w, h, 0, fmt, GL_UNSIGNED_BYTE,
                 pixels.get());
    gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(fmt), w, h, fmt, GL_UNSIGNED_BYTE,
                      pixels.get());
}

void dru_cTexture::Bind() const {
    if (name != kNoName) glBindTexture(GL_TEXTURE_2D, name);
}

bool dru_cTexture::LoadFromArchive(const char* entryName, const char* alphaEntryName,
                                   dru_cArchive* archive) {
    Free();
    if (!archive) return Load(entryName, alphaEntryName);

    size_t colourLength = 0;
    const uint8_t* colour = EntryBytes(*archive, entryName, &colourLength);
    // Naming the picture as its own companion reads the entry once; its
    // brightness becomes its alpha.
    size_t companionLength = 0;
    const uint8_t* companion = nullptr;
    if (alphaEntryName && entryName) {
        if (std::strcmp(alphaEntryName, entryName) == 0) {
            companion = colour;
            companionLength = colourLength;
        } else {
            companion = EntryBytes(*archive, alphaEntryName, &companionLength);
        }
    }
    const bool ok = dru_cImage::LoadFromMemory(colour, colourLength, companion, companionLength);

    // The archive keeps no copy once the pictures are decoded.
    if (entryName) archive->Release(entryName);
    if (alphaEntryName) archive->Release(alphaEntryName);
    // The object is made even when decoding failed: a texture without image.
    const bool up = Upload(alphaEntryName != nullptr);
    return ok && up;
}
