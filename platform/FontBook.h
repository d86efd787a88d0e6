#pragma once

#include <cairo.h>

#include "platform/CairoPtr.h"

#include <map>
#include <string>
#include <utility>

namespace talbreno::platform {

// The font program a face was made from: a file and the face's index in it.
struct FontFile {
  std::string path;
  int index = 0;
};

// Font faces by the name the layout asks for, resolved through fontconfig ("Courier New" is
// Liberation Mono on a Debian system). The book owns the faces it hands out.
class FontBook {
 public:
  FontBook() = default;
  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;
  ~FontBook() = default;

  // The face for name in the regular or bold weight. The first time a name resolves to a
  // face that is not fixed-pitch it says so on the error stream, as columns will not line up.
  cairo_font_face_t* Face(const std::string& name, bool bold);

  // The file of the face for name, which a PDF embeds; it lives as long as the book.
  const FontFile& File(const std::string& name, bool bold) { return Resolve(name, bold).file; }

  // The family fontconfig chose for name, as recorded when the face was resolved.
  std::string ResolvedFamily(const std::string& name, bool bold);

 private:
  struct Entry {
    CairoPtr<cairo_font_face_t> face;
    std::string family;
    FontFile file;
  };
  Entry& Resolve(const std::string& name, bool bold);

  std::map<std::pair<std::string, bool>, Entry> faces_;
};

}  // namespace talbreno::platform
