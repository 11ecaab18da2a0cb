#pragma once
// Where the digital I/O function list waits for its users: the start-up loads it after the
// windows are made, so the DigitalIO window builds its picker when `loaded` is called.
// User-interface thread only; the list stays in place from its load to the end of the program.
#include <functional>
#include <optional>

#include "setup/dio_function_list.h"

namespace tavro {

struct DioFunctionSlot {
    std::optional<DioFunctionList> list;
    std::function<void()> loaded;
};

}  // namespace tavro
