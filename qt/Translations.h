#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace talbreno::qt {

// The widget's own texts are written in English and translated with Qt Linguist; the
// control's own French texts ("Impression des bordereaux", "Imprimante :", its messages) are
// never translated. This installs into the application the widget's translation for locale's
// language together with Qt's own (qtbase: "Cancel", "OK"...), in place of those an earlier
// call installed. A language without a translation leaves the texts in English. Calling it
// again for the same language does nothing. It also finds the gettext catalog of the
// library's own messages (the causes of a failed run), which follow the process's locale.
//
// The widget calls it when it is made, for the default locale; a host that changes its
// language afterwards calls it again. Returns true when the widget's texts were found for
// the language.
bool InstallTranslations(const QLocale& locale = QLocale());

// Where the widget's translations (talbreno_fr.qm...) are looked for, in order: the folder
// named by TALBRENO_TRANSLATIONS, share/talbreno/translations beside the application's bin/
// folder, the same under the prefix the library was configured to install into, and the
// folder the library was built in.
QStringList TranslationFolders();

}  // namespace talbreno::qt
