#include "qt/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <libintl.h>

namespace talbreno::qt {
namespace {

// Owned by the application, so that they go with it; watched, since they may go first.
QPointer<QTranslator> widgetTexts;
QPointer<QTranslator> qtTexts;
QString installedLanguage;

void Remove(QPointer<QTranslator>& translator) {
  if (!translator) return;
  QCoreApplication::removeTranslator(translator);
  delete translator;
}

// A translator for locale from the first folder holding one, installed; nullptr when none has.
QTranslator* Install(const QLocale& locale, const QString& name, const QStringList& folders) {
  auto* translator = new QTranslator(QCoreApplication::instance());
  for (const QString& folder : folders) {
    if (translator->load(locale, name, "_", folder)) {
      QCoreApplication::installTranslator(translator);
      return translator;
    }
  }
  delete translator;
  return nullptr;
}

// The library's own messages (a store's or a printer's failure, base/Translation.h) come from
// gettext's catalog, not from Qt's: it is looked for beside the application, where the
// library was configured to install, then where it was built. gettext says them in the
// process's locale (LC_MESSAGES, LANGUAGE), which a desktop session sets as Qt's.
void BindLibraryCatalog(const QString& language) {
  const QStringList folders = {
      QDir(QCoreApplication::applicationDirPath()).filePath("../share/locale"),
      QStringLiteral(TALBRENO_INSTALLED_CATALOGS), QStringLiteral(TALBRENO_BUILT_CATALOGS)};
  for (const QString& folder : folders) {
    if (QFile::exists(folder + "/" + language + "/LC_MESSAGES/talbreno.mo")) {
      bindtextdomain("talbreno", QFile::encodeName(folder).constData());
      bind_textdomain_codeset("talbreno", "UTF-8");
      return;
    }
  }
}

}  // namespace

QStringList TranslationFolders() {
  QStringList folders;
  const QString named = qEnvironmentVariable("TALBRENO_TRANSLATIONS");
  if (!named.isEmpty()) folders << named;
  folders << QDir(QCoreApplication::applicationDirPath()).filePath("../share/talbreno/translations")
          << QStringLiteral(TALBRENO_INSTALLED_TRANSLATIONS)
          << QStringLiteral(TALBRENO_BUILT_TRANSLATIONS);
  return folders;
}

bool InstallTranslations(const QLocale& locale) {
  const QString language = QLocale::languageToCode(locale.language());
  if (language == installedLanguage) return widgetTexts != nullptr;
  Remove(widgetTexts);
  Remove(qtTexts);
  installedLanguage = language;
  // English is the language the texts are written in: nothing to install.
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return false;
  qtTexts = Install(locale, "qtbase", {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
  widgetTexts = Install(locale, "talbreno", TranslationFolders());
  BindLibraryCatalog(language);
  return widgetTexts != nullptr;
}

}  // namespace talbreno::qt
