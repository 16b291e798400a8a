// The picture drawer's calls, against the recording fake GL (whose
// unprojection is the identity, so the quad's corners are the window points).

#include "resources/picture.h"
#include "resources/texture.h"
#include "tests/support/fake_gl.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::FakeGlCalls;
using testsupport::GlCall;

// Expected calls for one textured quad at depth z: corners run counter-clockwise from the window
// origin, and each corner's texture coordinate has t flipped, so window y = 0 takes t = 1. The
// tint comes from the params' colour.
std::vector<GlCall> Quad(double w, double h, double z, const PictureParams& p) {
    return {{"glBegin", {GL_QUADS}},
            {"glNormal3f", {0, 0, 1}},
            {"glColor4f", {p.r, p.g, p.b, p.a}},
            {"glTexCoord2f", {0, 1}},
            {"glVertex3d", {0, 0, z}},
            {"glTexCoord2f", {1, 1}},
            {"glVertex3d", {w, 0, z}},
            {"glTexCoord2f", {1, 0}},
            {"glVertex3d", {w, h, z}},
            {"glTexCoord2f", {0, 0}},
            {"glVertex3d", {0, h, z}},
            {"glEnd", {}}};
}

TEST(PictureFakeGl, DrawsTheViewportOrThePicturesOwnSize) {
    dru_cTexture texture;
    // A 256 by 128 texture makes the own-size case distinct from the full-screen case, which
    // expects the fake viewport's 640 by 480.
    ASSERT_TRUE(texture.Create(256, 128, PIXEL_RGBA));
    struct Case {
        const char* name;
        PictureParams params;
        double w, h;
    };
    const Case cases[] = {
        {"full screen", {1, 1, 1, 1, 0, true}, 640, 480},
        {"own size, tinted, moved nearer", {0.5f, 0.25f, 1, 0.75f, 0.5f, false}, 256, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the Create calls and the previous case's calls, so the recording holds only this
        // Draw.
        testsupport::ResetFakeGl();
        dru_cPicture picture;
        picture.Draw(&texture, &c.params);

        std::vector<GlCall> expect = {
            {"glGetIntegerv", {GL_VIEWPORT}},
            {"glMatrixMode", {GL_MODELVIEW}},
            {"glPushMatrix", {}},
            {"glLoadIdentity", {}},
            {"glGetDoublev", {GL_MODELVIEW_MATRIX}},
            {"glGetDoublev", {GL_PROJECTION_MATRIX}},
            {"gluUnProject", {0, 0, 0.95}},
            {"gluUnProject", {c.w, 0, 0.95}},
            {"gluUnProject", {c.w, c.h, 0.95}},
            {"gluUnProject", {0, c.h, 0.95}},
            {"glBindTexture", {GL_TEXTURE_2D, double(texture.GetName())}},
        };
        // The corners are unprojected at window depth 0.95, and the identity unprojection keeps
        // that z; the depth offset is then added, e.g. 0.95 + 0.5 = 1.45 in the second case.
        const std::vector<GlCall> q = Quad(c.w, c.h, 0.95 + c.params.depthOffset, c.params);
        expect.insert(expect.end(), q.begin(), q.end());
        expect.push_back({"glPopMatrix", {}});
        EXPECT_EQ(FakeGlCalls(), expect);
    }
}

TEST(PictureFakeGl, TexturesWithoutDrawablePixelsMakeNoCall) {
    const PictureParams params = {1, 1, 1, 1, 0, true};
    dru_cTexture empty;
    dru_cTexture words;
    testsupport::ResetFakeGl();
    ASSERT_TRUE(words.Create(2, 2, PIXEL_RGB565));
    // Drops the Create calls so that only what Draw issues is compared.
    testsupport::ResetFakeGl();
    dru_cPicture picture;
    picture.Draw(nullptr, &params);
    picture.Draw(&empty, &params);
    // A 16-bit RGB565 texture also counts as having no drawable pixels, so like a null or
    // never-created texture it makes Draw issue nothing, not even the viewport query.
    picture.Draw(&words, &params);
    EXPECT_TRUE(FakeGlCalls().empty());
}

}  // namespace
