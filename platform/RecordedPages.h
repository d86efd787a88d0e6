#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/PageSurface.h"

namespace talbreno::platform {

// A page drawn as an image: width by height pixels of 32 bits, 0xffRRGGBB in the machine's
// byte order, rows stride bytes apart.
struct PageImage {
  int width = 0;
  int height = 0;
  int stride = 0;
  std::vector<unsigned char> pixels;
};

// The pages a recording page surface has ended, kept as drawings rather than pixels, each
// drawn as an image when asked and at the resolution asked: a preview of a run of hundreds of
// pages draws only those the user looks at, and stays sharp at any zoom.
class RecordedPages {
 public:
  struct Page;  // a page's drawing, cairo's business

  RecordedPages();
  ~RecordedPages();
  RecordedPages(const RecordedPages&) = delete;
  RecordedPages& operator=(const RecordedPages&) = delete;

  std::size_t PageCount() const { return pages_.size(); }
  // Page index, from 0, drawn on white at dpi dots an inch; fails with a printer error for an
  // index outside the pages or an image cairo cannot make.
  PageImage Draw(std::size_t index, double dpi) const;

  // The recording surface's side: a page it has ended.
  void Add(std::unique_ptr<Page> page);

 private:
  std::vector<std::unique_ptr<Page>> pages_;
};

// A page surface whose pages go to pages as each ends.
std::unique_ptr<PageSurface> RecordingPageSurface(std::string deviceName,
                                                  std::shared_ptr<RecordedPages> pages);

}  // namespace talbreno::platform
