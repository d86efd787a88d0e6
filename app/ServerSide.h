#pragma once

#include "orbalink/Orbalink.h"

// What the command line needs of the database server's side.
namespace talbreno::app {

// Registers the server programs the control's runs execute (the archive generation).
void PrepareStore(orbalink::Store& store);

// Creates the files a run opens and CONSTANTESPAIE, each with its dictionary.
void DefineRunFiles(orbalink::Store& store);

}  // namespace talbreno::app
