#pragma once

#include "base/Translation.h"

// The command line speaks the clerk's language: its messages, help and menu, and those of the
// layers under it, are English in the sources and French from po/fr.po when the locale is
// French (LANG, LC_ALL, LC_MESSAGES or LANGUAGE), through GNU gettext (base/Translation.h).
// The printed statements are French whatever the locale.
namespace talbreno::app {

// Turns the translations on for this process: the locale's messages and characters only, so
// that numbers are read and written the same in every locale, and the catalogs installed beside the
// program (<bin>/../share/locale), where the build puts them too.
void UseTheLocalesLanguage();

}  // namespace talbreno::app
