/*
 * Checks the PDF writer behind PdfPageSurface: number formatting, the PDF/A structure of each
 * archival level, byte-for-byte repeatability, the seal of a delivered document, word placement
 * against the cairo-drawn queue surface, the provisional mark, font checks and the settings read
 * from the environment. PrintPages lays out the same two statement-like pages for most tests.
 * Written runs PrintPages into a file and returns the file's bytes. QpdfObjects reads the result
 * back through qpdf's JSON output so that tests can follow references from the catalog and the
 * trailer. qpdf, base64, dd, pdftotext and java are run through the shell.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <regex>

#include "platform/PageSurface.h"
#include "platform/PdfCopy.h"
#include "platform/PdfDocumentInfo.h"
#include "platform/PdfObjects.h"
#include "platform/PinnedFonts.h"
#include "platform/PrinterError.h"
#include "platform/Sha256.h"
#include "tests/platform/Scratch.h"

namespace talbreno::testing {
namespace {

using nlohmann::json;
using platform::FileOutput;
using platform::PageSurface;
using platform::PdfArchival;
using platform::PdfDocumentInfo;

// A statement-like page: a bold title with accents, names beyond Latin-1, columns set apart
// by blanks, a rule, then a second page.
void PrintPages(PageSurface& surface, const std::string& name = "DVOŘÁK Łucja") {
  surface.SetOrientation(PageSurface::kLandscape);
  surface.SetFontName("Courier New");
  surface.SetFontSize(10);
  surface.SetFontBold(true);
  surface.Print(std::string(49, ' ') + "BORDEREAU N° 000049", LineEnd::End);
  surface.SetFontBold(false);
  surface.Print(" 0001356   " + name + "   100156   Arrêté au 30/06/2002", LineEnd::End);
  surface.SetDrawWidth(3);
  // One rule runs across the page at the current line, and the next runs down the left edge to it.
  surface.Line(0, surface.CurrentY(), 16443, surface.CurrentY());
  surface.Line(0, 0, 0, surface.CurrentY());
  surface.NewPage();
  surface.Print("Sous-Total     5.919,31", LineEnd::End);
  surface.EndDoc();
}

std::string Written(const std::filesystem::path& file, PdfDocumentInfo info = {}) {
  // info is moved into the surface. EndDoc, inside PrintPages, delivers the file before it is read
  // back.
  const auto surface = platform::PdfPageSurface("PDF", FileOutput(file), std::move(info));
  PrintPages(*surface);
  std::ifstream in(file, std::ios::binary);
  // Returns an empty string if no file was delivered, since the stream then reads nothing.
  return {std::istreambuf_iterator<char>(in), {}};
}

// The document's objects as qpdf reads them, streams decoded.
class QpdfObjects {
 public:
  // qpdf's version 2 JSON holds the objects in the second element of its "qpdf" array, keyed
  // "obj:" plus the reference. Streams are decoded and their data is inlined as base64.
  explicit QpdfObjects(const std::filesystem::path& pdf)
      : all_(json::parse(RunTool("qpdf --json=2 --json-stream-data=inline "
                                 "--decode-level=generalized '" +
                                 pdf.string() + "' -"))["qpdf"][1]) {}

  const json& Trailer() const { return all_["trailer"]["value"]; }
  // reference is an indirect reference as the document's values hold it. A stream yields its
  // dictionary; any other object yields its value.
  const json& Value(const std::string& reference) const {
    const json& object = all_["obj:" + reference];
    return object.contains("stream") ? object["stream"]["dict"] : object["value"];
  }
  // The stream's decoded data from offset on, count bytes at most (RunTool reads text: up
  // to a NUL byte).
  std::string Data(const std::string& reference, int offset = 0, int count = 1 << 20) const {
    const std::string base64 = all_["obj:" + reference]["stream"]["data"];
    // The base64 is decoded and cut with dd in one-byte blocks, so skip and count are in bytes.
    return RunTool("echo '" + base64 + "' | base64 -d | dd bs=1 skip=" + std::to_string(offset) +
                   " count=" + std::to_string(count) + " 2>/dev/null");
  }
  // Returns pointers into all_, which stay valid while this object lives. Values that are not
  // dictionaries are skipped.
  std::vector<const json*> OfType(const std::string& type) const {
    std::vector<const json*> found;
    for (const auto& [key, object] : all_.items()) {
      const json& value = object.contains("stream") ? object["stream"]["dict"] : object["value"];
      if (value.is_object() && value.value("/Type", "") == type) found.push_back(&value);
    }
    return found;
  }

 private:
  json all_;
};

TEST(PdfNumberTest, WritesThreeDecimalsAtMostWithoutTrailingZeros) {
  // Numbers are rounded to three decimals at most, and trailing zeros and a trailing point are
  // dropped. 11.3499 rounds to 11.350 and is written 11.35, and a value that rounds to zero is
  // written "0" without a sign, as -0.0004 shows.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},           {600, "600"},       {12.5, "12.5"},       {-0.25, "-0.25"},
      {11.3499, "11.35"}, {0.0004, "0"},      {841.8898, "841.89"}, {595.2756, "595.276"},
      {1e6, "1000000"},   {-7.001, "-7.001"}, {-0.0004, "0"},       {1.205, "1.205"},
      {1.05, "1.05"},     {1.005, "1.005"},   {2.2, "2.2"}};
  for (const auto& [value, text] : cases) {
    std::string out;
    platform::AppendNumber(out, value);
    EXPECT_EQ(out, text) << value;
  }
}

// Both archival levels, with and without a date: every structure PDF/A asks of the document.
TEST(PdfWriterTest, WritesTheArchivalStructureOfEachLevel) {
  // Each case gives an archival level, the PDF header version it needs, and the part and
  // conformance the XMP must claim.
  struct Case {
    PdfArchival archival;
    std::optional<std::int64_t> date;
    const char* version;
    const char* part;
    const char* conformance;
  };
  // PDF/A-2u is tested without a date, and PDF/A-1b with the epoch second 1700000000.
  for (const Case& c : {Case{PdfArchival::A2u, std::nullopt, "1.7", "2", "U"},
                        Case{PdfArchival::A1b, 1700000000, "1.4", "1", "B"}}) {
    SCOPED_TRACE(c.part);
    Scratch scratch;
    // The second field becomes /Author and the fourth /Keywords, as checked below.
    PdfDocumentInfo info{"Bordereaux 000049",
                         "Département de la Meuse",
                         "CRAM Nord-Est, aide ménagère, juin 2002",
                         "000049",
                         c.date,
                         c.archival};
    const std::string bytes = Written(scratch / "a.pdf", info);
    EXPECT_EQ(bytes.substr(0, 8), std::string("%PDF-") + c.version);
    const QpdfObjects pdf(scratch / "a.pdf");

    const json& catalog = *pdf.OfType("/Catalog").at(0);
    // qpdf marks text strings with "u:". The catalog declares the document's language as French.
    EXPECT_EQ(catalog["/Lang"], "u:fr-FR");
    const json& intent = pdf.Value(catalog["/OutputIntents"][0]);
    // Both levels use the GTS_PDFA1 output intent, whose profile has three components.
    EXPECT_EQ(intent["/S"], "/GTS_PDFA1");
    EXPECT_EQ(pdf.Value(intent["/DestOutputProfile"])["/N"], 3);
    // Bytes 36 to 39 of an ICC profile hold its "acsp" signature.
    EXPECT_EQ(pdf.Data(intent["/DestOutputProfile"], 36, 4), "acsp") << "an ICC profile";

    const std::string xmp = pdf.Data(catalog["/Metadata"]);
    EXPECT_NE(xmp.find(std::string("<pdfaid:part>") + c.part + "<"), std::string::npos) << xmp;
    EXPECT_NE(xmp.find(std::string("<pdfaid:conformance>") + c.conformance + "<"),
              std::string::npos);
    // The XMP carries the author as plain UTF-8.
    EXPECT_NE(xmp.find("Département de la Meuse"), std::string::npos) << "UTF-8 as written";
    const json& info_ = pdf.Value(pdf.Trailer()["/Info"]);
    EXPECT_EQ(info_["/Author"], "u:Département de la Meuse");
    EXPECT_EQ(info_["/Keywords"], "u:000049");
    if (c.date) {
      // The given epoch second is written in UTC in both the Info dictionary and the XMP.
      EXPECT_EQ(info_["/CreationDate"], "u:D:20231114221320+00'00'");
      EXPECT_NE(xmp.find("<xmp:CreateDate>2023-11-14T22:13:20+00:00<"), std::string::npos);
    } else {
      // Without a date, neither place holds one.
      EXPECT_FALSE(info_.contains("/CreationDate")) << "never the clock's date";
      EXPECT_EQ(xmp.find("CreateDate"), std::string::npos);
    }

    const json& id = pdf.Trailer()["/ID"];
    ASSERT_EQ(id.size(), 2u);
    // Both halves of the /ID are equal.
    EXPECT_EQ(id[0], id[1]);
    for (const json* font : pdf.OfType("/Font")) {
      // Only the CID fonts are checked: identity glyph map, embedded TrueType outlines and a
      // CIDSet.
      if ((*font)["/Subtype"] != "/CIDFontType2") continue;
      EXPECT_EQ((*font)["/CIDToGIDMap"], "/Identity");
      const json& descriptor = pdf.Value((*font)["/FontDescriptor"]);
      EXPECT_TRUE(descriptor.contains("/FontFile2")) << "embedded";
      EXPECT_TRUE(descriptor.contains("/CIDSet"));
    }
    EXPECT_EQ(pdf.OfType("/Font").size(), 4u) << "regular and bold, each a Type0 and its CID font";
  }
}

// Same pages, same bytes; one character changed, another document and another /ID.
TEST(PdfWriterTest, WritesTheSameBytesForTheSamePages) {
  Scratch scratch;
  const std::string first = Written(scratch / "a.pdf");
  // Two runs on the same pages give identical bytes, even under different file names.
  EXPECT_EQ(Written(scratch / "b.pdf"), first);
  const auto surface = platform::PdfPageSurface("PDF", FileOutput(scratch / "c.pdf"));
  PrintPages(*surface, "DVOŘÁK Łucjb");
  // Changing one letter of the name gives another /ID, so the /ID follows the content.
  EXPECT_NE(QpdfObjects(scratch / "c.pdf").Trailer()["/ID"],
            QpdfObjects(scratch / "a.pdf").Trailer()["/ID"]);
}

// Where object number starts in a PDF written by the writer.
std::size_t ObjectOffset(const std::string& pdf, std::size_t number) {
  // The writer opens each object on a line of its own as "N 0 obj".
  const std::string opening = std::to_string(number) + " 0 obj\n";
  const std::size_t at = pdf.find("\n" + opening);
  // Returns the offset where the object's number starts: 0 when the object opens the file, npos
  // when it is absent.
  return at == std::string::npos ? (pdf.starts_with(opening) ? 0 : at) : at + 1;
}

// Returns one letter for each differing part, in this order: content, fonts, metadata, structure.
std::vector<std::string> DifferingParts(const DocumentSeal& a, const DocumentSeal& b) {
  std::vector<std::string> parts;
  if (a.content != b.content) parts.emplace_back("c");
  if (a.fonts != b.fonts) parts.emplace_back("f");
  if (a.metadata != b.metadata) parts.emplace_back("m");
  if (a.structure != b.structure) parts.emplace_back("s");
  return parts;
}

// The seal names the bytes delivered, and a copy read back with its object map tells which
// part a changed byte is in: the middle of an object of each part, and the trailer.
TEST(PdfSealTest, SealsTheBytesDeliveredAndTellsThePartOfAChangedByte) {
  Scratch scratch;
  std::optional<DocumentSeal> sealed;
  PdfDocumentInfo info;
  // Two keywords separated by a space, which KeywordsOf reads back as a list.
  info.keywords = "000049 000050";
  const auto surface =
      platform::PdfPageSurface("PDF", FileOutput(scratch / "a.pdf"), std::move(info));
  surface->SealWith([&](const DocumentSeal& seal) {
    // The callback runs before the file exists: a document is sealed first and delivered after.
    EXPECT_FALSE(std::filesystem::exists(scratch / "a.pdf")) << "sealed after delivery";
    sealed = seal;
  });
  PrintPages(*surface);
  std::ifstream in(scratch / "a.pdf", std::ios::binary);
  const std::string pdf{std::istreambuf_iterator<char>(in), {}};
  ASSERT_TRUE(sealed);
  EXPECT_EQ(sealed->sha256, platform::Sha256Hex(pdf));
  EXPECT_EQ(sealed->bytes, pdf.size());
  // The default document info gives PDF/A-2u.
  EXPECT_EQ(sealed->standard, "PDF/A-2u");
  EXPECT_EQ(platform::KeywordsOf(pdf), (std::vector<std::string>{"000049", "000050"}));

  // Rebuilds the seal from the bytes and the object-to-part map alone; an unchanged copy matches
  // in every part.
  const DocumentSeal copy = platform::SealOfCopy(pdf, sealed->objectParts);
  EXPECT_EQ(copy.sha256, sealed->sha256);
  EXPECT_TRUE(DifferingParts(copy, *sealed).empty());
  for (const char part : std::string("cfms")) {
    // objectParts holds one letter per object, object N at index N-1, so find plus 1 is the number
    // of the first object of that part. When the part is missing, npos plus 1 wraps to 0 and the
    // assertion stops the test.
    const std::size_t number = sealed->objectParts.find(part) + 1;
    ASSERT_NE(number, 0u) << "no object of part " << part;
    const std::size_t start = ObjectOffset(pdf, number);
    const std::size_t end = pdf.find("endobj", start);
    std::string changed = pdf;
    // Flips the lowest bit of the byte halfway between the object's start and its endobj, which
    // lies inside that object.
    changed[(start + end) / 2] ^= 1;
    EXPECT_EQ(DifferingParts(platform::SealOfCopy(changed, sealed->objectParts), *sealed),
              std::vector<std::string>{std::string(1, part)})
        << "object " << number;
  }
  std::string trailer = pdf;
  // Changes one byte of the trailer's /Root key; the trailer counts as structure.
  trailer[trailer.rfind("/Root")] = '!';
  EXPECT_EQ(DifferingParts(platform::SealOfCopy(trailer, sealed->objectParts), *sealed),
            std::vector<std::string>{"s"});
}

// A document whose seal cannot be recorded never reaches its file; a provisional one is never
// sealed, and is delivered.
TEST(PdfSealTest, DeliversOnlyWhatIsSealedOrProvisional) {
  Scratch scratch;
  const auto refused = platform::PdfPageSurface("PDF", FileOutput(scratch / "a.pdf"));
  // The callback fails with error 7, and the error reaches the caller of EndDoc unchanged.
  refused->SealWith([](const DocumentSeal&) { throw Error(7, "the archive is full"); });
  try {
    PrintPages(*refused);
    ADD_FAILURE() << "delivered without its seal";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "the archive is full");
  }
  // When sealing fails, the work file is removed as well.
  EXPECT_TRUE(std::filesystem::is_empty(scratch.Folder())) << "a work file was left";

  const auto provisional = platform::PdfPageSurface("PDF", FileOutput(scratch / "b.pdf"));
  bool called = false;
  provisional->SealWith([&](const DocumentSeal&) { called = true; });
  // A provisional document skips sealing and is delivered all the same.
  provisional->MarkProvisional("PROVISOIRE - non facturé");
  PrintPages(*provisional);
  EXPECT_FALSE(called);
  EXPECT_TRUE(std::filesystem::exists(scratch / "b.pdf"));
}

// Keys each word to the top-left corner of its box, in points, as pdftotext's bounding boxes give
// it.
std::multimap<std::string, std::pair<double, double>> Words(const std::filesystem::path& pdf) {
  const std::string html = RunTool("pdftotext -bbox '" + pdf.string() + "' - 2>&1");
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  std::multimap<std::string, std::pair<double, double>> words;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it) {
    words.emplace((*it)[3].str(), std::pair(std::stod((*it)[1].str()), std::stod((*it)[2].str())));
  }
  return words;
}

// The writer's words, Ł and ř included, copy as text and stand where cairo sets them.
TEST(PdfWriterTest, SetsEveryWordWhereCairoDoes) {
  Scratch scratch;
  Written(scratch / "own.pdf");
  // The reference is the queue page surface, which cairo draws, fed the same pages.
  const auto cairo = platform::QueuePageSurface("PDF", FileOutput(scratch / "cairo.pdf"));
  PrintPages(*cairo);
  const auto own = Words(scratch / "own.pdf");
  const auto reference = Words(scratch / "cairo.pdf");
  // Equal sizes are required because the two multimaps are walked side by side, in key order and,
  // for duplicates, in insertion order.
  ASSERT_EQ(own.size(), reference.size());
  // Ř and Ł lie outside Latin-1 and must still come back as text.
  ASSERT_EQ(own.count("DVOŘÁK"), 1u);
  ASSERT_EQ(own.count("Łucja"), 1u);
  for (auto a = own.begin(), b = reference.begin(); a != own.end(); ++a, ++b) {
    EXPECT_EQ(a->first, b->first);
    EXPECT_NEAR(a->second.first, b->second.first, 0.1) << a->first;
    EXPECT_NEAR(a->second.second, b->second.second, 0.1) << a->first;
  }
}

// PDFBox's preflight is the one PDF/A validator that runs here: PDF/A-1b only.
TEST(PdfWriterTest, PassesThePdfA1bPreflight) {
  Scratch scratch;
  // Date 0 is the epoch itself, so the document carries a fixed date.
  Written(scratch / "a.pdf", {"Bordereau", "Meuse", "Juin 2002", "000049", 0, PdfArchival::A1b});
  const std::string classpath =
      "/usr/share/java/preflight.jar:/usr/share/java/pdfbox2.jar:/usr/share/java/fontbox2.jar:"
      "/usr/share/java/commons-logging.jar:/usr/share/java/xmpbox.jar:"
      "/usr/share/java/javax.activation.jar:/usr/share/java/jaxb-api.jar";
  // Runs PDFBox's preflight validator from the system's Java jars and looks for its success line.
  const std::string report =
      RunTool("java -cp " + classpath + " org.apache.pdfbox.preflight.Validator_A1b '" +
              (scratch / "a.pdf").string() + "' 2>&1");
  EXPECT_NE(report.find("is a valid PDF/A-1b file"), std::string::npos) << report;
}

// A provisional document's pages each carry the mark across their middle, and the
// document claims no archival standard; ended, the marking leaves the next document alone.
TEST(PdfWriterTest, MarksEveryProvisionalPageAndClaimsNoStandard) {
  Scratch scratch;
  const auto surface = platform::PdfPageSurface("PDF", FileOutput(scratch / "a.pdf"));
  surface->MarkProvisional("PROVISOIRE - non facturé");
  PrintPages(*surface);
  const auto words = Words(scratch / "a.pdf");
  ASSERT_EQ(words.count("PROVISOIRE"), 2u) << "on both pages";
  // Coordinates are in points from the top-left corner of the landscape page.
  const auto [x, y] = words.find("PROVISOIRE")->second;
  // kA4Width is A4's short side, the height of a landscape page, so its half is the vertical
  // middle. The next check puts the mark's start in the left fifth of the page's width.
  EXPECT_NEAR(y, PageSurface::kA4Width / 2, 40) << "across the middle";
  EXPECT_LT(x, PageSurface::kA4Height * 0.2);
  EXPECT_EQ(words.count("facturé"), 2u);
  const QpdfObjects pdf(scratch / "a.pdf");
  const std::string xmp = pdf.Data((*pdf.OfType("/Catalog").at(0))["/Metadata"]);
  // The XMP claims no pdfaid part or conformance.
  EXPECT_EQ(xmp.find("<pdfaid:"), std::string::npos) << xmp;

  // An empty mark ends the marking, and the same surface prints the pages again over a.pdf without
  // it.
  surface->MarkProvisional("");
  PrintPages(*surface);
  EXPECT_EQ(Words(scratch / "a.pdf").count("PROVISOIRE"), 0u);
}

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The documents' bytes hold the fonts: a font other than the pinned one is said once, and a
// font without TrueType outlines is refused rather than embedded wrongly.
TEST(PdfWriterTest, SaysWhenTheFontIsNotThePinnedOneAndRefusesOthersThanTrueType) {
  const std::filesystem::path liberation = "/usr/share/fonts/truetype/liberation";
  // IsPinnedFont judges the font's bytes: the regular and bold Liberation Mono files pass, and the
  // italic one does not.
  EXPECT_TRUE(platform::IsPinnedFont(FileBytes(liberation / "LiberationMono-Regular.ttf")));
  EXPECT_TRUE(platform::IsPinnedFont(FileBytes(liberation / "LiberationMono-Bold.ttf")));
  EXPECT_FALSE(platform::IsPinnedFont(FileBytes(liberation / "LiberationMono-Italic.ttf")));

  Scratch scratch;
  const auto print = [&](const std::string& font, const std::string& name) {
    const auto surface = platform::PdfPageSurface("PDF", FileOutput(scratch / name));
    surface->SetFontName(font);
    surface->Print("Sous-Total", LineEnd::End);
    surface->EndDoc();
  };
  ::testing::internal::CaptureStderr();
  // Two documents use the same font that is not pinned. The notice naming the file and its SHA-256
  // appears only once on stderr.
  print("DejaVu Sans Mono", "a.pdf");
  print("DejaVu Sans Mono", "b.pdf");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("DejaVuSansMono.ttf (SHA-256 "), std::string::npos) << said;
  // A second "SHA-256" after the first would mean the notice was repeated.
  EXPECT_EQ(said.find("SHA-256", said.find("SHA-256") + 1), std::string::npos) << "said once";

  try {
    // A font without TrueType outlines fails the document with an Error, and no file is delivered.
    print("Nimbus Mono PS", "c.pdf");
    ADD_FAILURE() << "a CFF font was embedded";
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("has no TrueType outlines"), std::string::npos)
        << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(scratch / "c.pdf"));
}

TEST(PdfDocumentInfoTest, ReadsTheDateAndTheLevelFromTheEnvironment) {
  // Environment changes last for the whole process, so the test unsets both variables at the end.
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  setenv("TALBRENO_PDFA", "1b", 1);
  const PdfDocumentInfo info = platform::PdfDocumentInfoFromEnvironment();
  EXPECT_EQ(info.date, 1700000000);
  EXPECT_EQ(info.archival, PdfArchival::A1b);
  // Each value is not a plain non-negative whole number: a word, a sign and an exponent are all
  // refused. TALBRENO_PDFA is still "1b" during this loop.
  for (const char* bad : {"soon", "-5", "17e8"}) {
    setenv("SOURCE_DATE_EPOCH", bad, 1);
    EXPECT_THROW(platform::PdfDocumentInfoFromEnvironment(), Error) << bad;
  }
  unsetenv("SOURCE_DATE_EPOCH");
  // An unknown archival level is refused as well.
  setenv("TALBRENO_PDFA", "3a", 1);
  EXPECT_THROW(platform::PdfDocumentInfoFromEnvironment(), Error);
  unsetenv("TALBRENO_PDFA");
  // With neither variable set, there is no date.
  EXPECT_EQ(platform::PdfDocumentInfoFromEnvironment().date, std::nullopt);
}

}  // namespace
}  // namespace talbreno::testing
