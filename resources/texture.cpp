#include "resources/texture.h"

#include <GL/glu.h>  // gluBuild2DMipmaps

dru_cTexture::dru_cTexture() : name(kNoName) {}

dru_cTexture::~dru_cTexture() { dru_cTexture::Free(); }

void dru_cTexture::Free() {
    if (name != kNoName) {
        glDeleteTextures(1, &name);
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
    return false;
}
