#include "demo/credits.h"

#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
