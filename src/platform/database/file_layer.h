#pragma once

#include <sqlite3.h>

// What the database layer's own file layers over the library's files (guard.cpp,
// view.cpp) share; seen only by the layer's sources.
namespace platform::database::file_layer {

// A file method that a layer leaves to the library's own file, which `Layer::Real()` finds
// behind the layer's fields: Forward<Layer, &sqlite3_io_methods::xFileSize>::Call.
template <typename Layer, auto Method>
struct Forward;

template <typename Layer, typename Result, typename... Arguments,
          Result (*sqlite3_io_methods::*Method)(sqlite3_file*, Arguments...)>
struct Forward<Layer, Method> {
    static Result Call(sqlite3_file* file, Arguments... arguments) {
        sqlite3_file* real = reinterpret_cast<Layer*>(file)->Real();
        return (real->pMethods->*Method)(real, arguments...);
    }
};

// Shows a file in write-ahead mode as one in the journal's mode, where `buffer` read at `offset`
// holds its read and write versions: the library then reads the file alone, and no log of it.
inline void ShowJournalMode(void* buffer, int amount, sqlite3_int64 offset) {
    for (const sqlite3_int64 mode : {18, 19})
        if (offset <= mode && mode < offset + amount &&
            static_cast<char*>(buffer)[mode - offset] == 2)
            static_cast<char*>(buffer)[mode - offset] = 1;
}

}  // namespace platform::database::file_layer
