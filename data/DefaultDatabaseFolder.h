#pragma once

#include <QString>

class TTdAppOptionsHandler;

// At start-up, right after the settings are loaded: where the database
// opens when the user chose no folder for it. The default folder lies in the
// documents folder, which the desktop may have renamed or pointed elsewhere
// since the settings were written; the database stays where the settings
// found it, since an empty one in the new default folder would hide every
// task.
//
// - The folder the settings name holds the database: it opens there and the
//   settings keep naming it. When the new default folder holds a database
//   as well, the notice names both.
// - That folder is gone: the default folder opens, and the notice says so.
// - Otherwise (no folder named, the same folder, or one without a database)
//   the default folder opens, as always, with nothing to tell.
//
// A backup folder that lay beside the database goes with it. Gives the
// notice for the user, empty when there is nothing to tell.
QString SettleDefaultDatabaseFolder(TTdAppOptionsHandler& options);
