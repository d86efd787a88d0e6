#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include "layout/PrintSurface.h"

namespace talbreno::qt {

// The pages of a preview: the surface a previewed run prints on, drawing into a temporary
// folder, and its pages read back as images once the run has ended. A page printer's pages
// are the page surface's own PNG images; a dot-matrix printer's are its text pages, drawn in
// a fixed-pitch font. Pages are read from the folder one at a time, as they are shown: a run
// of a few hundred pages stays out of memory.
class PreviewDocument {
 public:
  // Dots an inch of the page images: enough for the pages to stay sharp at 150 % on a screen
  // of 96 dots an inch.
  static constexpr double kDotsPerInch = 144;

  PreviewDocument();
  ~PreviewDocument();
  PreviewDocument(const PreviewDocument&) = delete;
  PreviewDocument& operator=(const PreviewDocument&) = delete;

  // A fresh surface for the printer named deviceName, in place of any earlier one and its
  // pages: a dot-matrix printer's when the name says so, a page printer's otherwise.
  PrintSurface& Open(const std::string& deviceName);
  // The surface last opened; fails with error 91 when none was.
  PrintSurface& Surface();

  // Reads back the pages of the document the surface ended; 0 before, or when it ended none.
  int PageCount() const;
  // Page index, from 0; a null image outside the document.
  QImage Page(int index) const;
  // The size of a page at 96 dots an inch, which is 100 % on the screen.
  QSizeF PageSizeAt96(const QImage& page) const;

 private:
  QString PagePath(int number) const;
  QString TextPath() const;
  const std::vector<QString>& TextPages() const;

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<PrintSurface> surface_;
  bool dotMatrix_ = false;
  mutable bool textRead_ = false;
  mutable std::vector<QString> textPages_;
};

}  // namespace talbreno::qt
