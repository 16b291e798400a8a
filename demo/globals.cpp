#include "demo/globals.h"

// Defined in one translation unit so that they are constructed in this order
// (archive, music player, textures) and destroyed in the reverse order after
// the entry point returns: the music player's last shutdown comes after
// every texture, the archive's last close after the music player.
dru_cArchive demoArchive;
dru_cMusic demoMusic;
dru_cArchive* dataArchive = nullptr;

const dru_tTimeTriple startPosition = {0, 0, 0};

#define DEMO_DEFINE_TEXTURE(name) dru_cTexture name;
DEMO_SCENE_TEXTURES(DEMO_DEFINE_TEXTURE)
#undef DEMO_DEFINE_TEXTURE

namespace demo {

#define DEMO_TEXTURE_ENTRY(name) {#name, &name},
const SceneTextureEntry kSceneTextures[kSceneTextureCount] = {DEMO_SCENE_TEXTURES(DEMO_TEXTURE_ENTRY)};
#undef DEMO_TEXTURE_ENTRY

}  // namespace demo
