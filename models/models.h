#pragma once
// The compiled-in models. Each routine draws one fixed triangle list in
// immediate mode: glBegin(GL_TRIANGLES), then glNormal3f, glTexCoord2f and
// glVertex3f per vertex, then glEnd(), and nothing else. The caller binds the
// texture, sets the matrices and the render state, and holds a current
// context outside any glBegin/glEnd pair. Afterwards the current normal and
// texture coordinate are those of the last vertex.

// The greetings scene's sky, seen from inside.
void DrawSkySphere();
// The winged figure's two wings.
void DrawWings();
// The chrome-object scene's shell around the eye, seen from inside.
void DrawChromeObject();
// The machine scene's pebble-like body.
void DrawMachineObject();
// The synapse-helix scene's shape, drawn once per copy and pass.
void DrawSynapse();
// The tunnel scene's torus, seen from inside its tube.
void DrawTorus();

// The winged figure's body (open only at its two eye sockets), its two eyes
// (covering those openings), its hair and its hip feathers, in the body's
// model frame (head up along y, facing +z).
void DrawBody();
void DrawEyes();
void DrawHair();
void DrawHipFeathers();
