#include <cairo-pdf.h>

#include "platform/CairoCheck.h"
#include "platform/PageDevice.h"

namespace talbreno::platform {
namespace {

class Pdf : public PageDevice {
 public:
  explicit Pdf(std::unique_ptr<JobOutput> output) : output_(std::move(output)) {}
  ~Pdf() override { Abandon(); }

  void BeginPage(double width, double height) override {
    if (surface_ == nullptr) {
      Open(width, height);
    } else {
      cairo_pdf_surface_set_size(surface_, width, height);
      cairo_identity_matrix(context_);
      CheckCairo(cairo_surface_status(surface_), "start a PDF page");
    }
  }

  cairo_t* Context() override { return context_; }

  void EndPage() override {
    cairo_show_page(context_);
    CheckCairo(cairo_status(context_), "write a PDF page");
  }

  void Finish() override {
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    Close();
    CheckCairo(status, "complete the PDF document");
    output_->Deliver();
  }

  void Abandon() noexcept override {
    if (surface_ == nullptr) return;
    Close();
    output_->Abandon();
  }

 private:
  void Open(double width, double height) {
    const std::filesystem::path file = output_->Begin();
    surface_ = cairo_pdf_surface_create(file.c_str(), width, height);
    context_ = cairo_create(surface_);
    const cairo_status_t status = cairo_status(context_);
    if (status != CAIRO_STATUS_SUCCESS) {
      Abandon();
      CheckCairo(status, "write the PDF file " + file.string());
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Talbreno");
  }

  void Close() noexcept {
    cairo_destroy(context_);
    cairo_surface_destroy(surface_);
    context_ = nullptr;
    surface_ = nullptr;
  }

  std::unique_ptr<JobOutput> output_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* context_ = nullptr;
};

}  // namespace

std::unique_ptr<PageDevice> PdfDevice(std::unique_ptr<JobOutput> output) {
  return std::make_unique<Pdf>(std::move(output));
}

}  // namespace talbreno::platform
