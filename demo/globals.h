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

// The scene textures, written once: each X(name) row below becomes a
// global's declaration here, its definition and its entry in
// kSceneTextures. Rows are in the order the textures are constructed; the
// comment names the entry the loading scene requests.
#define DEMO_SCENE_TEXTURES(X)                                                                 \
    X(texFond01)          /* "fond01.bmp", chrome object */                                    \
    X(texTexelRadial)     /* "texelradial.bmp", chrome object */                               \
    X(texHalo)            /* "halo.bmp", desert */                                             \
    X(texCubeFace)        /* "ken_gatchaman.bmp", chrome object */                             \
    X(texTexturePiece2)   /* "texturepiece_2.bmp", machine */                                  \
    X(texTextSynapse)     /* "text_synaspe.bmp", synapse helix */                              \
    X(texScreenMask)      /* "screen_mask.bmp", synapse helix; never freed by it */            \
    X(texFlotteWave)      /* "flottewave.bmp", desert */                                       \
    X(texStaticMetal)     /* "staticmetal.bmp", morph */                                       \
    X(texTextTunnel)      /* "text_tunnel.bmp", tunnel */                                      \
    X(texChromeTxt)       /* "chrometxt.bmp", chrome object */                                 \
    X(texChromeTxtRound)  /* "chrometxtround.bmp", machine */                                  \
    X(texChromeSpot)      /* "chrome_spot.bmp", synapse helix */                               \
    X(texWaveChrome)      /* "wavechrome.bmp", desert */                                       \
    X(texSteelChrome)     /* "steelchrome.bmp", morph */                                       \
    X(texTunnelChrome)    /* "chrometxt.bmp", tunnel */                                        \
    X(texTitle)           /* "ntitle.bmp" (synapse helix), then "title.bmp" (chrome object) */ \
    X(texMachine)         /* "machineslavation.bmp", machine */                                \
    X(texTwirl)           /* "twirl.bmp" + alpha, tunnel */                                    \
    X(texPicDesign)       /* "picdesign.bmp" + alpha, morph */                                 \
    X(texMorphSky)        /* "super_ciel.bmp", morph */                                        \
    X(texEndLogo)         /* "logo_tamsk.bmp", end scroller */                                 \
    X(texDesertGirl)      /* "desertgirl.bmp", desert */                                       \
    X(texIntroLogo)       /* "logo_tamsk.bmp", intro */                                        \
    X(texGreetScreen)     /* "greetscreen.bmp" + alpha, greetings */                           \
    X(texGreetSky)        /* "super_ciel.bmp", greetings */                                    \
    X(texSkin)            /* "skin.bmp", greetings */                                          \
    X(texEye)             /* "eye.bmp", greetings */                                           \
    X(texHair)            /* "cheveux.bmp", greetings */                                       \
    X(texFeather)         /* "plume.bmp", greetings */                                         \
    X(texFontTunnel)      /* "font.bmp" + alpha, tunnel */                                     \
    X(texFontGreet)       /* "font.bmp" + alpha, greetings */                                  \
    X(texFontIntro)       /* "font.bmp" + alpha, intro */                                      \
    X(texFontEnd)         /* "font.bmp" + alpha, end scroller */                               \
    X(texFake)            /* "fake.bmp", end scroller; loaded, never drawn */

#define DEMO_DECLARE_TEXTURE(name) extern dru_cTexture name;
DEMO_SCENE_TEXTURES(DEMO_DECLARE_TEXTURE)
#undef DEMO_DECLARE_TEXTURE

namespace demo {

#define DEMO_COUNT_TEXTURE(name) +1
constexpr int kSceneTextureCount = 0 DEMO_SCENE_TEXTURES(DEMO_COUNT_TEXTURE);
#undef DEMO_COUNT_TEXTURE

// Every scene texture with its name, in construction order: lets tests and
// tools ask which objects hold pictures at a given moment.
struct SceneTextureEntry {
    const char* name;
    dru_cTexture* texture;
};
extern const SceneTextureEntry kSceneTextures[kSceneTextureCount];

}  // namespace demo
