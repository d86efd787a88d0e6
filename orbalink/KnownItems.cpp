/*
 * Holds known items in a vector of rising keys, searched by galloping outwards from a finger left
 * by the last look-up. Keys below the vector's last go into a hash map instead. Set appends keys
 * past the last. Forget only marks a vector entry unknown, so places never shift and the finger
 * stays valid.
 */
#include "orbalink/KnownItems.h"

#include <algorithm>

namespace orbalink::sql {

// Callers reach this only after PastTheLast is false, so the list is not empty and key is at most
// its last key.
std::size_t KnownItems::PlaceOf(std::string_view key) const {
  const std::size_t size = inOrder_.size();
  const auto below = [&](std::size_t at) { return std::string_view(inOrder_[at].key) < key; };
  const std::size_t at = std::min(finger_, size - 1);
  // Galloping from the finger: the next look-up is mostly a step or a few away.
  std::size_t low = 0;
  std::size_t high = size;
  // Gallops upwards, doubling the step until an entry not below key bounds the range. With the
  // finger on 10 and key at 13, it probes 11, 12 and 14, then searches [13, 14).
  if (below(at)) {
    low = at + 1;
    for (std::size_t step = 1; at + step < size; step *= 2) {
      if (!below(at + step)) {
        high = at + step;
        break;
      }
      low = at + step + 1;
    }
  } else {
    // The entry at the finger is not below key, so the search doubles its step backwards until an
    // entry below key bounds the range from beneath.
    high = at;
    for (std::size_t step = 1; step <= at; step *= 2) {
      if (below(at - step)) {
        low = at - step + 1;
        break;
      }
      high = at - step;
    }
  }
  // A binary search inside the bracket finds the first entry not below key.
  const auto first = inOrder_.begin() + static_cast<std::ptrdiff_t>(low);
  const auto last = inOrder_.begin() + static_cast<std::ptrdiff_t>(high);
  const auto found =
      std::lower_bound(first, last, key, [](const InOrder& item, std::string_view sought) {
        return std::string_view(item.key) < sought;
      });
  return static_cast<std::size_t>(found - inOrder_.begin());
}

bool KnownItems::PastTheLast(std::string_view key) const {
  return inOrder_.empty() || std::string_view(inOrder_.back().key) < key;
}

std::size_t KnownItems::InOrderWith(std::string_view key) const {
  // A key past the last is not there: each new invoice of a billing run's first read.
  if (PastTheLast(key)) return kNowhere;
  const std::size_t place = PlaceOf(key);
  // The finger moves even when key is missing, to where it would go, so the next nearby look-up
  // starts there.
  finger_ = place;
  return inOrder_[place].key == key ? place : kNowhere;
}

const std::optional<std::string>* KnownItems::Find(std::string_view key) const {
  if (const std::size_t place = InOrderWith(key); place != kNowhere) {
    return inOrder_[place].known ? &inOrder_[place].body : nullptr;
  }
  // Skips hashing when no key ever arrived out of order.
  if (others_.empty()) return nullptr;
  const auto found = others_.find(key);
  return found == others_.end() ? nullptr : &found->second;
}

bool KnownItems::Set(std::string_view key, std::optional<std::string> body) {
  // A forgotten list entry is known again in its old place.
  if (const std::size_t place = InOrderWith(key); place != kNowhere) {
    InOrder& item = inOrder_[place];
    const bool added = !item.known;
    item.body = std::move(body);
    item.known = true;
    return added;
  }
  // Appending only past the last keeps the list sorted. Any other new key goes into the map, so
  // each key lives in one place only.
  if (PastTheLast(key)) {
    inOrder_.push_back({std::string(key), std::move(body), true});
    finger_ = inOrder_.size() - 1;
    return true;
  }
  const auto found = others_.find(key);
  if (found != others_.end()) {
    found->second = std::move(body);
    return false;
  }
  others_.emplace(std::string(key), std::move(body));
  return true;
}

bool KnownItems::Forget(std::string_view key) {
  if (const std::size_t place = InOrderWith(key); place != kNowhere) {
    InOrder& item = inOrder_[place];
    if (!item.known) return false;
    item.known = false;
    item.body.reset();
    return true;
  }
  // Erase is tried only when the map holds something.
  return !others_.empty() && others_.erase(std::string(key)) > 0;
}

}  // namespace orbalink::sql
