// Every entry-point pointer, the table of them and the loaders, all made from
// the lists in the *_loaders.h headers (entry_point_list.h says how).

#include "glext/glext_local.h"

#include <iterator>

namespace glext {

GLEXT_ALL_FAMILIES(GLEXT_DEFINE_POINTERS)

namespace {
const EntryPointSlot kSlots[] = {GLEXT_ALL_FAMILIES(GLEXT_SLOTS)};
}  // namespace

EntryPointTable EntryPoints() { return {kSlots, std::size(kSlots)}; }

}  // namespace glext

GLEXT_ALL_FAMILIES(GLEXT_DEFINE_LOADERS)
