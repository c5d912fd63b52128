#pragma once

// Every GVcl helper in one include: the program folder, the colour dialog,
// the list-box family and the small widget helpers.
#include "library/ui/AppFolder.h"
#include "library/ui/ColorDialog.h"
#include "library/ui/ListBoxHelpers.h"
#include "library/ui/WidgetHelpers.h"
