#pragma once

#include <string>
#include <unordered_map>

namespace talbreno::platform {

// A single-byte code page such as CP850, the character set of many dot-matrix printers.
class CodePage {
 public:
  // Loads the code page iconv knows by name; fails with a clear error for a name iconv does
  // not know or for a code page that is not single-byte.
  explicit CodePage(const std::string& name);

  const std::string& Name() const { return name_; }
  // True when the code page holds code.
  bool Has(char32_t code) const { return bytes_.count(code) != 0; }
  // The bytes of codes; fails naming the first character the code page lacks.
  std::string Encode(const std::u32string& codes) const;
  // Fails naming the first character of codes that the code page lacks.
  void CheckAll(const std::u32string& codes) const;

 private:
  std::string name_;
  std::unordered_map<char32_t, char> bytes_;
};

}  // namespace talbreno::platform
