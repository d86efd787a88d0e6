/*
 * Shows a modal list of printer names and reports the selected row. The constructor builds the
 * label, list and OK/Cancel buttons, and keeps OK enabled only while a row is selected. Choose
 * runs the dialog and turns its outcome into an index, or -1.
 */
#include "qt/PrinterChoiceDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace talbreno::qt {

PrinterChoiceDialog::PrinterChoiceDialog(const QStringList& printers, int current,
                                         const QString& prompt, QWidget* parent)
    : QDialog(parent),
      list_(new QListWidget(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setWindowTitle(QString::fromUtf8(kTitle));
  auto* label = new QLabel(prompt.isEmpty() ? QString::fromUtf8(kPrompt) : prompt, this);
  // The label's mnemonic moves focus to the list.
  label->setBuddy(list_);
  list_->setObjectName("printers");
  list_->addItems(printers);
  // A current index outside the list leaves no row selected, so OK starts disabled.
  if (current >= 0 && current < list_->count()) list_->setCurrentRow(current);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_);
  layout->addWidget(buttons_);

  auto updateOk = [this] { buttons_->button(QDialogButtonBox::Ok)->setEnabled(Chosen() >= 0); };
  updateOk();
  // OK is checked again on each change of row.
  connect(list_, &QListWidget::currentRowChanged, this, updateOk);
  // A double click accepts at once, skipping the OK button.
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int PrinterChoiceDialog::Chosen() const {
  // Tests currentItem, not only the row, so an empty list or a cleared selection gives -1.
  return list_->currentItem() != nullptr ? list_->currentRow() : -1;
}

int PrinterChoiceDialog::Choose(const QStringList& printers, int current, const QString& prompt,
                                QWidget* parent) {
  // On the heap and watched: the nested event loop may delete the parent, and the dialog with
  // it, before exec() returns.
  QPointer<PrinterChoiceDialog> dialog = new PrinterChoiceDialog(printers, current, prompt, parent);
  const int result = dialog->exec();
  // If the dialog was deleted with its parent during exec(), the result counts as a cancel.
  if (!dialog) return -1;
  const int chosen = result == QDialog::Accepted ? dialog->Chosen() : -1;
  // Deleted here rather than left to its parent, which would keep it alive until the parent goes.
  delete dialog;
  return chosen;
}

}  // namespace talbreno::qt
