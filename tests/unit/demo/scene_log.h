#pragma once
// The fake GL's log of a 3D scene's frame, condensed into readable events so
// a test can compare a scene's whole pass structure in one table:
//   "Enable BLEND", "Disable DEPTH_TEST", "BlendFunc ONE ONE",
//   "Color 0.75 0.75 0.75", "Bind texStaticMetal", "LoadIdentity",
//   "LookAt 0 0 100 0 0 0 0 1 0", "Translate ...", "Scale ...", "Rotate ...",
//   "Mesh <vertices>" (one glBegin(GL_TRIANGLES) block),
//   "Elements TRIANGLES <count>" / "Elements LINES <count>",
//   "Picture <texture>" (one picture drawer quad, matrices pushed and popped),
//   "Print <x> <y> <set> <size> <text>" (one PrintText),
//   "Material <pname> a b c d", "Light <n> <pname> a b c d",
//   "TexGen S SPHERE_MAP", "ListBase", "DeleteLists".
// Textures are named by their global object, found through kSceneTextures.

#include <string>
#include <vector>

namespace testsupport {

std::vector<std::string> SceneEvents();

// The events that start with one of `prefixes`.
std::vector<std::string> SceneEvents(const std::vector<std::string>& prefixes);

}  // namespace testsupport
