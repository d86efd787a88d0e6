#include "qt/PreviewDocument.h"

#include <QFile>

#include "base/Error.h"
#include "platform/PageSurface.h"
#include "platform/PrinterCollection.h"
#include "platform/TextSurface.h"
#include "qt/TextPageImage.h"

namespace talbreno::qt {

PreviewDocument::PreviewDocument() = default;
PreviewDocument::~PreviewDocument() = default;

PrintSurface& PreviewDocument::Open(const std::string& deviceName) {
  surface_.reset();
  folder_ = std::make_unique<QTemporaryDir>();
  if (!folder_->isValid()) {
    throw Error(kErrUnexpected, "the preview cannot make its temporary folder: " +
                                    folder_->errorString().toStdString());
  }
  dotMatrix_ = platform::IsDotMatrix(deviceName);
  textRead_ = false;
  textPages_.clear();
  if (dotMatrix_) {
    surface_ = std::make_unique<platform::TextSurface>(
        deviceName, platform::FileOutput(TextPath().toStdString()), platform::TextFormat::File());
  } else {
    surface_ =
        platform::PngPageSurface(deviceName, folder_->filePath("page").toStdString(), kDotsPerInch);
  }
  return *surface_;
}

PrintSurface& PreviewDocument::Surface() {
  if (!surface_) throw Error(kErrObjectNotSet, "the preview has no printer made current");
  return *surface_;
}

QString PreviewDocument::PagePath(int number) const {
  return folder_->filePath(QString("page-%1.png").arg(number, 4, 10, QChar('0')));
}

QString PreviewDocument::TextPath() const {
  return folder_->filePath("pages.txt");
}

// The text surface ends each page but the last with a form feed.
const std::vector<QString>& PreviewDocument::TextPages() const {
  if (textRead_ || !folder_) return textPages_;
  textRead_ = true;
  QFile file(TextPath());
  if (!file.open(QIODevice::ReadOnly)) return textPages_;
  const QString text = QString::fromUtf8(file.readAll());
  if (text.isEmpty()) return textPages_;
  for (const QString& page : text.split(QChar('\f'))) textPages_.push_back(page);
  return textPages_;
}

int PreviewDocument::PageCount() const {
  if (!folder_) return 0;
  if (dotMatrix_) return static_cast<int>(TextPages().size());
  int count = 0;
  while (QFile::exists(PagePath(count + 1))) ++count;
  return count;
}

QImage PreviewDocument::Page(int index) const {
  if (index < 0 || index >= PageCount()) return {};
  if (dotMatrix_) return DrawTextPage(TextPages()[static_cast<std::size_t>(index)], kDotsPerInch);
  return QImage(PagePath(index + 1));
}

QSizeF PreviewDocument::PageSizeAt96(const QImage& page) const {
  return QSizeF(page.size()) * (96.0 / kDotsPerInch);
}

}  // namespace talbreno::qt
