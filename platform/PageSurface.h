#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "layout/PrintSurface.h"
#include "platform/JobOutput.h"
#include "platform/PdfDocumentInfo.h"

namespace talbreno::platform {

class PageCanvas;

// A page printer on A4 paper: PDF files (the program's own PDF writer), PNG page images and
// CUPS queues (drawn with cairo) all go through it. The printable area starts kMargin twips from
// the sheet's left and top edges, which keeps the 29 cm rule and 132 columns of Courier New 10 on a
// landscape page. A document starts with the first drawing and ends with EndDoc; a surface
// destroyed with a document still open drops it.
class PageSurface : public PrintSurface {
 public:
  static constexpr float kMargin = 227;         // 0.4 cm
  static constexpr double kDotsPerInch = 600;   // the unit of DrawWidth
  static constexpr double kA4Width = 595.2756;  // points, portrait
  static constexpr double kA4Height = 841.8898;

  // Made by PdfPageSurface and PngPageSurface below.
  PageSurface(std::string deviceName, std::unique_ptr<PageCanvas> canvas);
  PageSurface(const PageSurface&) = delete;
  PageSurface& operator=(const PageSurface&) = delete;
  ~PageSurface() override;

  std::string DeviceName() const override { return deviceName_; }
  std::int16_t Orientation() const override { return orientation_; }
  void SetOrientation(std::int16_t orientation) override;
  std::string FontName() const override { return fontName_; }
  void SetFontName(const std::string& name) override;
  float FontSize() const override { return fontSize_; }
  void SetFontSize(float points) override;
  bool FontBold() const override { return bold_; }
  void SetFontBold(bool bold) override;
  float CurrentX() const override { return x_; }
  void SetCurrentX(float x) override;
  float CurrentY() const override { return y_; }
  void SetCurrentY(float y) override;
  float TextHeight() const override;
  std::int16_t DrawWidth() const override { return drawWidth_; }
  void SetDrawWidth(std::int16_t dots) override;
  void Line(float x1, float y1, float x2, float y2) override;
  void Print(const std::string& text, LineEnd end) override;
  void NewPage() override;
  void EndDoc() override;
  void KillDoc() override;
  // The mark goes across the middle of each page, large, in light grey beneath the text.
  void MarkProvisional(const std::string& mark) override;
  // Goes to the PDF writer's document; the other devices' pages carry no description.
  void Describe(const DocumentDescription& description) override;
  // Goes to the PDF writer, whose archival documents alone are sealed.
  void SealWith(SealRecorder record) override;

 private:
  // The canvas of the current page, begun at the first drawing on it, with the current font
  // selected.
  PageCanvas& Page();

  std::string deviceName_;
  std::unique_ptr<PageCanvas> canvas_;
  std::int16_t orientation_ = 1;
  std::string fontName_ = "Courier New";
  float fontSize_ = 10;
  bool bold_ = false;
  bool fontChanged_ = true;
  float x_ = 0, y_ = 0;
  std::int16_t drawWidth_ = 1;
  std::u32string codes_;  // the text being printed, decoded
};

// A page surface whose pages make an archival PDF document (PDF/A), described by info and
// delivered through output (a file, or the standard output).
std::unique_ptr<PageSurface> PdfPageSurface(std::string deviceName,
                                            std::unique_ptr<JobOutput> output,
                                            PdfDocumentInfo info = {});
// A page surface whose pages make a PDF document drawn by cairo, for a job on a spooler.
std::unique_ptr<PageSurface> QueuePageSurface(std::string deviceName,
                                              std::unique_ptr<JobOutput> output);
// A page surface drawing PNG images base-0001.png, base-0002.png... at dpi, for previews and
// tests.
std::unique_ptr<PageSurface> PngPageSurface(std::string deviceName, std::filesystem::path base,
                                            double dpi = 96);

}  // namespace talbreno::platform
