// Control ids checked against a program's templates when the program compiles. A program's id header names each
// control id once, as TemplateId(<program>_templates::kIds, 1049): the build stops on an id that none of the
// program's dialog and menu templates holds ("generated/template_ids/<program>_template_ids.h", written by
// tellaro_template_ids from the templates).
#pragma once

#include <cstddef>

namespace platform::ui {

// Not a constant expression, so calling it in a constant evaluation stops the build with its name in the error.
inline void IdIsInNoTemplate() {}

template <std::size_t N> consteval int TemplateId(const int (&ids)[N], int id) {
    std::size_t low = 0, high = N;
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (ids[middle] < id)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == N || ids[low] != id) IdIsInNoTemplate();
    return id;
}

} // namespace platform::ui
