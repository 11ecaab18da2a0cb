#pragma once
// Where the digital I/O function list waits for its users: the start-up loads it, and the
// DigitalIO window builds its picker from it when it is made, or when `loaded` is called should
// the list come after the window.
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
