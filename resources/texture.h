#pragma once
// dru_cTexture: an image that also owns one OpenGL texture object. Loaded
// from the data archive (or loose files), decoded, uploaded once with linear
// filtering and mipmaps, bound by the scenes, freed when a scene ends. The
// pixels stay after the upload: the picture drawer tests them.

#include "resources/image.h"

#include <GL/gl.h>  // GLuint, the texture object's name

class dru_cArchive;

class dru_cTexture : public dru_cImage {
public:
    // The name value that means "no texture object".
    static constexpr GLuint kNoName = ~GLuint{0};

    dru_cTexture();
    ~dru_cTexture() override;

    // Deletes the texture object (when there is one) and the pixels.
    void Free() override;
    // White pixels and a bound, filtered object without image.
    bool Create(uint32_t width, uint32_t height, uint32_t format) override;
    // Decodes and uploads; the upload runs even when decoding failed.
    bool LoadFromMemory(const uint8_t* bmp, size_t bmpLength, const uint8_t* alphaBmp,
                        size_t alphaLength) override;
    bool LoadFromFiles(FILE* file, FILE* alphaFile) override;
    // The picture `entryName` and, unless null, its alpha companion from the
    // archive; without archive, loose files of those names.
    virtual bool LoadFromArchive(const char* entryName, const char* alphaEntryName,
                                 dru_cArchive* archive);

    // Creates the texture object and uploads the pixels, as RGBA when
    // `hasAlpha`, else converted to RGB. Only into a fresh object.
    bool Upload(bool hasAlpha);
    void CreateTextureName();
    void UploadPixels();
    // Binds the object; without one nothing changes and whatever was bound
    // stays bound.
    void Bind() const;

    GLuint GetName() const { return name; }

private:
    GLuint name;
};
