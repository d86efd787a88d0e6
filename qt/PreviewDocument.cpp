/*
 * Records a previewed run's pages and draws them back as images. Open chooses the kind of surface
 * from the device name and drops the earlier surface and its pages, so a run calls Open, prints
 * through Surface, and only then are PageCount and Page read. A page printer records into an
 * in-memory store shared with its surface. A dot-matrix printer writes text to a file in a
 * temporary folder, which is read and split into pages once, on first demand.
 */
#include "qt/PreviewDocument.h"

#include <QFile>

#include "base/Error.h"
#include "platform/PrinterCollection.h"
#include "platform/RecordedPages.h"
#include "platform/TextSurface.h"
#include "qt/TextPageImage.h"

namespace talbreno::qt {

PreviewDocument::PreviewDocument() = default;
PreviewDocument::~PreviewDocument() = default;

PrintSurface& PreviewDocument::Open(const std::string& deviceName) {
  // The old surface is let go before the store and folder it writes into.
  surface_.reset();
  recorded_.reset();
  textFolder_.reset();
  // Clears the cached text pages so that the next read takes the new run's file.
  textRead_ = false;
  textPages_.clear();
  if (!platform::IsDotMatrix(deviceName)) {
    // Shared: the recording surface fills the store while this document reads pages from it.
    recorded_ = std::make_shared<platform::RecordedPages>();
    surface_ = platform::RecordingPageSurface(deviceName, recorded_);
    return *surface_;
  }
  textFolder_ = std::make_unique<QTemporaryDir>();
  if (!textFolder_->isValid()) {
    throw Error(kErrUnexpected, "the preview cannot make its temporary folder: " +
                                    textFolder_->errorString().toStdString());
  }
  surface_ = std::make_unique<platform::TextSurface>(
      deviceName, platform::FileOutput(TextPath().toStdString()), platform::TextFormat::File());
  return *surface_;
}

PrintSurface& PreviewDocument::Surface() {
  if (!surface_) throw Error(kErrObjectNotSet, "the preview has no printer made current");
  return *surface_;
}

QString PreviewDocument::TextPath() const {
  return textFolder_->filePath("pages.txt");
}

// The text surface ends each page but the last with a form feed.
const std::vector<QString>& PreviewDocument::TextPages() const {
  // Once read, the cache is returned as it is. With no folder, as for a page printer, the list
  // stays empty. A file that fails to open leaves textRead_ false, so a later call tries again.
  if (textRead_ || !textFolder_) return textPages_;
  QFile file(TextPath());
  if (!file.open(QIODevice::ReadOnly)) return textPages_;
  textRead_ = true;
  const QString text = QString::fromUtf8(file.readAll());
  // An empty file gives zero pages, not one empty page as split would give.
  if (text.isEmpty()) return textPages_;
  // For example, "A\fB" gives two pages, "A" and "B".
  for (const QString& page : text.split(QChar('\f'))) textPages_.push_back(page);
  return textPages_;
}

int PreviewDocument::PageCount() const {
  if (recorded_) return static_cast<int>(recorded_->PageCount());
  return static_cast<int>(TextPages().size());
}

QImage PreviewDocument::Page(int index, double dpi) const {
  if (index < 0 || index >= PageCount()) return {};
  const auto page = static_cast<std::size_t>(index);
  if (!recorded_) return DrawTextPage(TextPages()[page], dpi);
  const platform::PageImage drawn = recorded_->Draw(page, dpi);
  // copy() detaches the image from drawn.pixels, which is freed on return; without it the QImage
  // would point at freed memory.
  return QImage(drawn.pixels.data(), drawn.width, drawn.height, drawn.stride, QImage::Format_RGB32)
      .copy();
}

}  // namespace talbreno::qt
