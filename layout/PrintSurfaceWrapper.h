#pragma once

#include <exception>

#include "layout/PrintSurface.h"

namespace talbreno {

// Forwards every call to the surface it wraps, so that a test fake or a watcher overrides
// only what it needs: a failing NewPage, say, or Failed to see every failure of the wrapped
// surface before it travels on. The wrapped surface may change between calls (Wrap): a
// watcher of "the current printer" wraps whichever is current. It must outlive its use here.
class PrintSurfaceWrapper : public PrintSurface {
 public:
  explicit PrintSurfaceWrapper(PrintSurface& inner) : inner_(&inner) {}

  std::string DeviceName() const override {
    return Forward([&] { return inner_->DeviceName(); });
  }
  std::int16_t Orientation() const override {
    return Forward([&] { return inner_->Orientation(); });
  }
  void SetOrientation(std::int16_t orientation) override {
    Forward([&] { inner_->SetOrientation(orientation); });
  }
  std::string FontName() const override {
    return Forward([&] { return inner_->FontName(); });
  }
  void SetFontName(const std::string& name) override {
    Forward([&] { inner_->SetFontName(name); });
  }
  float FontSize() const override {
    return Forward([&] { return inner_->FontSize(); });
  }
  void SetFontSize(float points) override {
    Forward([&] { inner_->SetFontSize(points); });
  }
  bool FontBold() const override {
    return Forward([&] { return inner_->FontBold(); });
  }
  void SetFontBold(bool bold) override {
    Forward([&] { inner_->SetFontBold(bold); });
  }
  float CurrentX() const override {
    return Forward([&] { return inner_->CurrentX(); });
  }
  void SetCurrentX(float x) override {
    Forward([&] { inner_->SetCurrentX(x); });
  }
  float CurrentY() const override {
    return Forward([&] { return inner_->CurrentY(); });
  }
  void SetCurrentY(float y) override {
    Forward([&] { inner_->SetCurrentY(y); });
  }
  float TextHeight() const override {
    return Forward([&] { return inner_->TextHeight(); });
  }
  std::int16_t DrawWidth() const override {
    return Forward([&] { return inner_->DrawWidth(); });
  }
  void SetDrawWidth(std::int16_t dots) override {
    Forward([&] { inner_->SetDrawWidth(dots); });
  }
  void Line(float x1, float y1, float x2, float y2) override {
    Forward([&] { inner_->Line(x1, y1, x2, y2); });
  }
  void Print(const std::string& text, LineEnd end) override {
    Forward([&] { inner_->Print(text, end); });
  }
  void NewPage() override {
    Forward([&] { inner_->NewPage(); });
  }
  void EndDoc() override {
    Forward([&] { inner_->EndDoc(); });
  }
  void Describe(const DocumentDescription& description) override {
    Forward([&] { inner_->Describe(description); });
  }
  void MarkProvisional(const std::string& mark) override {
    Forward([&] { inner_->MarkProvisional(mark); });
  }
  void SealWith(SealRecorder record) override {
    Forward([&] { inner_->SealWith(std::move(record)); });
  }
  void KillDoc() override {
    Forward([&] { inner_->KillDoc(); });
  }

 protected:
  void Wrap(PrintSurface& inner) { inner_ = &inner; }
  // A call of the wrapped surface failed; the failure travels on once this returns.
  virtual void Failed(const std::exception&) const {}

 private:
  template <class Call>
  auto Forward(Call&& call) const -> decltype(call()) {
    try {
      return call();
    } catch (const std::exception& failure) {
      Failed(failure);
      throw;
    }
  }

  PrintSurface* inner_;
};

}  // namespace talbreno
