#pragma once

#include <QIcon>

// One icon of a command for menus and toolbar: the 16 x 16 menu image and
// the 24 x 24 toolbar image in its normal, disabled and hot forms, from the
// shared image lists. Null without the lists or for an index they lack.
QIcon CommandIcon(int image);
