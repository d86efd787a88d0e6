#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Items set aside by group on a temporary file of their own, to be taken back one group at a
// time: a month's run checks its invoices in key order, where every fund and activity's are
// spread over the whole month, and lays out its statements group by group. Holding the checked
// invoices until their group comes would hold the whole month; reading each again from the
// store would cost a seek each.
namespace server {

class SetAside {
 public:
  // Opens the file in the temporary folder (TMPDIR), readable by this user only and nameless
  // (unlinked at once), so that a killed run leaves nothing behind: invoices name people.
  // A RunFailure naming the folder when it cannot be made.
  SetAside();
  ~SetAside();
  SetAside(const SetAside&) = delete;
  SetAside& operator=(const SetAside&) = delete;

  // Given each item in turn; key and text are valid until take returns.
  using Taker = std::function<void(std::string_view key, std::string_view text)>;

  // A new group, empty, under a number no other has had.
  std::size_t NewGroup();
  // Adds a key and its text to group's (a number NewGroup gave).
  void Put(std::size_t group, std::string_view key, std::string_view text);
  // Calls take for each item of group in the order they were put, then forgets the group.
  void Take(std::size_t group, const Taker& take);
  // The same for several groups whose items were each put in rising key order: all their
  // items in rising key order (equal keys in the order of groups), as one list.
  void TakeMerged(const std::vector<std::size_t>& groups, const Taker& take);

 private:
  struct Stretch {
    std::uint64_t offset;
    std::size_t size;
  };
  struct Group {
    std::string pending;  // not yet written
    std::vector<Stretch> written;
  };

 public:
  // One group's items taken in the order they were put, a stretch at a time: the group is
  // the reader's from the start, and the set-aside forgets it.
  class Reader {
   public:
    Reader(SetAside& aside, std::size_t group);
    // The next item, valid until the next call; false past the last.
    bool Next(std::string_view& key, std::string_view& text);

   private:
    const SetAside* aside_;
    Group group_;
    std::size_t stretch_ = 0;  // the next written stretch to read
    bool pendingTaken_ = false;
    std::string current_;  // the stretch being read
    std::size_t at_ = 0;   // its next item
  };

 private:
  void WriteOut(Group& group);
  // The stretch's bytes, read back from the file into into.
  void ReadBack(const Stretch& stretch, std::string& into) const;
  // doing: a message marked to translate, {1} the folder, {2} the reason (errno, 0: cut short).
  [[noreturn]] void Fail(const char* doing, int error) const;

  int fd_ = -1;
  std::string folder_;
  std::uint64_t end_ = 0;
  std::vector<Group> groups_;
};

}  // namespace server
