#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orbalink::sql {

// The items of one file a transaction knows, by key: each one's text, or nothing for an item
// known to be absent.
//
// A billing run reads its invoices in rising key order, a stretch at a time, and looks each
// up again as it writes it: items known in rising key order are held in that order in one list
// and found from where the last look-up stood, in memory next to the last one's. A hash map
// took a cache miss or two for every look-up, a tenth of the run's generation at 100,000
// invoices when it held the month. An item known out of that order goes into a hash map
// beside the list.
class KnownItems {
 public:
  // The item's text, nothing when it is known to be absent, or null when it is not known. Valid
  // until the next change.
  const std::optional<std::string>* Find(std::string_view key) const;
  // Knows the item's text (nothing: known absent); true when it was not known before.
  bool Set(std::string_view key, std::optional<std::string> body);
  // No longer knows the item; true when it was known.
  bool Forget(std::string_view key);

 private:
  struct InOrder {
    std::string key;
    std::optional<std::string> body;
    bool known = true;  // false once forgotten: the key keeps its place
  };

  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

  // Whether key comes after every key of inOrder_, where a key known in order is added.
  bool PastTheLast(std::string_view key) const;
  // Where key is or would go in inOrder_, searched outwards from the last place found.
  std::size_t PlaceOf(std::string_view key) const;
  // The place of key's entry in inOrder_, or kNowhere; the finger moves there.
  std::size_t InOrderWith(std::string_view key) const;

  // Hashed by the key's text; transparent, so that a key is looked up without a copy.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };

  std::vector<InOrder> inOrder_;    // rising keys
  mutable std::size_t finger_ = 0;  // the last place found: a look-up's starting point
  // Keys below the list's last, each in one of the two only.
  std::unordered_map<std::string, std::optional<std::string>, KeyHash, std::equal_to<>> others_;
};

}  // namespace orbalink::sql
