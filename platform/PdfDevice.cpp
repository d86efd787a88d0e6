#include <cairo-pdf.h>

#include <exception>

#include "base/Translation.h"
#include "platform/CairoCheck.h"
#include "platform/CairoPtr.h"
#include "platform/PageDevice.h"
#include "platform/PrinterError.h"

namespace talbreno::platform {
namespace {

// cairo writes the document through WriteChunk into the output's own work file: cairo never
// opens a file by name.
class Pdf : public PageDevice {
 public:
  explicit Pdf(std::unique_ptr<JobOutput> output) : output_(std::move(output)) {}
  ~Pdf() override { Abandon(); }

  void BeginPage(double width, double height) override {
    if (surface_ == nullptr) {
      Open(width, height);
    } else {
      cairo_pdf_surface_set_size(surface_.get(), width, height);
      cairo_identity_matrix(context_.get());
      Check(cairo_surface_status(surface_.get()), ToTranslate("cannot start a PDF page"));
    }
  }

  void EndPage(const PageContent& content) override {
    DrawWithCairo(context_.get(), content);
    Check(cairo_status(context_.get()), "draw a PDF page");
    cairo_show_page(context_.get());
    Check(cairo_status(context_.get()), ToTranslate("cannot write a PDF page"));
  }

  void Finish() override {
    cairo_surface_finish(surface_.get());
    const cairo_status_t status = cairo_surface_status(surface_.get());
    Close();
    try {
      Check(status, ToTranslate("cannot complete the PDF document"));
      output_->Deliver();
    } catch (...) {
      output_->Abandon();
      throw;
    }
  }

  void Abandon() noexcept override {
    if (surface_ == nullptr) return;
    dropping_ = true;  // what cairo still writes while closing goes nowhere
    Close();
    output_->Abandon();
  }

 private:
  void Open(double width, double height) {
    output_->Begin();
    writeFailure_ = nullptr;
    dropping_ = false;
    surface_.reset(cairo_pdf_surface_create_for_stream(WriteChunk, this, width, height));
    context_.reset(cairo_create(surface_.get()));
    const cairo_status_t status = cairo_status(context_.get());
    if (status != CAIRO_STATUS_SUCCESS) {
      Abandon();
      CheckCairo(status, ToTranslate("cannot start a PDF document"));
    }
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "Talbreno");
  }

  // cairo's stream callback: C code, so the output's failure is kept for Check to throw.
  static cairo_status_t WriteChunk(void* closure, const unsigned char* data, unsigned int length) {
    Pdf& pdf = *static_cast<Pdf*>(closure);
    if (pdf.dropping_ || pdf.writeFailure_) return CAIRO_STATUS_WRITE_ERROR;
    try {
      pdf.output_->Write({reinterpret_cast<const char*>(data), length});
      return CAIRO_STATUS_SUCCESS;
    } catch (...) {
      pdf.writeFailure_ = std::current_exception();
      return CAIRO_STATUS_WRITE_ERROR;
    }
  }

  // The output's own failure (a full disk) says more than cairo's "error while writing".
  void Check(cairo_status_t status, const char* failed) const {
    if (status != CAIRO_STATUS_SUCCESS && writeFailure_) std::rethrow_exception(writeFailure_);
    CheckCairo(status, failed);
  }

  // The context goes before the surface it draws on.
  void Close() noexcept {
    context_.reset();
    surface_.reset();
  }

  std::unique_ptr<JobOutput> output_;
  CairoPtr<cairo_surface_t> surface_;
  CairoPtr<cairo_t> context_;  // after the surface, so that it is released first
  std::exception_ptr writeFailure_;
  bool dropping_ = false;
};

}  // namespace

std::unique_ptr<PageDevice> PdfDevice(std::unique_ptr<JobOutput> output) {
  return std::make_unique<Pdf>(std::move(output));
}

}  // namespace talbreno::platform
