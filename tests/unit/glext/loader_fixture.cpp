#include "tests/unit/glext/loader_fixture.h"

namespace testsupport {

std::vector<glext::EntryPointSlot> allEntryPoints() {
    std::vector<glext::EntryPointSlot> all;
    for (glext::EntryPointTable table :
         {glext::WglEntryPoints(), glext::VersionEntryPoints(), glext::ArbEntryPoints(),
          glext::ExtEntryPoints(), glext::AtiEntryPoints(), glext::NvEntryPoints()})
        all.insert(all.end(), table.slots, table.slots + table.count);
    return all;
}

PROC pointerNamed(const std::string& name) {
    for (const glext::EntryPointSlot& slot : allEntryPoints())
        if (name == slot.name) return slot.read();
    ADD_FAILURE() << "no entry-point pointer named " << name;
    return nullptr;
}

}  // namespace testsupport
