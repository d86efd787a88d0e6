#pragma once

#include <memory>

#include <QMetaType>

#include "data/Database.h"
#include "data/DynamicArray.h"

// The control's object arguments, known to Qt's meta-object system so that a host can pass
// them to the widget's methods by name (Q_ARG(talbreno::DynamicArray&, request)).
Q_DECLARE_METATYPE(talbreno::DynamicArray)
Q_DECLARE_METATYPE(std::shared_ptr<talbreno::Database>)
Q_DECLARE_METATYPE(std::shared_ptr<talbreno::Client>)
