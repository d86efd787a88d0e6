#include "server/SetAside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/Translation.h"
#include "server/Lookups.h"

namespace server {
namespace {

using talbreno::Tr;

// Written out a group at a time past this: a run has a few dozen groups at most (funds times
// activities), so what waits in memory stays small, and each write is large enough to cost
// little.
constexpr std::size_t kPendingBytes = 32 * 1024;

void AppendSize(std::string& to, std::size_t size) {
  const auto value = static_cast<std::uint32_t>(size);
  to.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::uint32_t SizeAt(std::string_view from, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, from.data() + at, sizeof value);
  return value;
}

// One item as its key's size, its text's size, the key and the text, from at in items; at
// moves past it.
void NextItem(std::string_view items, std::size_t& at, std::string_view& key,
              std::string_view& text) {
  const std::uint32_t keySize = SizeAt(items, at);
  const std::uint32_t textSize = SizeAt(items, at + 4);
  key = items.substr(at + 8, keySize);
  text = items.substr(at + 8 + keySize, textSize);
  at += 8 + keySize + textSize;
}

int OpenNameless(const std::string& folder) {
#ifdef O_TMPFILE
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, S_IRUSR | S_IWUSR);
  // Not every file system makes nameless files: those fall back on a name removed at once.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
#endif
  std::string pattern = folder + "/talbreno-aside-XXXXXX";
  const int named = mkostemp(pattern.data(), O_CLOEXEC);
  if (named >= 0) unlink(pattern.c_str());
  return named;
}

}  // namespace

SetAside::SetAside() {
  std::error_code error;
  folder_ = std::filesystem::temp_directory_path(error).string();
  if (error) {
    // The folder is named as the user named it: the library gives back no path then.
    const char* named = std::getenv("TMPDIR");
    throw RunFailure(Tr("the temporary folder {1} cannot hold the invoices set aside: {2}",
                        {named != nullptr ? named : "", error.message()}));
  }
  fd_ = OpenNameless(folder_);
  if (fd_ < 0) {
    Fail(talbreno::ToTranslate("cannot make a file in {1} to set the invoices aside in: {2}"),
         errno);
  }
}

SetAside::~SetAside() {
  if (fd_ >= 0) close(fd_);
}

void SetAside::Put(std::size_t group, std::string_view key, std::string_view text) {
  if (group >= groups_.size()) groups_.resize(group + 1);
  Group& into = groups_[group];
  AppendSize(into.pending, key.size());
  AppendSize(into.pending, text.size());
  into.pending.append(key);
  into.pending.append(text);
  if (into.pending.size() >= kPendingBytes) WriteOut(into);
}

void SetAside::WriteOut(Group& group) {
  const std::string_view bytes = group.pending;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written =
        pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(end_ + done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      Fail(talbreno::ToTranslate("cannot set the invoices aside in {1}: {2}"),
           written < 0 ? errno : ENOSPC);
    }
    done += static_cast<std::size_t>(written);
  }
  group.written.push_back({end_, bytes.size()});
  end_ += bytes.size();
  group.pending.clear();
}

// One group's items, taken from the set-aside a stretch at a time: the group's written
// stretches in turn, then what was still waiting in memory.
class SetAside::Reader {
 public:
  Reader(SetAside& aside, std::size_t group) : aside_(&aside) {
    if (group < aside.groups_.size()) {
      group_ = std::move(aside.groups_[group]);
      aside.groups_[group] = Group();
    }
  }

  // The next item, valid until the next call; false past the last.
  bool Next(std::string_view& key, std::string_view& text) {
    while (at_ == current_.size()) {
      if (stretch_ < group_.written.size()) {
        aside_->ReadBack(group_.written[stretch_++], current_);
      } else if (!pendingTaken_) {
        current_ = std::move(group_.pending);
        pendingTaken_ = true;
      } else {
        return false;
      }
      at_ = 0;
    }
    NextItem(current_, at_, key, text);
    return true;
  }

 private:
  const SetAside* aside_;
  Group group_;
  std::size_t stretch_ = 0;  // the next written stretch to read
  bool pendingTaken_ = false;
  std::string current_;  // the stretch being read
  std::size_t at_ = 0;   // its next item
};

void SetAside::ReadBack(const Stretch& stretch, std::string& into) const {
  into.resize(stretch.size);
  for (std::size_t done = 0; done < stretch.size;) {
    const ssize_t read = pread(fd_, into.data() + done, stretch.size - done,
                               static_cast<off_t>(stretch.offset + done));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) {
      Fail(talbreno::ToTranslate("cannot read back the invoices set aside in {1}: {2}"),
           read < 0 ? errno : 0);
    }
    done += static_cast<std::size_t>(read);
  }
}

void SetAside::Take(std::size_t group, const Taker& take) {
  Reader reader(*this, group);
  std::string_view key, text;
  while (reader.Next(key, text)) take(key, text);
}

void SetAside::TakeMerged(const std::vector<std::size_t>& groups, const Taker& take) {
  struct Head {
    Reader reader;
    std::string_view key, text;
    bool on;
  };
  std::vector<Head> heads;
  heads.reserve(groups.size());
  for (std::size_t group : groups) {
    Head& head = heads.emplace_back(Head{Reader(*this, group), {}, {}, false});
    head.on = head.reader.Next(head.key, head.text);
  }
  // A run has a few dozen groups at most: the least key is found by looking at each.
  for (;;) {
    Head* least = nullptr;
    for (Head& head : heads) {
      if (head.on && (least == nullptr || head.key < least->key)) least = &head;
    }
    if (least == nullptr) return;
    take(least->key, least->text);
    least->on = least->reader.Next(least->key, least->text);
  }
}

void SetAside::Fail(const char* doing, int error) const {
  // A read that comes back short with no error is a file cut under the run.
  throw RunFailure(Tr(doing, {folder_, error != 0 ? std::strerror(error) : Tr("cut short")}));
}

}  // namespace server
