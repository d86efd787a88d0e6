#pragma once

#include <initializer_list>
#include <string>

// Every message a person reads is written in English in the sources and said in the locale's
// language through GNU gettext's catalog "talbreno", when the process has chosen its locale
// (setlocale) and a catalog translates it; otherwise in English, as the tests and a host
// that chose no locale read it. The command line binds the catalog beside the program
// (app/Translation.h); an installed catalog is found in the system's folder. The printed
// statements are French whatever the locale, and never go through here.
//
// The sources mark their messages with these names, which scripts/update-po extracts into
// po/talbreno.pot; the test CatalogTranslatesEveryMessage fails on a message without its
// French.
namespace talbreno {

// english in the locale's language, english itself when no catalog translates it.
const char* Tr(const char* english);

// Tr(english) with {1}, {2}... replaced by values, in the order given, so that a translation
// puts them where its grammar wants.
std::string Tr(const char* english, std::initializer_list<std::string> values);

// count things: the singular or the plural form as the language's plural rule chooses for
// count, with {1} the count.
std::string TrCount(const char* singular, const char* plural, long count);

// The same with {1}, {2}... replaced by values; count only chooses the form ("{1}/{2}
// statements" counts the second).
std::string TrCount(const char* singular, const char* plural, long count,
                    std::initializer_list<std::string> values);

// Marks a text to be translated where it is used, not where it is defined (a table of
// constants): the catalog finds it by this mark; Tr(text) at the use translates it.
constexpr const char* ToTranslate(const char* english) {
  return english;
}

}  // namespace talbreno
