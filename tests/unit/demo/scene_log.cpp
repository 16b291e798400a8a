/*
 * Condenses the fake GL's call log into short event strings that the scene tests compare.
 * SceneEvents reads the log once. Calls between an outermost glPushMatrix and its glPopMatrix fold
 * into one Print or Picture event, emitted at the pop. A run from glBegin(GL_TRIANGLES) to glEnd
 * becomes Mesh with its vertex count. Listed state calls become named events, using Enum for GL
 * constants and TextureName for textures. The prefix overload filters that same list.
 */
#include "tests/unit/demo/scene_log.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdio>
#include <map>

#include "demo/globals.h"
#include "resources/font.h"
#include "tests/support/fake_gl.h"

namespace testsupport {

namespace {

using testsupport::GlCall;

// Known constants print by name and any other value in hexadecimal, so an unlisted enum still
// compares exactly.
std::string Enum(double value) {
    static const std::map<int, const char*> kNames = {
        {GL_BLEND, "BLEND"},
        {GL_DEPTH_TEST, "DEPTH_TEST"},
        {GL_CULL_FACE, "CULL_FACE"},
        {GL_LIGHTING, "LIGHTING"},
        {GL_LIGHT0, "LIGHT0"},
        {GL_LIGHT1, "LIGHT1"},
        {GL_TEXTURE_GEN_S, "TEXTURE_GEN_S"},
        {GL_TEXTURE_GEN_T, "TEXTURE_GEN_T"},
        {GL_TEXTURE_2D, "TEXTURE_2D"},
        {GL_ONE, "ONE"},
        {GL_ZERO, "ZERO"},
        {GL_SRC_ALPHA, "SRC_ALPHA"},
        {GL_ONE_MINUS_SRC_ALPHA, "ONE_MINUS_SRC_ALPHA"},
        {GL_S, "S"},
        {GL_T, "T"},
        {GL_SPHERE_MAP, "SPHERE_MAP"},
        {GL_AMBIENT, "AMBIENT"},
        {GL_DIFFUSE, "DIFFUSE"},
        {GL_SPECULAR, "SPECULAR"},
        {GL_POSITION, "POSITION"},
        {GL_SPOT_DIRECTION, "SPOT_DIRECTION"},
        {GL_SHININESS, "SHININESS"},
        {GL_AMBIENT_AND_DIFFUSE, "AMBIENT_AND_DIFFUSE"},
        {GL_FRONT_AND_BACK, "FRONT_AND_BACK"},
    };
    auto it = kNames.find(static_cast<int>(value));
    if (it != kNames.end()) return it->second;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%X", static_cast<unsigned>(value));
    return buffer;
}

std::string DrawMode(double mode) {
    if (mode == GL_TRIANGLES) return "TRIANGLES";
    if (mode == GL_LINES) return "LINES";
    return "mode " + std::to_string(static_cast<int>(mode));
}

// Prints up to count values starting at args[from], stopping at the end of args; %.9g lets every
// float round-trip, so 0.7f prints as 0.699999988.
std::string Numbers(const std::vector<double>& args, size_t from, size_t count) {
    std::string out;
    for (size_t i = from; i < from + count && i < args.size(); ++i) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%s%.9g", out.empty() ? "" : " ", args[i]);
        out += buffer;
    }
    return out;
}

// Finds the scene texture holding this GL name. Textures with kNoName are skipped so they never
// match, and an unmatched name becomes unknown followed by its number.
std::string TextureName(double glName) {
    for (const auto& t : demo::kSceneTextures)
        if (t.texture->GetName() != dru_cTexture::kNoName && t.texture->GetName() == glName)
            return t.name;
    return "unknown " + Numbers({glName}, 0, 1);
}

// One PrintText: its glTranslated gives x and y, its glListBase the set and
// size (list base + 256 x size / 8 + 128 x set - 32), its glCallLists the
// text, which the fake recorded by address.
struct Print {
    double x = 0, y = 0;
    long set = 0, size = 0;
    std::string text;
};

// Gives Print x y set size text, the form the greetings tests expect.
std::string Describe(const Print& p) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Print %g %g %ld %ld ", p.x, p.y, p.set, p.size);
    return buffer + p.text;
}

}  // namespace

std::vector<std::string> SceneEvents() {
    std::vector<std::string> events;
    const auto& calls = testsupport::FakeGl().calls;
    // Only the outermost push and pop open and close a group; nested pairs just change the depth.
    int nested = 0;
    bool groupIsPrint = false, groupIsPicture = false;
    std::string groupTexture;
    Print print;
    long meshVertices = -1;
    for (const GlCall& c : calls) {
        const std::string& n = c.name;
        if (n == "glPushMatrix") {
            if (nested++ == 0) {
                groupIsPrint = groupIsPicture = false;
                groupTexture.clear();
                print = Print{};
            }
            continue;
        }
        if (n == "glPopMatrix") {
            if (--nested == 0) {
                // One group can yield both events, with the Print first.
                if (groupIsPrint) events.push_back(Describe(print));
                if (groupIsPicture) events.push_back("Picture " + groupTexture);
            }
            continue;
        }
        // Inside a group, calls only fill the group's state, so their binds and begins never
        // appear as events of their own.
        if (nested > 0) {
            if (n == "glOrtho") groupIsPrint = true;
            if (n == "glTranslated") print.x = c.args[0], print.y = c.args[1];
            if (n == "glListBase") {
                // Inverts the list base: for set 1 at size 64 the base is listBase + 2048 + 128 -
                // 32, so the offset is 2176, the size is 2176 / 256 x 8 = 64 and the set is 2176 %
                // 256 / 128 = 1.
                const long offset = static_cast<long>(c.args[0]) - static_cast<long>(listBase) + 32;
                print.size = offset / 256 * 8;
                print.set = offset % 256 / 128;
            }
            if (n == "glCallLists") {
                // The fake recorded the text pointer as a number, so the string must still exist
                // when the log is condensed; args[0] gives its length.
                const char* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(c.args[2]));
                print.text.assign(text, static_cast<size_t>(c.args[0]));
            }
            if (n == "glBindTexture") groupTexture = TextureName(c.args[1]);
            if (n == "glBegin" && c.args[0] == GL_QUADS) groupIsPicture = true;
            continue;
        }
        // Inside a mesh only vertices are counted, and every other call up to glEnd is dropped.
        if (meshVertices >= 0) {
            if (n == "glVertex3f") ++meshVertices;
            if (n == "glEnd") {
                events.push_back("Mesh " + std::to_string(meshVertices));
                meshVertices = -1;
            }
            continue;
        }
        // meshVertices -1 means no mesh is open, and other begin modes are logged by number. Light
        // events give the light index as its offset from GL_LIGHT0, with three values for
        // SPOT_DIRECTION and four otherwise. Calls not listed here are dropped.
        if (n == "glBegin" && c.args[0] == GL_TRIANGLES) meshVertices = 0;
        else if (n == "glBegin") events.push_back("Begin " + Numbers(c.args, 0, 1));
        else if (n == "glEnable" || n == "glDisable") events.push_back(n.substr(2) + " " + Enum(c.args[0]));
        else if (n == "glBlendFunc") events.push_back("BlendFunc " + Enum(c.args[0]) + " " + Enum(c.args[1]));
        else if (n == "glColor3f" || n == "glColor4f") events.push_back("Color " + Numbers(c.args, 0, c.args.size()));
        else if (n == "glBindTexture") events.push_back("Bind " + TextureName(c.args[1]));
        else if (n == "glLoadIdentity") events.push_back("LoadIdentity");
        else if (n == "gluLookAt") events.push_back("LookAt " + Numbers(c.args, 0, 9));
        else if (n == "glTranslatef") events.push_back("Translate " + Numbers(c.args, 0, 3));
        else if (n == "glScalef") events.push_back("Scale " + Numbers(c.args, 0, 3));
        else if (n == "glRotatef") events.push_back("Rotate " + Numbers(c.args, 0, 4));
        else if (n == "glDrawElements") events.push_back("Elements " + DrawMode(c.args[0]) + " " + Numbers(c.args, 1, 1));
        else if (n == "glMaterialf") events.push_back("Material " + Enum(c.args[1]) + " " + Numbers(c.args, 2, 1) + " " + Enum(c.args[0]));
        else if (n == "glMaterialfv") events.push_back("Material " + Enum(c.args[1]) + " " + Numbers(c.args, 2, 4) + " " + Enum(c.args[0]));
        else if (n == "glLightfv") events.push_back("Light " + Numbers({c.args[0] - GL_LIGHT0}, 0, 1) + " " + Enum(c.args[1]) + " " + Numbers(c.args, 2, c.args[1] == GL_SPOT_DIRECTION ? 3 : 4));
        else if (n == "glTexGeni") events.push_back("TexGen " + Enum(c.args[0]) + " " + Enum(c.args[2]));
        else if (n == "glDeleteLists") events.push_back("DeleteLists");
    }
    return events;
}

// Keeps, in log order, the events that start with any of the prefixes, so Enable matches every
// Enable event, and each event is kept once even if several prefixes match.
std::vector<std::string> SceneEvents(const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const std::string& e : SceneEvents())
        for (const std::string& p : prefixes)
            if (e.compare(0, p.size(), p) == 0) {
                out.push_back(e);
                break;
            }
    return out;
}

}  // namespace testsupport
