#pragma once
// The demo layer's global objects: the data archive, the music player, the
// pointer every loader reaches the archive through, and the scene textures.
// They exist, empty, for the whole run; a scene fills its textures in its
// init and empties them in its deinit.

#include <cstdint>

#include "resources/archive.h"
#include "resources/music.h"
#include "resources/texture.h"

// The data file, opened and closed by the entry point.
extern dru_cArchive demoArchive;
// The one music player, driven by the music part.
extern dru_cMusic demoMusic;
// The archive every texture and music load reads; null means loose files.
extern dru_cArchive* dataArchive;

// The script's start position (minutes, seconds, milliseconds). The clock
// starts there, and the music part positions a streamed file at it.
struct dru_tTimeTriple {
    uint32_t minutes, seconds, milliseconds;
};
extern const dru_tTimeTriple startPosition;

// Scene textures, in the order they are constructed. The comment names the
// entry the loading scene requests.
extern dru_cTexture texFond01;          // "fond01.bmp", chrome object
extern dru_cTexture texTexelRadial;     // "texelradial.bmp", chrome object
extern dru_cTexture texHalo;            // "halo.bmp", desert
extern dru_cTexture texCubeFace;        // "ken_gatchaman.bmp", chrome object
extern dru_cTexture texTexturePiece2;   // "texturepiece_2.bmp", machine
extern dru_cTexture texTextSynapse;     // "text_synaspe.bmp", synapse helix
extern dru_cTexture texScreenMask;      // "screen_mask.bmp", synapse helix; never freed by it
extern dru_cTexture texFlotteWave;      // "flottewave.bmp", desert
extern dru_cTexture texStaticMetal;     // "staticmetal.bmp", morph
extern dru_cTexture texTextTunnel;      // "text_tunnel.bmp", tunnel
extern dru_cTexture texChromeTxt;       // "chrometxt.bmp", chrome object
extern dru_cTexture texChromeTxtRound;  // "chrometxtround.bmp", machine
extern dru_cTexture texChromeSpot;      // "chrome_spot.bmp", synapse helix
extern dru_cTexture texWaveChrome;      // "wavechrome.bmp", desert
extern dru_cTexture texSteelChrome;     // "steelchrome.bmp", morph
extern dru_cTexture texTunnelChrome;    // "chrometxt.bmp", tunnel
extern dru_cTexture texTitle;           // "ntitle.bmp" (synapse helix), then "title.bmp" (chrome object)
extern dru_cTexture texMachine;         // "machineslavation.bmp", machine
extern dru_cTexture texTwirl;           // "twirl.bmp" + alpha, tunnel
extern dru_cTexture texPicDesign;       // "picdesign.bmp" + alpha, morph
extern dru_cTexture texMorphSky;        // "super_ciel.bmp", morph
extern dru_cTexture texEndLogo;         // "logo_tamsk.bmp", end scroller
extern dru_cTexture texDesertGirl;      // "desertgirl.bmp", desert
extern dru_cTexture texIntroLogo;       // "logo_tamsk.bmp", intro
extern dru_cTexture texGreetScreen;     // "greetscreen.bmp" + alpha, greetings
extern dru_cTexture texGreetSky;        // "super_ciel.bmp", greetings
extern dru_cTexture texSkin;            // "skin.bmp", greetings
extern dru_cTexture texEye;             // "eye.bmp", greetings
extern dru_cTexture texHair;            // "cheveux.bmp", greetings
extern dru_cTexture texFeather;         // "plume.bmp", greetings
extern dru_cTexture texFontTunnel;      // "font.bmp" + alpha, tunnel
extern dru_cTexture texFontGreet;       // "font.bmp" + alpha, greetings
extern dru_cTexture texFontIntro;       // "font.bmp" + alpha, intro
extern dru_cTexture texFontEnd;         // "font.bmp" + alpha, end scroller
extern dru_cTexture texFake;            // "fake.bmp", end scroller; loaded, never drawn

namespace demo {

constexpr int kSceneTextureCount = 35;

// Every scene texture with its name, in construction order: lets tests and
// tools ask which objects hold pictures at a given moment.
struct SceneTextureEntry {
    const char* name;
    dru_cTexture* texture;
};
extern const SceneTextureEntry kSceneTextures[kSceneTextureCount];

}  // namespace demo
