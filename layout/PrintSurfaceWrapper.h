#pragma once

#include "layout/PrintSurface.h"

namespace talbreno {

// Forwards every call, so that a test fake overrides only the one it needs (a failing
// NewPage, say). The wrapped surface must outlive the wrapper.
class PrintSurfaceWrapper : public PrintSurface {
 public:
  explicit PrintSurfaceWrapper(PrintSurface& inner) : inner_(inner) {}

  std::string DeviceName() const override { return inner_.DeviceName(); }
  std::int16_t Orientation() const override { return inner_.Orientation(); }
  void SetOrientation(std::int16_t orientation) override { inner_.SetOrientation(orientation); }
  std::string FontName() const override { return inner_.FontName(); }
  void SetFontName(const std::string& name) override { inner_.SetFontName(name); }
  float FontSize() const override { return inner_.FontSize(); }
  void SetFontSize(float points) override { inner_.SetFontSize(points); }
  bool FontBold() const override { return inner_.FontBold(); }
  void SetFontBold(bool bold) override { inner_.SetFontBold(bold); }
  float CurrentX() const override { return inner_.CurrentX(); }
  void SetCurrentX(float x) override { inner_.SetCurrentX(x); }
  float CurrentY() const override { return inner_.CurrentY(); }
  void SetCurrentY(float y) override { inner_.SetCurrentY(y); }
  float TextHeight() const override { return inner_.TextHeight(); }
  std::int16_t DrawWidth() const override { return inner_.DrawWidth(); }
  void SetDrawWidth(std::int16_t dots) override { inner_.SetDrawWidth(dots); }
  void Line(float x1, float y1, float x2, float y2) override { inner_.Line(x1, y1, x2, y2); }
  void Print(const std::string& text, LineEnd end) override { inner_.Print(text, end); }
  void NewPage() override { inner_.NewPage(); }
  void EndDoc() override { inner_.EndDoc(); }

 private:
  PrintSurface& inner_;
};

}  // namespace talbreno
