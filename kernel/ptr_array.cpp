#include "kernel/ptr_array.h"

namespace kernel {
ReallocFn ptrArrayRealloc = &realloc;
}  // namespace kernel
