#pragma once
// SyncEntry: one callback of the music player's sync list, called when a
// stream passes the sync point whose index is the entry's place in the list.

struct SyncEntry {
    void (*callback)() = nullptr;
};
