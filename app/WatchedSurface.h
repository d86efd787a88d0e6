/*
 * Stands between the control and the printer collection as a PrintSurface: every call asks the
 * collection for its current printer at that moment, so a change of printer redirects later calls
 * without a new surface. Each call runs inside Watch, which records a failure in the shared RunLog
 * and rethrows it unchanged, and EndDoc marks the log delivered.
 */
#pragma once

#include <exception>
#include <string>

#include "app/RunLog.h"
#include "layout/PrintSurface.h"
#include "platform/PrinterCollection.h"

namespace talbreno::app {

// The current printer of the collection, whichever it is at each call; a failing call is
// noted in the run log (a document that could not be written, a job the spooler refused)
// before it travels on to the control.
class WatchedSurface : public PrintSurface {
 public:
  WatchedSurface(platform::PrinterCollection& printers, RunLog& log)
      : printers_(printers), log_(log) {}

  std::string DeviceName() const override {
    return Watch([&] { return Inner().DeviceName(); });
  }
  std::int16_t Orientation() const override {
    return Watch([&] { return Inner().Orientation(); });
  }
  void SetOrientation(std::int16_t o) override {
    Watch([&] { Inner().SetOrientation(o); });
  }
  std::string FontName() const override {
    return Watch([&] { return Inner().FontName(); });
  }
  void SetFontName(const std::string& n) override {
    Watch([&] { Inner().SetFontName(n); });
  }
  float FontSize() const override {
    return Watch([&] { return Inner().FontSize(); });
  }
  void SetFontSize(float points) override {
    Watch([&] { Inner().SetFontSize(points); });
  }
  bool FontBold() const override {
    return Watch([&] { return Inner().FontBold(); });
  }
  void SetFontBold(bool bold) override {
    Watch([&] { Inner().SetFontBold(bold); });
  }
  float CurrentX() const override {
    return Watch([&] { return Inner().CurrentX(); });
  }
  void SetCurrentX(float x) override {
    Watch([&] { Inner().SetCurrentX(x); });
  }
  float CurrentY() const override {
    return Watch([&] { return Inner().CurrentY(); });
  }
  void SetCurrentY(float y) override {
    Watch([&] { Inner().SetCurrentY(y); });
  }
  float TextHeight() const override {
    return Watch([&] { return Inner().TextHeight(); });
  }
  std::int16_t DrawWidth() const override {
    return Watch([&] { return Inner().DrawWidth(); });
  }
  void SetDrawWidth(std::int16_t dots) override {
    Watch([&] { Inner().SetDrawWidth(dots); });
  }
  void Line(float x1, float y1, float x2, float y2) override {
    Watch([&] { Inner().Line(x1, y1, x2, y2); });
  }
  void Print(const std::string& text, LineEnd end) override {
    Watch([&] { Inner().Print(text, end); });
  }
  void NewPage() override {
    Watch([&] { Inner().NewPage(); });
  }
  void EndDoc() override {
    Watch([&] { Inner().EndDoc(); });
    // Reached only when the inner EndDoc returned, so a document that failed to end is never
    // marked delivered.
    log_.delivered = true;
  }

 private:
  // Not cached: it is looked up on each call so that it follows the collection's current printer.
  PrintSurface& Inner() const { return printers_.Current(); }

  template <class Call>
  auto Watch(Call&& call) const -> decltype(call()) {
    try {
      return call();
    } catch (const std::exception& failure) {
      log_.Fail(std::string("printing failed: ") + failure.what());
      throw;
    }
  }

  platform::PrinterCollection& printers_;
  RunLog& log_;
};

}  // namespace talbreno::app
