#pragma once

#include <string>
#include <vector>

#include "base/Error.h"

namespace talbreno {

// A caption on the control's face.
struct Label {
  std::string Name;
  std::string Caption;
};

// The control's child controls, by position (from 0) or by name.
class ControlCollection {
 public:
  explicit ControlCollection(std::vector<Label> labels) : labels_(std::move(labels)) {}

  int Count() const { return static_cast<int>(labels_.size()); }
  const Label& Item(int index) const {
    if (index < 0 || index >= Count()) {
      throw Error(kErrInvalidArgument, "Controls: no child at index " + std::to_string(index));
    }
    return labels_[static_cast<std::size_t>(index)];
  }
  const Label& Item(const std::string& name) const {
    for (const Label& label : labels_) {
      if (label.Name == name) return label;
    }
    throw Error(kErrInvalidArgument, "Controls: no child named '" + name + "'");
  }

 private:
  std::vector<Label> labels_;
};

}  // namespace talbreno
