#pragma once
// What the 3D scenes share: the animation values that carry over from one
// scene to the next, the constants several scenes use, the spin rotations
// and small immediate-mode helpers. The render-state sequences that draw
// with the scene textures are in scene_passes.h. Nothing here resets the
// OpenGL state: a scene's last frame is the next scene's input.

// Rotation angles in degrees about X, Y and Z; shared by the desert,
// chrome-object, machine, morph and tunnel scenes and never reset.
extern float spinX;
extern float spinY;
extern float spinZ;
// Phase of the pulse in degrees (chrome-object and machine scenes).
extern double pulsePhase;
// 2 cos(pulsePhase), recomputed before use in each run that uses it.
extern float pulse;
// Phase of the synapse helix, used directly as radians.
extern float helixPhase;
// Camera parameter of the greetings scene; starts at -500.
extern float greetCamera;

// The single-precision value nearest to -1/3.
constexpr float kSpinScale = -0.33333334f;
// The demo's own pi: 3.141512 as a float, widened. Not the true pi.
constexpr double kDegToRad1 = static_cast<double>(3.141512f);
constexpr double kDegToRad2 = 1.0 / 180.0;

// An angle in degrees turned into radians the demo's way: times its pi, then
// times 1/180, in double precision.
inline double DegreesToRadians(double degrees) { return degrees * kDegToRad1 * kDegToRad2; }

// value += rate x step: the exact product of the two floats added in double
// precision, stored back as a float (or as a double for pulsePhase).
inline void AdvanceByStep(float& value, float rate, float step) {
    value = static_cast<float>(static_cast<double>(value) +
                               static_cast<double>(rate) * static_cast<double>(step));
}
inline void AdvanceByStep(double& value, float rate, float step) {
    value = value + static_cast<double>(rate) * static_cast<double>(step);
}

// pulse := 2 cos(pulsePhase in radians), stored as a float.
void UpdatePulse();

// Rotations by spinX, spinY and spinZ scaled by -1/3, in that order.
void ApplyScaledSpin();
// The same three rotations unscaled.
void ApplySpin();

// glTexGeni sphere-map mode for S and T; generation stays off until a
// chrome pass switches it on.
void SetSphereMapMode();

// The unit quad facing +z, from -1 to 1; binds nothing. No normals, no
// colour.
void DrawUnitQuad();

// The cube's 24 vertices as GL_QUADS, without binding anything.
void DrawCubeQuads();
