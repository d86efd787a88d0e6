#include "server/SetAside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <tuple>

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

std::size_t SetAside::NewGroup() {
  groups_.emplace_back();
  return groups_.size() - 1;
}

void SetAside::Put(std::size_t group, std::string_view key, std::string_view text) {
  Group& into = groups_.at(group);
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

SetAside::Reader::Reader(SetAside& aside, std::size_t group) : aside_(&aside) {
  if (group < aside.groups_.size()) {
    group_ = std::move(aside.groups_[group]);
    aside.groups_[group] = Group();
  }
}

bool SetAside::Reader::Next(std::string_view& key, std::string_view& text) {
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
    std::size_t order;  // of its group in groups, for equal keys
  };
  std::vector<Head> heads;
  heads.reserve(groups.size());  // no head moves: their views point into their readers
  std::vector<Head*> waiting;    // a heap, the least key on top
  const auto after = [](const Head* a, const Head* b) {
    return std::tie(b->key, b->order) < std::tie(a->key, a->order);
  };
  for (std::size_t group : groups) {
    Head& head = heads.emplace_back(Head{Reader(*this, group), {}, {}, heads.size()});
    if (head.reader.Next(head.key, head.text)) waiting.push_back(&head);
  }
  std::make_heap(waiting.begin(), waiting.end(), after);
  while (!waiting.empty()) {
    std::pop_heap(waiting.begin(), waiting.end(), after);
    Head* least = waiting.back();
    take(least->key, least->text);
    if (least->reader.Next(least->key, least->text)) {
      std::push_heap(waiting.begin(), waiting.end(), after);
    } else {
      waiting.pop_back();
    }
  }
}

void SetAside::Fail(const char* doing, int error) const {
  // A read that comes back short with no error is a file cut under the run.
  throw RunFailure(Tr(doing, {folder_, error != 0 ? std::strerror(error) : Tr("cut short")}));
}

}  // namespace server
