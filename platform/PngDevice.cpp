/*
 * Renders each page into an in-memory RGB image with cairo and writes it as a numbered PNG next to
 * the base path. BeginPage drops any image still held and makes a white surface scaled from points
 * to the requested resolution. EndPage draws the content, writes a ".part" file and renames it to
 * its final name, so that name only appears once the image is complete. Finish resets the
 * numbering for the next document.
 */
#include <cmath>
#include <cstdio>
#include <system_error>

#include "base/Translation.h"
#include "platform/CairoCheck.h"
#include "platform/CairoPtr.h"
#include "platform/PageDevice.h"

namespace talbreno::platform {
namespace {

// Keeps one page image in memory; each page is written when it ends.
class Png : public PageDevice {
 public:
  // Points are 1/72 inch: at 150 dpi the scale is about 2.083, so a 595-point width becomes
  // lround(1239.58) = 1240 pixels.
  Png(std::filesystem::path base, double dpi) : base_(std::move(base)), scale_(dpi / 72.0) {}
  ~Png() override { Abandon(); }

  void BeginPage(double width, double height) override {
    // Releases an image left by a page that was begun but never ended.
    Abandon();
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                              static_cast<int>(std::lround(width * scale_)),
                                              static_cast<int>(std::lround(height * scale_))));
    context_.reset(cairo_create(surface_.get()));
    CheckCairo(cairo_status(context_.get()), ToTranslate("cannot make a page image"));
    cairo_set_source_rgb(context_.get(), 1, 1, 1);
    // Painted before the scale is set, so the paint covers the whole surface in device pixels.
    cairo_paint(context_.get());
    cairo_scale(context_.get(), scale_, scale_);
  }

  void EndPage(const PageContent& content) override {
    DrawWithCairo(context_.get(), content);
    CheckCairo(cairo_status(context_.get()), "draw a page image");
    char number[32];
    // Numbers run from 1 within a document: base "out" gives "out-0001.png", then "out-0002.png".
    std::snprintf(number, sizeof number, "-%04d.png", ++pages_);
    const std::filesystem::path file = base_.string() + number;
    const std::string work = file.string() + ".part";
    const cairo_status_t status = cairo_surface_write_to_png(surface_.get(), work.c_str());
    // The image is released before the write status is checked, so a failed write holds no page.
    Abandon();
    CheckCairo(status, ToTranslate("cannot write the page image {1}"), {file.string()});
    std::error_code error;
    std::filesystem::rename(work, file, error);
    if (error) {
      CheckCairo(CAIRO_STATUS_WRITE_ERROR, ToTranslate("cannot write the page image {1}"),
                 {file.string()});
    }
  }

  void Finish() override { pages_ = 0; }

  // The context goes before the surface it draws on.
  void Abandon() noexcept override {
    context_.reset();
    surface_.reset();
  }

 private:
  std::filesystem::path base_;
  double scale_;
  int pages_ = 0;
  CairoPtr<cairo_surface_t> surface_;
  CairoPtr<cairo_t> context_;  // after the surface, so that it is released first
};

}  // namespace

std::unique_ptr<PageDevice> PngDevice(std::filesystem::path base, double dpi) {
  return std::make_unique<Png>(std::move(base), dpi);
}

}  // namespace talbreno::platform
