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

}  // namespace platform::database::file_layer
