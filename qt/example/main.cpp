// An example host: a form holding the statement-printing control.
//
//   talbreno_qt_example [database] [--screenshot file.png]
//
// database is the embedded database to print from. Without one the form prints from
// talbreno-demo.db in the current folder, made as the demo database on the first print when
// it is not there. With --screenshot the form is drawn into file.png and the program ends.
#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>

#include <cstdio>

#include "qt/example/HostForm.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Prints the statements to the funds from a host application's form.");
  parser.addHelpOption();
  parser.addPositionalArgument("database",
                               "The database to print from. Default: talbreno-demo.db, made as "
                               "the demo database on the first print when missing.",
                               "[database]");
  QCommandLineOption screenshot("screenshot", "Draw the form into <file.png> and end.", "file.png");
  parser.addOption(screenshot);
  parser.process(application);

  const QStringList positional = parser.positionalArguments();
  if (positional.size() > 1) {
    std::fprintf(stderr, "talbreno_qt_example: one database at most, %d given\n",
                 static_cast<int>(positional.size()));
    return 2;
  }
  const bool demo = positional.isEmpty();
  const QString database = demo ? "talbreno-demo.db" : positional.first();
  talbreno::qt::HostForm form(database.toStdString(), demo);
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
