#include "demo/globals.h"

// Defined in one translation unit so that they are constructed in this order
// (archive, music player, textures) and destroyed in the reverse order after
// the entry point returns: the music player's last shutdown comes after
// every texture, the archive's last close after the music player.
dru_cArchive demoArchive;
dru_cMusic demoMusic;
dru_cArchive* dataArchive = nullptr;

const dru_tTimeTriple startPosition = {0, 0, 0};

dru_cTexture texFond01;
dru_cTexture texTexelRadial;
dru_cTexture texHalo;
dru_cTexture texCubeFace;
dru_cTexture texTexturePiece2;
dru_cTexture texTextSynapse;
dru_cTexture texScreenMask;
dru_cTexture texFlotteWave;
dru_cTexture texStaticMetal;
dru_cTexture texTextTunnel;
dru_cTexture texChromeTxt;
dru_cTexture texChromeTxtRound;
dru_cTexture texChromeSpot;
dru_cTexture texWaveChrome;
dru_cTexture texSteelChrome;
dru_cTexture texTunnelChrome;
dru_cTexture texTitle;
dru_cTexture texMachine;
dru_cTexture texTwirl;
dru_cTexture texPicDesign;
dru_cTexture texMorphSky;
dru_cTexture texEndLogo;
dru_cTexture texDesertGirl;
dru_cTexture texIntroLogo;
dru_cTexture texGreetScreen;
dru_cTexture texGreetSky;
dru_cTexture texSkin;
dru_cTexture texEye;
dru_cTexture texHair;
dru_cTexture texFeather;
dru_cTexture texFontTunnel;
dru_cTexture texFontGreet;
dru_cTexture texFontIntro;
dru_cTexture texFontEnd;
dru_cTexture texFake;

namespace demo {

#define DEMO_TEXTURE(name) {#name, &name}
const SceneTextureEntry kSceneTextures[kSceneTextureCount] = {
    DEMO_TEXTURE(texFond01),         DEMO_TEXTURE(texTexelRadial),   DEMO_TEXTURE(texHalo),
    DEMO_TEXTURE(texCubeFace),       DEMO_TEXTURE(texTexturePiece2), DEMO_TEXTURE(texTextSynapse),
    DEMO_TEXTURE(texScreenMask),     DEMO_TEXTURE(texFlotteWave),    DEMO_TEXTURE(texStaticMetal),
    DEMO_TEXTURE(texTextTunnel),     DEMO_TEXTURE(texChromeTxt),     DEMO_TEXTURE(texChromeTxtRound),
    DEMO_TEXTURE(texChromeSpot),     DEMO_TEXTURE(texWaveChrome),    DEMO_TEXTURE(texSteelChrome),
    DEMO_TEXTURE(texTunnelChrome),   DEMO_TEXTURE(texTitle),         DEMO_TEXTURE(texMachine),
    DEMO_TEXTURE(texTwirl),          DEMO_TEXTURE(texPicDesign),     DEMO_TEXTURE(texMorphSky),
    DEMO_TEXTURE(texEndLogo),        DEMO_TEXTURE(texDesertGirl),    DEMO_TEXTURE(texIntroLogo),
    DEMO_TEXTURE(texGreetScreen),    DEMO_TEXTURE(texGreetSky),      DEMO_TEXTURE(texSkin),
    DEMO_TEXTURE(texEye),            DEMO_TEXTURE(texHair),          DEMO_TEXTURE(texFeather),
    DEMO_TEXTURE(texFontTunnel),     DEMO_TEXTURE(texFontGreet),     DEMO_TEXTURE(texFontIntro),
    DEMO_TEXTURE(texFontEnd),        DEMO_TEXTURE(texFake),
};
#undef DEMO_TEXTURE

}  // namespace demo
