#pragma once
// A fixture for the call-sequence tests of the 3D scenes: the recording fake
// GL, and every picture of the greetings, morph and tunnel scenes as a small
// solid BMP in an archive published through dataArchive, so the scenes'
// textures hold GL names that the condensed log can tell apart.

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/archive_builder.h"

namespace testsupport {

class SceneFrames : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<testsupport::TempFile> data_;
};

}  // namespace testsupport
