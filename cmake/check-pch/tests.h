// The system headers of the test harness and programs on top of the
// application's: Qt Test and GoogleTest (see app.h).
#pragma once
#include "app.h"

#include <QAbstractAnimation>
#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QDBusPendingCall>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImageWriter>
#include <QProcess>
#include <QQmlExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
