#include "run/RunPlatform.h"

#include "base/Error.h"
#include "control/Variables.h"
#include "run/DeliveredDocuments.h"
#include "run/StatementDescription.h"

namespace talbreno::run {

RunPlatform::RunPlatform(Platform& inner, Host& host) : PlatformWrapper(inner), host_(host) {}

void RunPlatform::StartRun(Outcome& outcome, bool previewing, const Request& request,
                           std::string departement, orbalink::Store& archive) {
  outcome_ = &outcome;
  previewing_ = previewing;
  request_ = &request;
  departement_ = std::move(departement);
  archive_ = previewing ? nullptr : &archive;
  chosen_.reset();
  preview_ = nullptr;
}

void RunPlatform::EndRun() {
  outcome_ = nullptr;
  request_ = nullptr;
  archive_ = nullptr;
  previewing_ = false;
  preview_ = nullptr;
}

void RunPlatform::SetCurrentPrinter(std::int16_t index) {
  // The real printer is made current even for a preview: its index is checked the same way,
  // and the run that prints after the preview finds it chosen.
  PlatformWrapper::SetCurrentPrinter(index);
  chosen_ = index;
  if (previewing_) preview_ = host_.PreviewSurface(index);
}

PrintSurface& RunPlatform::Printer() {
  PrintSurface& current = preview_ != nullptr ? *preview_ : PlatformWrapper::Printer();
  if (!surface_) surface_.emplace(*this, current);
  surface_->Watch(current);
  // Told only when it changes: a printer never used for a preview hears nothing of it.
  if (previewing_ && marked_ != &current) {
    surface_->MarkProvisional(kProvisionalMark);
    marked_ = &current;
  } else if (!previewing_ && marked_ == &current) {
    surface_->MarkProvisional("");
    marked_ = nullptr;
  }
  return *surface_;
}

void RunPlatform::MsgBox(const std::string& text, const std::string& title) {
  if (outcome_ != nullptr) {
    const std::lock_guard noting(OutcomeLock());
    outcome_->messages.push_back(title + ": " + text);
  }
  if (holding_) {
    held_.push_back({text, title});
    return;
  }
  PlatformWrapper::MsgBox(text, title);
}

bool RunPlatform::StopRequested() {
  return host_.StopRequested() || PlatformWrapper::StopRequested();
}

void RunPlatform::ShowHeldMessages() {
  holding_ = false;
  std::vector<Message> messages;
  messages.swap(held_);
  for (const Message& message : messages) PlatformWrapper::MsgBox(message.text, message.title);
}

// The document is described by the statements printed into it whole, as it is delivered,
// and recorded with them before it reaches its file.
void RunPlatform::WatchedSurface::EndDoc() {
  if (platform_.request_ != nullptr) {
    Describe(DescribeStatements(Variables::StatementsPrinted, *platform_.request_,
                                platform_.departement_));
  }
  if (platform_.archive_ != nullptr) {
    SealWith([archive = platform_.archive_, statements = Variables::StatementsPrinted](
                 const DocumentSeal& seal) { RecordDelivered(*archive, seal, statements); });
  }
  PrintSurfaceWrapper::EndDoc();
  if (platform_.outcome_ != nullptr) platform_.outcome_->delivered = true;
}

void RunPlatform::WatchedSurface::Failed(const std::exception& failure) const {
  if (platform_.outcome_ == nullptr) return;
  const std::lock_guard noting(OutcomeLock());
  platform_.outcome_->Fail(FailureStage::kPrinting, NumberOf(failure), failure.what());
}

}  // namespace talbreno::run
