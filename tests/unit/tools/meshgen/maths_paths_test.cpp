// The generated tables are the same whichever code path the C library's
// maths takes on the machine that builds them: every table is generated
// again with glibc's fused-multiply-add and AVX2 paths masked, as on a
// processor without them, and compared byte for byte with the build's.
// Whether a mask takes a path away is checked apart, as glibc's loader
// reports it: where the processor has no such path (or the run's own
// GLIBC_TUNABLES masks it already), or the generators do not run under
// glibc's x86-64 loader, that check is skipped, saying why, and the tables
// are still compared.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A mask of glibc's processor features ("-FMA,-AVX2") added to whatever this
// run's GLIBC_TUNABLES masks already, as a command's environment; empty: the
// run's own.
std::string Tunables(const std::string& mask) {
    if (mask.empty()) return "";
    const char* own = std::getenv("GLIBC_TUNABLES");
    std::string tunables, hwcaps = "glibc.cpu.hwcaps=";
    bool added = false;
    std::istringstream entries(own ? own : "");
    for (std::string entry; std::getline(entries, entry, ':');) {
        if (entry.compare(0, hwcaps.size(), hwcaps) == 0) {
            entry += "," + mask;
            added = true;
        }
        tunables += (tunables.empty() ? "" : ":") + entry;
    }
    if (!added) tunables += (tunables.empty() ? "" : ":") + hwcaps + mask;
    return "GLIBC_TUNABLES=" + Quoted(tunables) + " ";
}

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

// The dynamic loader a program runs under, from its PT_INTERP header, and
// whether it is glibc's for x86-64, which selects the C library's code
// paths by the processor's features and reports them. `why` says what is
// not so when `glibcX86` is false.
struct Loader {
    std::string path, why;
    bool glibcX86 = false;
};
Loader LoaderOf(const std::string& program) {
    Loader l;
    std::string elf;
    Elf64_Ehdr header;
    if (!ReadFile(program, elf) || elf.size() < sizeof header) {
        l.why = "cannot read " + program;
        return l;
    }
    std::memcpy(&header, elf.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_machine != EM_X86_64) {
        l.why = program + " is not an x86-64 program: glibc's x86-64 maths paths are not its";
        return l;
    }
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr ph;
        const size_t at = header.e_phoff + size_t(i) * header.e_phentsize;
        if (at + sizeof ph > elf.size()) break;
        std::memcpy(&ph, elf.data() + at, sizeof ph);
        if (ph.p_type == PT_INTERP && ph.p_offset + ph.p_filesz <= elf.size())
            l.path = std::string(elf.data() + ph.p_offset, ph.p_filesz).c_str();
    }
    const std::string glibcName = "ld-linux-x86-64.so.2";
    if (l.path.empty()) l.why = program + " names no dynamic loader (a static program)";
    else if (l.path.size() < glibcName.size() || l.path.compare(l.path.size() - glibcName.size(), glibcName.size(),
                                                                glibcName) != 0)
        l.why = program + " runs under " + l.path + ", not glibc's x86-64 loader";
    else l.glibcX86 = true;
    return l;
}

// Whether glibc counts fused multiply-add and AVX2 as usable under `mask`
// (empty: the run's own environment), as the dynamic loader reports the
// features it selects code by: the active bits of CPUID leaf 1's ECX (FMA,
// bit 12) and of leaf 7's EBX (AVX2, bit 5).
struct Usable {
    bool reported = false, fma = false, avx2 = false;
};
Usable UsableUnder(const Loader& loader, const std::string& mask) {
    const Outcome run = Shell(Tunables(mask) + Quoted(loader.path) + " --list-diagnostics");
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

struct Feature {
    const char* name;
    bool Usable::*usable;
};
const Feature kFeatures[] = {{"FMA", &Usable::fma}, {"AVX2", &Usable::avx2}};

// Whether `mask` ("-FMA,-AVX2") takes `feature` away.
bool Masks(const std::string& mask, const char* feature) {
    std::istringstream names(mask);
    for (std::string name; std::getline(names, name, ',');)
        if (name == std::string("-") + feature) return true;
    return false;
}

class MaskedMathsPaths : public ::testing::TestWithParam<const char*> {};

// Under the mask glibc leaves each path it names, where it had one, and
// keeps the others as they were. Where it has none of them to leave, there
// is nothing to check: the case is skipped.
TEST_P(MaskedMathsPaths, TheMaskTakesEffect) {
    const std::string mask = GetParam();
    const Loader loader = LoaderOf(MESHGEN);
    if (!loader.glibcX86) GTEST_SKIP() << loader.why;
    const Usable plain = UsableUnder(loader, ""), masked = UsableUnder(loader, mask);
    if (!plain.reported || !masked.reported)
        GTEST_SKIP() << loader.path << " --list-diagnostics does not report the processor's features (glibc 2.33 on does)";
    std::string named, present;
    for (const Feature& f : kFeatures) {
        if (!Masks(mask, f.name)) continue;
        named += std::string(named.empty() ? "" : " or ") + f.name;
        if (plain.*f.usable) present += std::string(present.empty() ? "" : " and ") + f.name;
    }
    if (present.empty()) {
        const char* own = std::getenv("GLIBC_TUNABLES");
        GTEST_SKIP() << "glibc takes no " << named << " path on this processor"
                     << (own ? std::string(" under this run's GLIBC_TUNABLES=") + own : std::string())
                     << ": there is nothing for " << mask << " to take away";
    }
    for (const Feature& f : kFeatures)
        EXPECT_EQ(masked.*f.usable, plain.*f.usable && !Masks(mask, f.name))
            << mask << (Masks(mask, f.name) ? " leaves glibc's " : " changes glibc's ") << f.name << " use";
    std::printf("%s takes %s away (glibc's loader %s)\n", mask.c_str(), present.c_str(), loader.path.c_str());
}

// Compared whether or not the mask takes a path away here (the case above
// says which): the build's tables must come out again under it.
TEST_P(MaskedMathsPaths, EveryTableComesOutAsTheBuildsByteForByte) {
    const std::string mask = GetParam();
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
