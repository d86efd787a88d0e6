// An example host: a form holding the statement-printing control.
//
//   talbreno_qt_example [database] [--screenshot file.png]
//
// database is the embedded database to print from (talbreno-demo.db by default); with
// --screenshot the form is drawn into file.png and the program ends without showing it.
#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>

#include <cstdio>

#include "qt/example/HostForm.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription("Prints the statements to the funds from a host form.");
  parser.addHelpOption();
  parser.addPositionalArgument("database", "The database to print from (talbreno-demo.db).");
  QCommandLineOption screenshot("screenshot", "Draw the form into <file.png> and end.", "file.png");
  parser.addOption(screenshot);
  parser.process(application);

  const QStringList positional = parser.positionalArguments();
  const QString database = positional.isEmpty() ? "talbreno-demo.db" : positional.first();
  talbreno::qt::HostForm form(database.toStdString());
  if (parser.isSet(screenshot)) {
    form.resize(form.sizeHint());
    if (!form.grab().save(parser.value(screenshot), "PNG")) {
      std::fprintf(stderr, "talbreno_qt_example: cannot write %s\n",
                   qPrintable(parser.value(screenshot)));
      return 1;
    }
    return 0;
  }
  form.show();
  return QApplication::exec();
}
