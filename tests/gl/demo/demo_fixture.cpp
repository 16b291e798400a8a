#include "tests/gl/demo/demo_fixture.h"

#include <fstream>

#include "demo/globals.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/png_writer.h"

namespace demotest {

tests::support::ArchiveBuilder SceneArchive() {
    using testsupport::BmpBuilder;
    tests::support::ArchiveBuilder archive;
    archive.Stored("logo_tamsk.bmp", BmpBuilder::Solid(64, 64, kLogoRgb[0], kLogoRgb[1], kLogoRgb[2]).bytes)
        .Compressed("font.bmp", BmpBuilder::Solid(256, 256, 255, 255, 255).bytes)
        .Compressed("font_alpha.bmp", BmpBuilder::Solid(256, 256, 255, 255, 255).bytes)
        .Stored("fake.bmp", BmpBuilder::Solid(8, 8, 10, 20, 30).bytes);
    return archive;
}

std::string BuiltDataFile() {
#ifdef VELTRANE_BUILT_DATA
    std::ifstream probe(VELTRANE_BUILT_DATA, std::ios::binary);
    if (probe) return VELTRANE_BUILT_DATA;
#endif
    return {};
}

PublishedArchive::PublishedArchive(const char* path) {
    ok = demoArchive.Open(path);
    dataArchive = &demoArchive;
}

PublishedArchive::~PublishedArchive() {
    demoArchive.Close();
    dataArchive = nullptr;
}

bool WriteFramePng(const Frame& frame, const std::string& fileName) {
    return testsupport::WritePng(fileName.c_str(), 640, 480, frame.rgba.data(), 4);
}

}  // namespace demotest
