#pragma once

#include "data/AppOptions.h"

#include <QString>

#include <array>

// One button the toolbar can hold, as the options dialog lists it: the code
// that ToolBarButtons stores, its name and its picture among the small
// command images.
struct TToolbarButtonEntry {
    std::int32_t Code;
    const char* Caption;
    int Image;
};

// Every toolbar button, in code order: the order of the available list.
extern const std::array<TToolbarButtonEntry, ToolBarButtonCount> ToolbarButtonCatalogue;
