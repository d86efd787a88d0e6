// A host form with the widget: it sets the run's period through the widget's property, as a
// form designer would, and reads it back.
#include <QApplication>
#include <iostream>

#include "qt/TalbrenoWidget.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  talbreno::qt::TalbrenoWidget widget;
  widget.setProperty("W_Periode", QStringLiteral("200206"));
  const QString period = widget.property("W_Periode").toString();
  std::cout << "W_Periode " << period.toStdString() << "\n";
  return period == QStringLiteral("200206") ? 0 : 1;
}
