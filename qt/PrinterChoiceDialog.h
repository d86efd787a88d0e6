#pragma once

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;
class QListWidget;

namespace talbreno::qt {

// Lists the printers of the collection, the current one selected; OK (or a double click)
// chooses the selected printer.
class PrinterChoiceDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Impression des bordereaux";
  static constexpr const char* kPrompt = "Imprimante :";

  // An empty prompt shows kPrompt.
  PrinterChoiceDialog(const QStringList& printers, int current, const QString& prompt,
                      QWidget* parent = nullptr);

  // The selected printer's index, -1 when none is selected.
  int Chosen() const;

  // Shows the dialog modally; the chosen index, or -1 when the user cancels or closes it.
  static int Choose(const QStringList& printers, int current, const QString& prompt,
                    QWidget* parent);

 private:
  QListWidget* list_;
  QDialogButtonBox* buttons_;
};

}  // namespace talbreno::qt
