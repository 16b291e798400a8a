// The model generator run as the build runs it, with a step made to fail:
// MESHGEN_FAIL_SOLVE=<n> fails the n-th linear solve of the run as a
// singular system would, and MESHGEN_FAIL_SETTLE=<n> makes the n-th settle
// loop run out of rounds as one that cannot settle would. Whatever step that
// lands in, the run must end with exit code 1 and one line naming the model
// and the step, and leave no table (nor a part of one) behind for the build
// to compile. A table that cannot be written, meshgen's or morphgen's, ends
// its run naming the path and the system's reason.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/read_file.h"

namespace {

namespace fs = std::filesystem;

class MeshgenRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("veltrane_meshgen_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs meshgen with `args`, the n-th solve failing when `failSolve` is
    // not 0; returns its exit code and keeps what it wrote to stderr.
    int Meshgen(long failSolve, const std::string& args, long failSettle = 0) {
        std::string command;
        if (failSolve != 0) command = "MESHGEN_FAIL_SOLVE=" + std::to_string(failSolve) + " ";
        if (failSettle != 0) command += "MESHGEN_FAIL_SETTLE=" + std::to_string(failSettle) + " ";
        return Run(command + VELTRANE_MESHGEN_COMMAND + " " + args);
    }

    // Runs `command` through the shell, its stderr kept, as Meshgen does.
    int Run(const std::string& command) {
        const std::string line = command + " 2>" + (dir_ / "stderr.txt").string();
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Stderr() const {
        const std::vector<uint8_t> bytes = testsupport::ReadFile((dir_ / "stderr.txt").string());
        return std::string(bytes.begin(), bytes.end());
    }

    // The files in the folder besides the captured stderr.
    std::string Written() const {
        std::string names;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename() != "stderr.txt") names += entry.path().filename().string() + " ";
        return names;
    }

    fs::path dir_;
};

struct FailureCase {
    const char* name;
    // The model, and whether its refit runs rather than its generator.
    const char* model;
    bool refit;
    // The solve that fails, or the settle loop that runs out (0: none).
    long failSolve, failSettle;
    // The line meshgen must end with.
    const char* message;
};

// Each solving step of each generator that solves, at the first solve that
// reaches it. A case that lands in another step after a change to a
// generator shows here as a message that differs.
const FailureCase kFailures[] = {
    // The hair's fit runs only in its refit; the build reads its result.
    {"hair untangling", "hair", true, 1, 0,
     "meshgen: hair: pin step 1 of 10: untangling the cage: its system has no solution\n"},
    // Untangling solves once per axis; the fairing's first projection next.
    {"hair fairing", "hair", true, 4, 0,
     "meshgen: hair: pin step 1 of 10: fairing the cage: a move could not be kept to the pins\n"},
    {"hip feathers", "hip_feathers", false, 1, 0,
     "meshgen: hip_feathers: fitting the course, pass 1: pinning the fixed points has no solution\n"},
    {"body, through the hip band", "body", false, 1, 0,
     "meshgen: body: the hip band: fitting the course, pass 1: pinning the fixed points has no solution\n"},
    {"machine object", "machine_object", false, 1, 0,
     "meshgen: machine_object: meeting the body's totals: the body cannot be shaped (the pull onto the anchors "
     "has no solution)\n"},
    {"machine object's refit", "machine_object", true, 1, 0,
     "meshgen: machine_object: fit stage 1 of 3: the ring fit failed (residuals or a damped step not finite)\n"},
    // Settle loops, in the order a run starts them: the band's hold within
    // its extremes (which the body's run starts too), then the body's
    // unfolding under the hair and its cover of the skin by the hair.
    {"hip feathers' extremes", "hip_feathers", false, 0, 1,
     "meshgen: hip_feathers: holding points within the extremes: points still stand past them after 8 rounds\n"},
    {"body, through the hip band's extremes", "body", false, 0, 1,
     "meshgen: body: the hip band: holding points within the extremes: points still stand past them after 8 "
     "rounds\n"},
    {"body's unfolding under the hair", "body", false, 0, 2,
     "meshgen: body: smoothing the skin under the hair: triangles of the head still turned over after 400 "
     "rounds\n"},
    {"body's cover by the hair", "body", false, 0, 3,
     "meshgen: body: drawing the skin under the hair: it still shows through after 20 rounds\n"},
};

TEST_F(MeshgenRun, AFailedSolveOrAnUnsettledLoopEndsTheRunNamingTheModelAndStepAndWritesNothing) {
    for (const FailureCase& c : kFailures) {
        const std::string out = (dir_ / "table.inc").string();
        const std::string args = std::string(c.refit ? "--refit " : "") + c.model + " " + out;
        EXPECT_EQ(Meshgen(c.failSolve, args, c.failSettle), 1) << c.name;
        const std::string err = Stderr();
        // The refit reports each stage as it starts; the failure is the last line.
        const size_t last = err.rfind('\n', err.size() >= 2 ? err.size() - 2 : 0);
        EXPECT_EQ(last == std::string::npos ? err : err.substr(last + 1), c.message) << c.name;
        EXPECT_EQ(Written(), "") << c.name;
    }
}

// The last pins are met after all ten pin steps: this case runs the hair's
// refit through its whole fairing first (some seconds). The number is the
// fairing's solves plus one: a change to the fairing moves it, and this
// case then fails naming the step it landed in. The fairing runs through the
// C library's maths, so a processor whose maths path gives another fit than
// the committed one takes another number of solves: there the case cannot
// know where the pins' first solve falls, and says so instead of failing.
constexpr long kFirstPinSolve = 2845;

TEST_F(MeshgenRun, AFailedSolveMeetingTheHairsPinsEndsTheRunAndWritesNothing) {
    const std::string out = (dir_ / "hair.inc").string();
    const int exitCode = Meshgen(kFirstPinSolve, "--refit hair " + out);
    const std::string err = Stderr(), written = Written();
    if (exitCode != 1 || written != "") {
        fs::remove(out);
        const std::string fit = (dir_ / "fit.inc").string();
        ASSERT_EQ(Meshgen(0, "--refit hair " + fit), 0) << Stderr();
        if (testsupport::ReadFile(fit) != testsupport::ReadFile(VELTRANE_HAIR_FIT))
            GTEST_SKIP() << "the hair's refit on this processor's maths path differs from " VELTRANE_HAIR_FIT
                            ", so its fairing takes another number of solves than the "
                         << kFirstPinSolve - 1 << " this case counts on";
        fs::remove(fit);
    }
    EXPECT_EQ(exitCode, 1) << "the first solve meeting the pins is " << kFirstPinSolve;
    EXPECT_EQ(err, "meshgen: hair: meeting the pins after the fairing: the least change has no solution\n");
    EXPECT_EQ(written, "");
}

TEST_F(MeshgenRun, ATableThatCannotBeWrittenFailsTheRun) {
    // A folder stands where the table should go: the table is written beside
    // it, and cannot take its name.
    fs::create_directories(dir_ / "table.inc");
    EXPECT_EQ(Meshgen(0, "torus " + (dir_ / "table.inc").string()), 1);
    EXPECT_EQ(Stderr(), "meshgen: torus: cannot write " + (dir_ / "table.inc").string() + ": " +
                            std::strerror(EISDIR) + "\n");
    EXPECT_EQ(Written(), "table.inc ");
    EXPECT_TRUE(fs::is_directory(dir_ / "table.inc"));
}

TEST_F(MeshgenRun, ATableThatCannotBeWrittenNamesThePathAndTheSystemsReason) {
    // meshgen's tables and morphgen's alike, into a folder that is missing,
    // and past the file size the run may write (a few kilobytes, which the
    // shell's limit sets and a full disk would set as well; the signal that
    // would end the generator on reaching it is ignored, so that the write
    // fails with the reason instead).
    const std::string missing = (dir_ / "missing" / "table.inc").string(), full = (dir_ / "table.inc").string();
    const std::string limit = "trap '' XFSZ; ulimit -f 4; ";
    struct Case {
        const char* name;
        std::string command, message;
    };
    const Case cases[] = {
        {"meshgen, missing folder", std::string(VELTRANE_MESHGEN_COMMAND) + " torus " + missing,
         "meshgen: torus: cannot write " + missing + ": " + std::strerror(ENOENT)},
        {"morphgen, missing folder", std::string(VELTRANE_MORPHGEN_COMMAND) + " " + missing,
         "morphgen: cannot write " + missing + ": " + std::strerror(ENOENT)},
        {"meshgen, file too large", limit + VELTRANE_MESHGEN_COMMAND + " torus " + full,
         "meshgen: torus: cannot write " + full + ": " + std::strerror(EFBIG)},
        {"morphgen, file too large", limit + VELTRANE_MORPHGEN_COMMAND + " " + full,
         "morphgen: cannot write " + full + ": " + std::strerror(EFBIG)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.command), 1) << c.name;
        EXPECT_EQ(Stderr(), c.message + "\n") << c.name;
        EXPECT_EQ(Written(), "") << c.name;
    }
}

TEST_F(MeshgenRun, AGeneratorThatSucceedsWritesItsTableAndNothingElse) {
    EXPECT_EQ(Meshgen(0, "torus " + (dir_ / "torus.inc").string()), 0);
    EXPECT_EQ(Stderr(), "");
    EXPECT_EQ(Written(), "torus.inc ");
    EXPECT_GT(fs::file_size(dir_ / "torus.inc"), 1000u);
}

}  // namespace
