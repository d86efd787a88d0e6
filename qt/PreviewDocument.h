#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include "layout/PrintSurface.h"

namespace talbreno::platform {
class RecordedPages;
}

namespace talbreno::qt {

// The pages of a preview: the surface a previewed run prints on, and its pages drawn as
// images once the run has ended, each when it is shown and at the resolution it is shown at.
// A page printer's pages are the page surface's own drawings, kept in memory; a dot-matrix
// printer's are its text pages, written to a temporary folder and drawn in a fixed-pitch
// font.
class PreviewDocument {
 public:
  PreviewDocument();
  ~PreviewDocument();
  PreviewDocument(const PreviewDocument&) = delete;
  PreviewDocument& operator=(const PreviewDocument&) = delete;

  // A fresh surface for the printer named deviceName, in place of any earlier one and its
  // pages: a dot-matrix printer's when the name says so, a page printer's otherwise.
  PrintSurface& Open(const std::string& deviceName);
  // The surface last opened; fails with error 91 when none was.
  PrintSurface& Surface();

  // The pages the surface has ended; the text pages once it has ended its document.
  int PageCount() const;
  // Page index, from 0, drawn at dpi dots an inch; a null image outside the document.
  QImage Page(int index, double dpi) const;

 private:
  QString TextPath() const;
  const std::vector<QString>& TextPages() const;

  std::unique_ptr<PrintSurface> surface_;
  std::shared_ptr<platform::RecordedPages> recorded_;
  std::unique_ptr<QTemporaryDir> textFolder_;
  mutable bool textRead_ = false;
  mutable std::vector<QString> textPages_;
};

}  // namespace talbreno::qt
