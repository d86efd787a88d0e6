/*
 * Records each page a print run draws as cairo drawing operations and replays one as pixels when
 * asked. Recording is the PageDevice behind RecordingPageSurface. At BeginPage it opens a
 * recording surface sized in points, at EndPage it draws the page content on it, and then it hands
 * the finished Page to the shared RecordedPages. Draw later replays a stored page onto a white
 * RGB24 image at the dpi asked and copies out its rows. BeginPage must come before EndPage for
 * each page.
 */
#include "platform/RecordedPages.h"

#include <cmath>
#include <cstring>

#include "base/Translation.h"
#include "platform/CairoCheck.h"
#include "platform/CairoPtr.h"
#include "platform/PageCanvas.h"
#include "platform/PageDevice.h"
#include "platform/PrinterError.h"

namespace talbreno::platform {

// drawing owns the recording; width and height are in points and decide the image size Draw makes.
struct RecordedPages::Page {
  CairoPtr<cairo_surface_t> drawing;
  double width;  // points
  double height;
};

namespace {

// Each page is a cairo recording surface: the drawing operations, kept until they are
// replayed onto an image.
class Recording : public PageDevice {
 public:
  explicit Recording(std::shared_ptr<RecordedPages> pages) : pages_(std::move(pages)) {}
  ~Recording() override { Abandon(); }

  void BeginPage(double width, double height) override {
    // A page that was begun but never ended is dropped, not kept.
    Abandon();
    page_ = std::make_unique<RecordedPages::Page>();
    page_->width = width;
    page_->height = height;
    const cairo_rectangle_t extents{0, 0, width, height};
    page_->drawing.reset(cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents));
    context_.reset(cairo_create(page_->drawing.get()));
    CheckCairo(cairo_status(context_.get()), ToTranslate("cannot record a preview page"));
  }

  void EndPage(const PageContent& content) override {
    DrawWithCairo(context_.get(), content);
    // The status is read before the context is released, because it lives in the context; on
    // failure page_ is not added, and Abandon or the destructor frees it.
    const cairo_status_t status = cairo_status(context_.get());
    context_.reset();
    CheckCairo(status, ToTranslate("cannot record a preview page"));
    pages_->Add(std::move(page_));
  }

  void Finish() override {}

  // The context goes before the page it draws on.
  void Abandon() noexcept override {
    context_.reset();
    page_.reset();
  }

 private:
  std::shared_ptr<RecordedPages> pages_;
  std::unique_ptr<RecordedPages::Page> page_;
  CairoPtr<cairo_t> context_;
};

}  // namespace

RecordedPages::RecordedPages() = default;
RecordedPages::~RecordedPages() = default;

void RecordedPages::Add(std::unique_ptr<Page> page) {
  pages_.push_back(std::move(page));
}

PageImage RecordedPages::Draw(std::size_t index, double dpi) const {
  if (index >= pages_.size()) {
    throw PrinterError("there is no preview page " + std::to_string(index + 1) + ": the run drew " +
                       std::to_string(pages_.size()));
  }
  const Page& page = *pages_[index];
  // Pages are in points, 72 an inch: a 612 by 792 page at 150 dpi scales by 2.083 to 1275 by 1650
  // pixels.
  const double scale = dpi / 72.0;
  CairoPtr<cairo_surface_t> image(cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(page.width * scale)),
      static_cast<int>(std::lround(page.height * scale))));
  CairoPtr<cairo_t> context(cairo_create(image.get()));
  // White first, because the recording is transparent wherever nothing was drawn.
  cairo_set_source_rgb(context.get(), 1, 1, 1);
  cairo_paint(context.get());
  cairo_scale(context.get(), scale, scale);
  cairo_set_source_surface(context.get(), page.drawing.get(), 0, 0);
  cairo_paint(context.get());
  CheckCairo(cairo_status(context.get()), ToTranslate("cannot draw a preview page"));
  // The context is released and the surface flushed before its memory is read, so every drawing
  // step is in the pixels.
  context.reset();
  cairo_surface_flush(image.get());

  PageImage drawn;
  drawn.width = cairo_image_surface_get_width(image.get());
  drawn.height = cairo_image_surface_get_height(image.get());
  drawn.stride = cairo_image_surface_get_stride(image.get());
  const unsigned char* pixels = cairo_image_surface_get_data(image.get());
  // Copies stride times height bytes, row padding included, because the image surface is freed on
  // return.
  drawn.pixels.assign(pixels, pixels + static_cast<std::size_t>(drawn.stride) * drawn.height);
  return drawn;
}

std::unique_ptr<PageSurface> RecordingPageSurface(std::string deviceName,
                                                  std::shared_ptr<RecordedPages> pages) {
  auto canvas = std::make_unique<PageCanvas>(std::make_unique<Recording>(std::move(pages)));
  return std::make_unique<PageSurface>(std::move(deviceName), std::move(canvas));
}

}  // namespace talbreno::platform
