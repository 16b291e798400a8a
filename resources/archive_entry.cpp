/*
 * Releases an entry's cached content block when the entry is destroyed.
 */
#include "resources/archive_entry.h"

#include <cstdlib>

dru_cArchiveEntry::~dru_cArchiveEntry() {
    std::free(data);
    data = nullptr;
}
