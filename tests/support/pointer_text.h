#pragma once
// A pointer written the way the layers' call logs write one ("%p"), so a
// test can name the handle it expects in a logged call.

#include <cstdio>
#include <string>

namespace testsupport {

inline std::string PointerText(const void* p) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", p);
    return text;
}

}  // namespace testsupport
