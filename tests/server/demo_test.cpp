/*
 * Tests the demo database builder: a seed rebuilds identical files and another seed gives
 * different invoices, invoice and unbilled counts follow the options, invalid options are refused
 * before anything is written, and a store that already holds a demo is not built over.
 */
#include <gtest/gtest.h>

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

TEST_F(ServerTest, TheSameSeedGivesTheSameDatabase) {
  auto again = orbalink::Open(":memory:");
  BuildDemoDatabase(*again, options);
  auto other = orbalink::Open(":memory:");
  DemoOptions reseeded = options;
  reseeded.seed = 2;
  BuildDemoDatabase(*other, reseeded);
  for (const char* file : {"FACTURORG", "CIVILAIDE", "ASSOCIATION", "ACCORD", "TABLES"}) {
    const std::string text = FileText(file);
    // FileText reads the fixture's store, so swapping makes the same call read the rebuilt copy,
    // and the second swap puts the original back.
    std::swap(store, again);
    EXPECT_EQ(FileText(file), text) << file;
    std::swap(store, again);
  }
  const std::string invoices = FileText("FACTURORG");
  std::swap(store, other);
  EXPECT_NE(FileText("FACTURORG"), invoices);
}

TEST_F(ServerTest, TwelveMonthsOfInvoicesTheLastEightUnbilled) {
  std::int32_t status = 0;
  talbreno::DynamicArray query;
  query.SetValue(1, "SSELECT FACTURORG");
  query.SetValue(2, "FACTURORG");
  query.SetValue(3, "0");
  // 288 invoices over twelve months, key 0000001 in 200107 and key 0000288 in 200206.
  EXPECT_EQ(store->Select(query.Value(), "", status)->DCount(), 24 * 12);
  EXPECT_EQ(Selected("200206", funds).size(), 24u * 8);
  EXPECT_TRUE(Selected("200110", funds).empty());
  // Value 9 of CONSTANTESPAIE item 1 holds the day number of 01/01/2002.
  EXPECT_EQ(store->OpenFile("CONSTANTESPAIE")->Read("1")->Value(9), "12420");
  EXPECT_EQ(orbalink::DateToDayNumber("01/01/2002"), "12420");
  EXPECT_EQ(store->OpenFile("FACTURORG")->Read("0000001")->Value(4), "200107");
  EXPECT_EQ(store->OpenFile("FACTURORG")->Read("0000288")->Value(4), "200206");
}

TEST_F(ServerTest, UnbilledInvoicesCanBeCounted) {
  auto sized = orbalink::Open(":memory:");
  DemoOptions counted = options;
  counted.invoices = 500;
  counted.unbilledInvoices = 37;
  BuildDemoDatabase(*sized, counted);
  std::swap(store, sized);
  EXPECT_EQ(Selected("200206", funds).size(), 37u);
  EXPECT_EQ(store->OpenFile("FACTURORG")->Read("0000500")->Value(4), "200206");
}

TEST(DemoOptionsTest, ImpossibleOptionsAreRefused) {
  auto store = orbalink::Open(":memory:");
  DemoOptions bad;
  bad.firstPeriod = "2001";
  EXPECT_THROW(BuildDemoDatabase(*store, bad), std::invalid_argument);
  bad = DemoOptions{};
  bad.beneficiaries = 0;
  EXPECT_THROW(BuildDemoDatabase(*store, bad), std::invalid_argument);
  // Both refusals happen before FACTURORG is created.
  EXPECT_FALSE(store->HasFile("FACTURORG")) << "nothing written";
}

TEST_F(ServerTest, ADemoIsNeverBuiltOverAnotherDatabase) {
  const std::string invoices = FileText("FACTURORG");
  EXPECT_THROW(BuildDemoDatabase(*store, options), std::invalid_argument);
  EXPECT_EQ(FileText("FACTURORG"), invoices);
}

}  // namespace
}  // namespace server::testing
