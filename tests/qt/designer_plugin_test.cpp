#include <gtest/gtest.h>

#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

namespace talbreno::qt {
namespace {

// Qt Designer finds the widget as it would: the plugin loads, names the widget's class and the
// header a generated form includes, and makes a widget whose properties a form can set.
TEST(DesignerPluginTest, LoadsAndMakesTheWidget) {
  QPluginLoader loader(TALBRENO_DESIGNER_PLUGIN);
  ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
  auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), "talbreno::qt::TalbrenoWidget");
  EXPECT_EQ(plugin->includeFile(), "qt/TalbrenoWidget.h");
  EXPECT_TRUE(plugin->domXml().contains("class=\"talbreno::qt::TalbrenoWidget\""));
  std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
  // The plugin holds its own copy of the widget's code: its class is known by name.
  ASSERT_NE(widget, nullptr);
  EXPECT_STREQ(widget->metaObject()->className(), "talbreno::qt::TalbrenoWidget");
  EXPECT_TRUE(widget->setProperty("W_Periode", QStringLiteral("200206")));
  EXPECT_EQ(widget->property("W_Periode").toString(), "200206");
}

}  // namespace
}  // namespace talbreno::qt
