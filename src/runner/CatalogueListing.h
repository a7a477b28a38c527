#pragma once
// The catalogue as plain text, for a start without the window.

#include <string>

#include "interpreter/AppContext.h"
#include "config/Catalogue.h"

namespace zv {

// Free presets first under their title (as the tree shows them), then every
// category with its name, folder and description and its presets with name,
// author and file name.
std::wstring FormatCatalogueListing(const AppContext& app, const TCatalogueLists& lists);

}  // namespace zv
