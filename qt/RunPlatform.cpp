#include "qt/RunPlatform.h"

#include "qt/PreviewDocument.h"

namespace talbreno::qt {

void RunPlatform::SetCurrentPrinter(std::int16_t index) {
  // The real printer is made current even for a preview: its index is checked the same way,
  // and the run that prints after the preview finds it chosen.
  PlatformWrapper::SetCurrentPrinter(index);
  chosen_ = index;
  if (preview_ != nullptr) preview_->Open(Printers().at(static_cast<std::size_t>(index)));
}

PrintSurface& RunPlatform::Printer() {
  return preview_ != nullptr ? preview_->Surface() : PlatformWrapper::Printer();
}

void RunPlatform::MsgBox(const std::string& text, const std::string& title) {
  if (holding_) {
    held_.push_back({text, title});
    return;
  }
  PlatformWrapper::MsgBox(text, title);
}

void RunPlatform::ShowHeldMessages() {
  holding_ = false;
  std::vector<Message> messages;
  messages.swap(held_);
  for (const Message& message : messages) PlatformWrapper::MsgBox(message.text, message.title);
}

}  // namespace talbreno::qt
