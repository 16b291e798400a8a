#include "demo/credits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "demo/scene_tunnel.h"

namespace {

TEST(Credits, OneHundredEightyLinesThatFitTheScreen) {
    int empty = 0;
    size_t longest = 0;
    for (int i = 0; i < kCreditLineCount; ++i) {
        ASSERT_NE(creditsText[i], nullptr) << i;
        size_t n = std::strlen(creditsText[i]);
        empty += n == 0;
        longest = std::max(longest, n);
        // 47 characters of 11 pixels fit between x = 110 and x = 640.
        EXPECT_LE(n, 47u) << i << ": " << creditsText[i];
        // Only characters the font's set 1 holds (codes 32 to 159).
        for (size_t c = 0; c < n; ++c) {
            unsigned char ch = static_cast<unsigned char>(creditsText[i][c]);
            EXPECT_TRUE(ch >= 32 && ch <= 159) << i;
        }
    }
    EXPECT_EQ(empty, 53);
    EXPECT_EQ(longest, 46u);
}

TEST(Credits, AddressesAreReservedExamples) {
    const char* contact = creditsText[173];
    EXPECT_EQ(std::strncmp(contact, "contact us:      ", 17), 0);
    EXPECT_NE(std::strstr(contact, "@example.org"), nullptr);
    EXPECT_NE(std::strstr(creditsText[176], "example.org"), nullptr);
}

// The text without its blanks: the scroller centres by leading blanks and
// spaces a slash where the caption does not.
std::string Squeezed(const char* text) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c != ' ') out += *c;
    return out;
}

// The credits line that follows the one whose text is `label`; null if none.
const char* CreditFor(const char* label) {
    for (int i = 0; i + 1 < kCreditLineCount; ++i)
        if (Squeezed(creditsText[i]) == Squeezed(label)) return creditsText[i + 1];
    return nullptr;
}

// The tunnel caption that follows the caption `label`; null if none.
const char* CaptionFor(const char* label) {
    for (int i = 0; i + 1 < demo::kTunnelCaptionCount; ++i)
        if (std::strcmp(demo::kTunnelCaptions[i].text, label) == 0)
            return demo::kTunnelCaptions[i + 1].text;
    return nullptr;
}

// The tunnel's credit captions and the scroller's credits name the same
// people for the same work; the two coders' handles are five capitals.
TEST(Credits, NameWhomTheTunnelCaptionsName) {
    struct Case {
        const char* credit;
        const char* caption;
        bool fiveCapitals;
    };
    const Case cases[] = {
        {"main programming", "main code,gfx & music", true},
        {"init,loaders,additional classes code", "additional code", true},
        {"additional Quorvel Logo", "additional gfx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const char* credited = CreditFor(c.credit);
        const char* captioned = CaptionFor(c.caption);
        ASSERT_NE(credited, nullptr);
        ASSERT_NE(captioned, nullptr);
        EXPECT_EQ(Squeezed(credited), Squeezed(captioned));
        if (c.fiveCapitals) {
            const std::string handle = captioned;
            EXPECT_EQ(handle.size(), 5u);
            EXPECT_TRUE(std::all_of(handle.begin(), handle.end(),
                                    [](char ch) { return ch >= 'A' && ch <= 'Z'; }));
        }
    }
    // The author's note names the same person for the init code.
    const std::string additional = CaptionFor("additional code");
    std::string note;
    for (int i = 0; i < kCreditLineCount; ++i)
        if (std::strstr(creditsText[i], "init code") != nullptr) note = creditsText[i];
    std::string upper = note;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_NE(upper.find(additional + "'S INIT CODE"), std::string::npos) << note;
}

}  // namespace
