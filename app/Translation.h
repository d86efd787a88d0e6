#pragma once

#include <initializer_list>
#include <string>

// The command line speaks the clerk's language: its messages, help and menu are English in the
// sources and French from po/fr.po when the locale is French (LANG, LC_ALL, LC_MESSAGES or
// LANGUAGE), through GNU gettext. The printed statements are French whatever the locale.
namespace talbreno::app {

// Turns the translations on for this process: the locale's messages and characters only, so
// that numbers are read and written the same in every locale, and the catalogs installed beside the
// program (<bin>/../share/locale), where the build puts them too.
void UseTheLocalesLanguage();

// english in the locale's language, english itself when no catalog translates it.
const char* Tr(const char* english);

// Tr(english) with {1}, {2}... replaced by values, in the order given, so that a translation
// puts them where its grammar wants.
std::string Tr(const char* english, std::initializer_list<std::string> values);

// count things: the singular or the plural form, in the locale's language, with {1} the count.
std::string TrCount(const char* singular, const char* plural, long count);

// Marks a text to be translated where it is used, not where it is defined (a table of
// constants): the catalog finds it by this mark; Tr(text) at the use translates it.
constexpr const char* ToTranslate(const char* english) {
  return english;
}

}  // namespace talbreno::app
