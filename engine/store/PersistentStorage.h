#pragma once

namespace pt::PersistentStorage {

// Called after every change committed to the data folder (a preferences write, a file put in
// place). In the browser build the data folder is a copy in memory of the browser's persistent
// storage (IndexedDB): this asks for it to be written back, coalescing requests made while one
// is under way. Elsewhere files are on a disk already and this does nothing.
void Changed();

}  // namespace pt::PersistentStorage
