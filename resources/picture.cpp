#include "resources/picture.h"

#include "resources/texture.h"

#include <GL/gl.h>
#include <GL/glu.h>  // gluUnProject

namespace {
constexpr double kWindowDepth = 0.95;
}  // namespace

dru_cPicture::dru_cPicture() {}

dru_cPicture::~dru_cPicture() {}

void dru_cPicture::Draw(const dru_cTexture* texture, const PictureParams* params) {
    if (!texture || !params || !texture->GetPixels()) return;
    if (texture->GetFormat() != PIXEL_RGB && texture->GetFormat() != PIXEL_RGBA) return;

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float w = params->fullScreen ? static_cast<float>(viewport[2])
                                       : static_cast<float>(texture->GetWidth());
    const float h = params->fullScreen ? static_cast<float>(viewport[3])
                                       : static_cast<float>(texture->GetHeight());

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    GLdouble modelview[16];
    GLdouble projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);

    // Window corners lower-left, lower-right, upper-right, upper-left. The
    // picture's top row lies at t = 0, so the upper corners take t = 0 and
    // the picture shows upright.
    const double windowX[4] = {0.0, w, w, 0.0};
    const double windowY[4] = {0.0, 0.0, h, h};
    const float s[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float t[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    GLdouble x[4] = {}, y[4] = {}, z = 0.0;
    for (int i = 0; i < 4; ++i)
        gluUnProject(windowX[i], windowY[i], kWindowDepth, modelview, projection, viewport, &x[i],
                     &y[i], &z);
    // One depth for all four corners: the last corner's, moved by the offset.
    z += params->depthOffset;

    texture->Bind();
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glColor4f(params->r, params->g, params->b, params->a);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(s[i], t[i]);
        glVertex3d(x[i], y[i], z);
    }
    glEnd();
    glPopMatrix();
}
