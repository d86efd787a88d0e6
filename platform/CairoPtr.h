#pragma once

#include <cairo.h>

#include <memory>

// cairo objects owned by whoever holds them: released when the holder goes, however it goes,
// instead of by a destroy call on every path.
namespace talbreno::platform {

struct CairoRelease {
  void operator()(cairo_t* context) const { cairo_destroy(context); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
  void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};

template <class T>
using CairoPtr = std::unique_ptr<T, CairoRelease>;

}  // namespace talbreno::platform
