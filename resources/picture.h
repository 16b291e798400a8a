#pragma once
// dru_cPicture: draws a texture as one screen-aligned quad, over the whole
// viewport or at the picture's own size from the window's lower-left corner.
// The quad is placed by unprojecting window corners at window depth 0.95, so
// it lies deep in the depth range whatever the current projection is.

class dru_cTexture;

// What Draw is asked to do. Every caller in the demo passes 1, 1, 1, 1, 0, true.
struct PictureParams {
    float r, g, b, a;   // colour of the quad's vertices
    float depthOffset;  // added to the quad's eye-space z; positive is nearer
    bool fullScreen;    // true: the viewport; false: the texture's size in pixels
};

class dru_cPicture {
public:
    dru_cPicture();
    virtual ~dru_cPicture();

    // Draws `texture` (only read; may be null) as the params say. A texture
    // without RGB or RGBA pixels draws nothing and makes no OpenGL call.
    void Draw(const dru_cTexture* texture, const PictureParams* params);
};
