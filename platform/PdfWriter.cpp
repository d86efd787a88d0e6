#include <cmath>
#include <map>
#include <utility>

#include "platform/PageDevice.h"
#include "platform/PdfArchive.h"
#include "platform/PdfFont.h"
#include "platform/PdfObjects.h"
#include "platform/PdfPageText.h"

namespace talbreno::platform {
namespace {

// The program's own PDF writer. A statement page is a few rules and monospaced glyph runs in
// black, nothing else; writing those few operators by hand costs a fraction of a general
// renderer's page, and lets the document carry the archival structure (XMP, output intent,
// /ID) that cairo has no way to write. Each page's content is written and compressed once,
// when the page ends; the fonts are embedded once, at the end, as subsets of what was set.
class PdfWriter : public PageDevice {
 public:
  PdfWriter(std::unique_ptr<JobOutput> output, PdfDocumentInfo info)
      : output_(std::move(output)), info_(std::move(info)) {}
  ~PdfWriter() override { Abandon(); }

  void BeginPage(double width, double height) override {
    if (!objects_) Open();
    width_ = width;
    height_ = height;
  }

  void EndPage(const PageContent& content) override {
    try {
      WritePage(content);
    } catch (...) {
      Abandon();
      throw;
    }
  }

  // A sealed document is delivered only once its seal is recorded: no document reaches its
  // file that the archive could not later recognise.
  void Finish() override {
    try {
      const std::optional<DocumentSeal> seal = WriteEnd();
      const SealRecorder record = std::move(record_);
      Close();
      if (seal && record) record(*seal);
      output_->Deliver();
    } catch (...) {
      Abandon();
      output_->Abandon();
      throw;
    }
  }

  void Abandon() noexcept override {
    if (!objects_) return;
    Close();
    output_->Abandon();
  }

  void SealWith(SealRecorder record) override { record_ = std::move(record); }

  // The statements' own date wins over SOURCE_DATE_EPOCH's: a reprint is dated as the first
  // printing, whenever and wherever it is made.
  void Describe(const DocumentDescription& description) override { described_ = description; }

 private:
  struct Named {
    std::unique_ptr<PdfFont> font;
    std::string name;  // in the pages' resources
  };

  void Open() {
    output_->Begin();
    objects_ = std::make_unique<PdfObjects>(*output_);
    objects_->Begin(PdfVersion(info_.archival));
    pagesTree_ = objects_->Reserve();
    resources_ = objects_->Reserve();
  }

  void Close() noexcept {
    objects_.reset();
    fonts_.clear();
    fontIndex_.clear();
    pages_.clear();
    provisional_ = false;
    described_.reset();
    record_ = nullptr;
  }

  // The document's font for file and its name in the pages' resources.
  Named& FontOf(const FontFile& file) {
    auto [found, added] = fontIndex_.emplace(&file, fonts_.size());
    if (added) {
      auto font = std::make_unique<PdfFont>(file.path, file.index, objects_->Reserve());
      fonts_.push_back({std::move(font), "F" + std::to_string(fonts_.size() + 1)});
    }
    return fonts_[found->second];
  }

  void WritePage(const PageContent& content) {
    PdfPageText page(height_, content.margin);
    for (const PageText& run : content.marks) {
      Named& font = FontOf(*run.file);
      page.AddMark(run, *font.font, font.name);
      provisional_ = true;
    }
    page.AddRules(content.rules);
    for (const PageText& run : content.text) {
      Named& font = FontOf(*run.file);
      page.AddText(run, *font.font, font.name);
    }
    const int stream = objects_->Reserve();
    const int pageObject = objects_->Reserve();
    objects_->SetPart(PdfPart::kContent);
    objects_->Stream(stream, "", page.Operators());
    std::string box;
    AppendNumber(box, width_);
    box += " ";
    AppendNumber(box, height_);
    objects_->Object(pageObject, "<</Type/Page/Parent " + Ref(pagesTree_) + "/MediaBox[0 0 " + box +
                                     "]/Resources " + Ref(resources_) + "/Contents " + Ref(stream) +
                                     ">>");
    objects_->SetPart(PdfPart::kStructure);
    pages_.push_back(pageObject);
  }

  // The document's end; its seal, unless it is provisional.
  std::optional<DocumentSeal> WriteEnd() {
    objects_->SetPart(PdfPart::kFonts);
    std::string fonts;
    for (const Named& named : fonts_) {
      named.font->Write(*objects_);
      fonts += "/" + named.name + " " + Ref(named.font->Reference());
    }
    objects_->SetPart(PdfPart::kStructure);
    objects_->Object(resources_, "<</Font<<" + fonts + ">>/ProcSet[/PDF/Text]>>");
    std::string kids;
    for (int page : pages_) kids += Ref(page) + " ";
    objects_->Object(pagesTree_, "<</Type/Pages/Kids[" + kids + "]/Count " +
                                     std::to_string(pages_.size()) + ">>");
    const int metadata = objects_->Reserve();
    PdfDocumentInfo described = info_;
    if (described_) {
      described.title = described_->title;
      described.author = described_->author;
      described.subject = described_->subject;
      described.keywords = described_->keywords;
      if (described_->date) described.date = described_->date;
    }
    if (provisional_) described.archival = PdfArchival::None;
    const std::string xmp = XmpPacket(described);
    // Uncompressed, as PDF/A-1 asks, so that archive tools read it without a PDF parser.
    objects_->SetPart(PdfPart::kMetadata);
    objects_->Stream(metadata, "/Type/Metadata/Subtype/XML", xmp, false);
    objects_->SetPart(PdfPart::kStructure);
    const int profile = objects_->Reserve();
    objects_->Stream(profile, "/N 3", SrgbProfile(), true, 6);
    const int intent = objects_->Reserve();
    objects_->Object(intent,
                     "<</Type/OutputIntent/S/GTS_PDFA1/OutputConditionIdentifier(sRGB IEC61966-2.1)"
                     "/Info(sRGB IEC61966-2.1)/DestOutputProfile " +
                         Ref(profile) + ">>");
    const int info = objects_->Reserve();
    objects_->SetPart(PdfPart::kMetadata);
    objects_->Object(info, InfoDictionary(described));
    objects_->SetPart(PdfPart::kStructure);
    const int catalog = objects_->Reserve();
    objects_->Object(catalog, "<</Type/Catalog/Pages " + Ref(pagesTree_) + "/Metadata " +
                                  Ref(metadata) + "/OutputIntents[" + Ref(intent) +
                                  "]/Lang(fr-FR)>>");
    objects_->Finish(catalog, info);
    if (described.archival == PdfArchival::None) return std::nullopt;
    return objects_->Seal(ArchivalName(described.archival));
  }

  static std::string Ref(int number) { return std::to_string(number) + " 0 R"; }

  std::unique_ptr<JobOutput> output_;
  PdfDocumentInfo info_;
  std::unique_ptr<PdfObjects> objects_;  // while a document is open
  // In the order of first use, so the same pages give the same objects; found by the font
  // book's file, which outlives the document.
  std::vector<Named> fonts_;
  std::map<const FontFile*, std::size_t> fontIndex_;
  std::vector<int> pages_;
  // A page was marked provisional: the document claims no archival standard.
  bool provisional_ = false;
  std::optional<DocumentDescription> described_;  // for the current document
  SealRecorder record_;                           // for the current document
  int pagesTree_ = 0;
  int resources_ = 0;
  double width_ = 0;
  double height_ = 0;
};

}  // namespace

std::unique_ptr<PageDevice> PdfWriterDevice(std::unique_ptr<JobOutput> output,
                                            PdfDocumentInfo info) {
  return std::make_unique<PdfWriter>(std::move(output), std::move(info));
}

}  // namespace talbreno::platform
