#include "qt/QtUtility.h"

#include "base/Error.h"
#include "orbalink/Orbalink.h"
#include "qt/PrinterChoiceDialog.h"

namespace talbreno::qt {

QtUtility::QtUtility(std::weak_ptr<const platform::PrinterCollection> printers, QWidget* parent)
    : printers_(std::move(printers)), parent_(parent) {}

std::string QtUtility::ChoosePrinter(const std::string& text) {
  QStringList names;
  int current = 0;
  {
    const auto printers = printers_.lock();
    if (!printers) {
      throw Error(kErrObjectNotSet, "ChoosePrinter: the control whose printers these were is gone");
    }
    for (const std::string& name : printers->Names()) names << QString::fromStdString(name);
    current = static_cast<int>(printers->CurrentIndex());
  }
  const QString prompt = text.empty() ? QString() : QString::fromStdString(text);
  return std::to_string(PrinterChoiceDialog::Choose(names, current, prompt, parent_));
}

std::string QtUtility::DateToNumber(const std::string& date) {
  return orbalink::DateToDayNumber(date);
}

}  // namespace talbreno::qt
