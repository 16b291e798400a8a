#pragma once
// How the entry-point lists of the *_loaders.h headers expand. Each entry
// point's name and pointer type is written once, in one list; the pointer's
// declaration and definition, its row in the table tests read, and the
// look-up in its loader are all made from that line.
//
//   GLEXT_LOADS_<extension>(X, SUB)  one loader's look-ups, in fetch order:
//       X(type, name)     an entry point this loader owns: the type of its
//                         pointer and the name it bears and is fetched by
//       SUB(when, LIST)   the entries of LIST, fetched only when `when`
//                         holds: `true` for a list two loaders share,
//                         a flag test for a group with a condition of its own
//   LIST(X)               such a list: X(type, name) entries only
//   GLEXT_<family>_LOADERS(LOADER, SUBLIST)
//                         a family's loaders in the order ExtInit runs them,
//                         LOADER(extension), and the lists whose pointers the
//                         family holds, SUBLIST(LIST)
//
// A pointer is made from the X entry that names it, wherever that stands, so
// a list shared by two loaders makes one pointer. A loader is
// ExtLoad_<extension>, guarded by the flag glext::k<extension>.

// What an expansion leaves out.
#define GLEXT_SKIP_SUB(when, list)
#define GLEXT_SKIP_LIST(list)

// Declarations, in namespace glext.
#define GLEXT_DECLARE_ENTRY(type, name) extern type name;
#define GLEXT_DECLARE_LOADER_ENTRIES(ext) GLEXT_LOADS_##ext(GLEXT_DECLARE_ENTRY, GLEXT_SKIP_SUB)
#define GLEXT_DECLARE_LIST_ENTRIES(list) list(GLEXT_DECLARE_ENTRY)
#define GLEXT_DECLARE_POINTERS(family) \
    family(GLEXT_DECLARE_LOADER_ENTRIES, GLEXT_DECLARE_LIST_ENTRIES)

// Definitions, null until a loader stores a look-up, in namespace glext.
#define GLEXT_DEFINE_ENTRY(type, name) type name = nullptr;
#define GLEXT_DEFINE_LOADER_ENTRIES(ext) GLEXT_LOADS_##ext(GLEXT_DEFINE_ENTRY, GLEXT_SKIP_SUB)
#define GLEXT_DEFINE_LIST_ENTRIES(list) list(GLEXT_DEFINE_ENTRY)
#define GLEXT_DEFINE_POINTERS(family) family(GLEXT_DEFINE_LOADER_ENTRIES, GLEXT_DEFINE_LIST_ENTRIES)

// Rows of the EntryPointSlot table, in namespace glext.
#define GLEXT_SLOT_ENTRY(type, name) \
    {#name, [] { return AsProc(name); }, [] { name = nullptr; }},
#define GLEXT_SLOT_LOADER_ENTRIES(ext) GLEXT_LOADS_##ext(GLEXT_SLOT_ENTRY, GLEXT_SKIP_SUB)
#define GLEXT_SLOT_LIST_ENTRIES(list) list(GLEXT_SLOT_ENTRY)
#define GLEXT_SLOTS(family) family(GLEXT_SLOT_LOADER_ENTRIES, GLEXT_SLOT_LIST_ENTRIES)

// The loaders: declared, defined, and listed in run order (addresses).
#define GLEXT_FETCH_ENTRY(type, name) glext::Fetch(glext::name, #name);
#define GLEXT_FETCH_SUB(when, list) \
    if (when) {                     \
        list(GLEXT_FETCH_ENTRY)     \
    }
#define GLEXT_DEFINE_LOADER(ext)                             \
    void ExtLoad_##ext() {                                   \
        if (!extFlags[glext::k##ext]) return;                \
        GLEXT_LOADS_##ext(GLEXT_FETCH_ENTRY, GLEXT_FETCH_SUB) \
    }
#define GLEXT_DEFINE_LOADERS(family) family(GLEXT_DEFINE_LOADER, GLEXT_SKIP_LIST)
#define GLEXT_DECLARE_LOADER(ext) void ExtLoad_##ext();
#define GLEXT_DECLARE_LOADERS(family) family(GLEXT_DECLARE_LOADER, GLEXT_SKIP_LIST)
#define GLEXT_LOADER_ADDRESS(ext) ExtLoad_##ext,
#define GLEXT_LOADER_ADDRESSES(family) family(GLEXT_LOADER_ADDRESS, GLEXT_SKIP_LIST)
