#pragma once

#include <string>

#include "control/Platform.h"

// The three small routines shared by the whole run.
namespace talbreno::Procedure {

// Opens the eleven files of a run on TheDatabase, in a fixed order. The first failure stops
// it and reaches the caller; the files not reached keep what they held.
void OpenDatabaseFiles();

// Sets to nothing the records, the eleven files, W_Colonnes and TheDatabase, in that order.
// TheClient stays.
void ReleaseDatabaseObjects();

// The logged-on user's name. Callers upper-case it to key their TEMPO work items.
std::string CurrentUserName(Platform& platform);

}  // namespace talbreno::Procedure
