/*
 * Turns an invoice's table line into bytes and back. Each of the eight text fields is written as a
 * 4-byte length followed by its bytes, and the seven numbers follow as raw 8-byte integers. LineOf
 * reads the fields back in the same order through Reading, which throws on short input.
 * TableOrderKey builds a separate sort key that is never read back.
 */
#include "server/LineText.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace server {
namespace {

// "AB" becomes the 4-byte length 2 followed by 'A' and 'B', which is 6 bytes in all.
void AppendText(std::string& to, const std::string& text) {
  const auto size = static_cast<std::uint32_t>(text.size());
  to.append(reinterpret_cast<const char*>(&size), sizeof size);
  to.append(text);
}

void AppendNumber(std::string& to, std::int64_t number) {
  to.append(reinterpret_cast<const char*>(&number), sizeof number);
}

// Reads back what the two above wrote, in the same order.
class Reading {
 public:
  explicit Reading(std::string_view text) : text_(text) {}

  std::string Text() {
    const auto size = Fixed<std::uint32_t>();
    // The length is checked before substr, so a cut-off text throws instead of coming back
    // shorter.
    Need(size);
    std::string text(text_.substr(at_, size));
    at_ += size;
    return text;
  }

  std::int64_t Number() { return Fixed<std::int64_t>(); }

 private:
  template <typename T>
  T Fixed() {
    Need(sizeof(T));
    T value;
    std::memcpy(&value, text_.data() + at_, sizeof value);
    at_ += sizeof value;
    return value;
  }

  // Every advance of at_ is checked first, so at_ never passes the size and the subtraction cannot
  // wrap.
  void Need(std::size_t bytes) const {
    // Only this file writes them; a short one is a file damaged under the run.
    if (text_.size() - at_ < bytes) throw std::runtime_error("a line set aside is cut short");
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// For example, "A" gives A,0,0 and "AB" gives A,B,0,0. At the second byte, 0 is less than 'B', so
// the shorter field sorts first.
void AppendOrdered(std::string& to, const std::string& field) {
  for (char c : field) {
    to.push_back(c);
    if (c == '\0') to.push_back('\xff');
  }
  to.append(2, '\0');
}

}  // namespace

std::string LineText(const InvoiceLine& line) {
  std::string text;
  text.reserve(160);
  for (const std::string* field : {&line.key, &line.civilAide, &line.name, &line.provider,
                                   &line.sector, &line.accord, &line.period, &line.gir}) {
    AppendText(text, *field);
  }
  // This list must stay in the same order as LineOf's numbers, or the fields will come back
  // swapped.
  for (std::int64_t number : {line.hoursPlanned, line.hoursDone, line.rate, line.gross,
                              line.shareRate, line.share, line.net}) {
    AppendNumber(text, number);
  }
  return text;
}

InvoiceLine LineOf(std::string_view text) {
  Reading reading(text);
  InvoiceLine line;
  for (std::string* field : {&line.key, &line.civilAide, &line.name, &line.provider, &line.sector,
                             &line.accord, &line.period, &line.gir}) {
    *field = reading.Text();
  }
  for (std::int64_t* number : {&line.hoursPlanned, &line.hoursDone, &line.rate, &line.gross,
                               &line.shareRate, &line.share, &line.net}) {
    *number = reading.Number();
  }
  return line;
}

std::string TableOrderKey(const InvoiceLine& line) {
  std::string key;
  // The extra 8 bytes cover the two terminating zeros of each of the four fields.
  key.reserve(line.name.size() + line.civilAide.size() + line.period.size() + line.key.size() + 8);
  for (const std::string* field : {&line.name, &line.civilAide, &line.period, &line.key}) {
    AppendOrdered(key, *field);
  }
  return key;
}

}  // namespace server
