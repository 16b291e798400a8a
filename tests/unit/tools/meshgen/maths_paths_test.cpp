// The generated tables are the same whichever code path the C library's
// maths takes on the machine that builds them: every table is generated
// again with glibc's fused-multiply-add and AVX2 paths masked, as on a
// processor without them, and compared byte for byte with the build's. The
// mask is checked to take effect first, so the comparison cannot pass by
// comparing the same path twice.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs `command` through the shell; its standard output and exit status.
Outcome Shell(const std::string& command) {
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The dynamic loader the generators run under, which reports the processor
// features glibc selects its code paths by.
const std::string kLoader = "/lib64/ld-linux-x86-64.so.2";

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string Tunables(const std::string& mask) { return "GLIBC_TUNABLES=glibc.cpu.hwcaps=" + mask + " "; }

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The first line at which two texts part, counted from 1; 0 when equal.
size_t FirstDifferentLine(const std::string& a, const std::string& b) {
    if (a == b) return 0;
    size_t line = 1;
    for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        if (a[i] == '\n') ++line;
    return line;
}

// Whether glibc counts fused multiply-add and AVX2 as usable under `mask`
// (empty: none), as the dynamic loader reports the features it selects code
// by: the active bits of CPUID leaf 1's ECX (FMA, bit 12) and of leaf 7's
// EBX (AVX2, bit 5).
struct Usable {
    bool reported = false, fma = false, avx2 = false;
};
Usable UsableUnder(const std::string& mask) {
    const Outcome run = Shell((mask.empty() ? "" : Tunables(mask)) + kLoader + " --list-diagnostics");
    Usable u;
    std::istringstream lines(run.out);
    std::string line;
    int found = 0;
    auto bit = [&](const std::string& key, int b, bool& out) {
        if (line.compare(0, key.size(), key) != 0) return;
        out = (std::strtoul(line.c_str() + key.size(), nullptr, 16) >> b) & 1;
        ++found;
    };
    while (std::getline(lines, line)) {
        bit("x86.cpu_features.features[0x0].active[0x2]=", 12, u.fma);
        bit("x86.cpu_features.features[0x1].active[0x1]=", 5, u.avx2);
    }
    u.reported = run.status == 0 && found == 2;
    return u;
}

// Checks that this machine's glibc selects the FMA and AVX2 paths unmasked
// and not under `mask`; a mask that changes nothing would compare a path
// with itself.
void ExpectMaskTakesEffect(const std::string& mask) {
    const Usable plain = UsableUnder(""), masked = UsableUnder(mask);
    ASSERT_TRUE(plain.reported && masked.reported) << kLoader << " does not report the processor's features";
    ASSERT_TRUE(plain.fma && plain.avx2)
        << "this processor has no FMA and AVX2 path for glibc to leave: there is nothing to mask";
    const bool wantFma = mask.find("-FMA") == std::string::npos, wantAvx2 = mask.find("-AVX2") == std::string::npos;
    EXPECT_EQ(masked.fma, wantFma) << mask << " leaves glibc's FMA use as it was";
    EXPECT_EQ(masked.avx2, wantAvx2) << mask << " leaves glibc's AVX2 use as it was";
}

class MaskedMathsPaths : public ::testing::TestWithParam<const char*> {};

TEST_P(MaskedMathsPaths, TheMaskTakesEffect) { ExpectMaskTakesEffect(GetParam()); }

TEST_P(MaskedMathsPaths, EveryTableComesOutAsTheBuildsByteForByte) {
    const std::string mask = GetParam();
    ASSERT_NO_FATAL_FAILURE(ExpectMaskTakesEffect(mask));
    char dirTemplate[] = "/tmp/veltrane_masked_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;

    // The models meshgen knows, and the morph mesh's table beside them.
    const Outcome list = Shell(Quoted(MESHGEN) + " --list");
    ASSERT_EQ(list.status, 0);
    struct Table {
        std::string name, command, built;
    };
    std::vector<Table> tables;
    std::istringstream names(list.out);
    for (std::string name; std::getline(names, name);)
        tables.push_back({name, Quoted(MESHGEN) + " " + name + " " + Quoted(dir + "/" + name + ".inc"),
                          std::string(MODEL_TABLES) + "/" + name + "_table.inc"});
    ASSERT_GE(tables.size(), 10u) << "meshgen lists too few models";
    tables.push_back({"morph", Quoted(MORPHGEN) + " " + Quoted(dir + "/morph.inc"), MORPH_TABLE});

    size_t compared = 0;
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name + " under " + mask);
        const Outcome run = Shell(Tunables(mask) + t.command);
        EXPECT_EQ(run.status, 0);
        std::string built, again;
        ASSERT_TRUE(ReadFile(t.built, built)) << "no table " << t.built;
        ASSERT_TRUE(ReadFile(dir + "/" + t.name + ".inc", again));
        ASSERT_FALSE(built.empty());
        EXPECT_EQ(FirstDifferentLine(built, again), 0u) << "the table parts from the build's at that line";
        ++compared;
        std::printf("%s under %s: %s\n", t.name.c_str(), mask.c_str(), built == again ? "identical" : "differs");
    }
    EXPECT_EQ(compared, tables.size());
    Shell("rm -rf " + Quoted(dir));
}

// Each path alone, as glibc selects its maths by both together, and both.
INSTANTIATE_TEST_SUITE_P(Masks, MaskedMathsPaths, ::testing::Values("-FMA", "-AVX2", "-FMA,-AVX2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "WithoutFma" : info.index == 1 ? "WithoutAvx2"
                                                                                                  : "WithoutEither");
                         });

}  // namespace
