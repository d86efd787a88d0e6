/*
 * Checks QtPlatform through the shared WidgetFixture's widget. Pointer numbers set one application
 * override cursor that is replaced, not pushed, and the default pointer removes it. Out-of-range
 * numbers throw kErrInvalidArgument naming the value. Destroying the widget takes its cursor and
 * the global utility with it. The printer list is fixed, and an unknown index leaves the current
 * printer as it was.
 */
#include <QApplication>

#include "tests/qt/WidgetFixture.h"

namespace talbreno::qt::testing {
namespace {

using QtPlatformTest = WidgetFixture;

// A run sets the wait cursor in Impression and again in the selection, and gives the cursor
// back in both: the pointer is a setting, not a stack, so one 0 gives it back to the host.
TEST_F(QtPlatformTest, MousePointerIsASettingNotAStack) {
  QtPlatform& platform = widget->Platform();
  platform.SetMousePointer(Platform::kWaitCursor);
  platform.SetMousePointer(Platform::kWaitCursor);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Pointer 3 swaps the wait cursor for the I-beam in place; a stacked override would need two
  // removals.
  platform.SetMousePointer(3);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
  platform.SetMousePointer(Platform::kDefaultCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // A second default with no override set must not throw or leave a cursor behind.
  platform.SetMousePointer(Platform::kDefaultCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Each of these numbers is refused, and the message must contain the number as text, e.g. "-1".
  for (std::int16_t pointer : {4, 16, 99, -1}) {
    try {
      platform.SetMousePointer(pointer);
      ADD_FAILURE() << "pointer " << pointer << " was accepted";
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), kErrInvalidArgument);
      EXPECT_NE(std::string(error.what()).find(std::to_string(pointer)), std::string::npos);
    }
  }
  // A refused number must not have set a cursor on its way to the throw.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtPlatformTest, AWidgetGoneTakesItsCursorAndUtilityWithIt) {
  widget->Platform().SetMousePointer(Platform::kWaitCursor);
  Variables::TheUtility = widget->Platform().CreateUtility();
  // kept holds a second reference, so the utility object outlives the widget while the global is
  // cleared.
  const std::shared_ptr<Utility> kept = Variables::TheUtility;
  widget.reset();

  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(Variables::TheUtility);
  try {
    kept->ChoosePrinter("");
    ADD_FAILURE() << "a printer was offered from a widget that is gone";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kErrObjectNotSet);
  }
  // The refused call must open no dialog at all, answered or not.
  EXPECT_EQ(modals.Answered() + modals.Unexpected(), 0);
}

TEST_F(QtPlatformTest, PrintersAreTheCollectionsAndAnUnknownOneIsRefused) {
  QtPlatform& platform = widget->Platform();
  EXPECT_EQ(platform.Printers(), (std::vector<std::string>{"Laser", "Bureau", "PDF", "MATRIC"}));
  EXPECT_EQ(platform.Printer().DeviceName(), "Laser");
  platform.SetCurrentPrinter(kMatric);
  EXPECT_EQ(platform.Printer().DeviceName(), "MATRIC");
  // Index 4 is past the four printers (0 to 3); the refusal leaves MATRIC current.
  EXPECT_THROW(platform.SetCurrentPrinter(4), Error);
  EXPECT_EQ(platform.Printer().DeviceName(), "MATRIC");
}

}  // namespace
}  // namespace talbreno::qt::testing
